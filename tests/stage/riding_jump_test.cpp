// The hero's jump from a block character on a built stage: it takes off
// only on the last sub-step of a frame, 1.02 times as fast, and is marked
// as jumping on whichever sub-step the key asks for it.
#include <gtest/gtest.h>

#include <vector>

#include "chara/run_flow.h"
#include "data/event/command.h"
#include "scene_fixture.h"

namespace {

struct RidingJumpTest : SceneTest {
  void SetUp() override {
    SceneTest::SetUp();
    Build();
    ASSERT_TRUE(scene->Built());
    stage.SetHitCheckLevel(2);
  }
};

TEST_F(RidingJumpTest, TakesOffOnTheLastSubStepAndIsJumpingOnEvery) {
  cEdCmd def;
  def.kind = 10;
  def.params = {0, 0, 3, 0, 0};  // a fixed height: the key counts as held
  struct Case {
    int subStep;
    double vy;
    int riding, started;
  } cases[] = {
      {0, 0, 1, 0},
      {1, -4 * static_cast<double>(1.02f), 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sub-step " << c.subStep);
    cHero& hero = HeroVector.front();
    hero.riding = 1;
    hero.vy = 0;
    hero.motion.jumping = 0;
    hero.motion.falling = 0;
    hero.jumpDone = 0;
    hero.jumpHold = 0;
    hero.jumpReady = 1;
    scene->m_nCurSubStep = c.subStep;
    cRunCmd inst;
    inst.Bind(&def);
    inst.nTime = inst.nRest = 20;
    inst.dJumpSpeed = -4;
    hero.StartJump(inst, nullptr);
    EXPECT_EQ(hero.motion.jumping, 1);
    EXPECT_EQ(hero.vy, c.vy);
    EXPECT_EQ(hero.riding, c.riding);
    EXPECT_EQ(inst.bStarted, c.started);
  }
}

}  // namespace
