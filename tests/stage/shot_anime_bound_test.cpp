// What shots and animation sets hold as a stage plays: a crowd summoned
// without end holds its animation set once, and lasting piercing shots are
// charged for the hit lists that the characters they meet grow, so that the
// shots' bytes bound refuses more shots until some leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/stage_holdings.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "chara/shot.h"
#include "data/event/shot.h"
#include "data/event/sub_records.h"
#include "scene_fixture.h"
#include "stage/launch.h"
#include "stage/launch_bounds.h"
#include "stage/scene_stage.h"

namespace {

constexpr int kSummonChara = 14;
constexpr std::size_t kCharas = 120;

struct ShotAnimeBoundTest : SceneTest {
  void TearDown() override {
    ResetHeldBoundsForTest();
    SceneTest::TearDown();
  }

  // Summons itself beside itself every frame, in `group`.
  static cEdChara SelfSummoner(int x, int group) {
    cEdCmd summon;
    summon.kind = kSummonChara;
    summon.Validate();
    CreateSubRecord(summon.shot);
    summon.shot->nShotCount = 1;
    summon.shot->nRefKind = 2;
    summon.shot->nSummonPalette = 1;
    summon.shot->nSummonIndex = 1;
    cEdFlow flow;
    flow.cmds = {summon};
    cEdChara walker = CpuEntry(x);
    walker.group = static_cast<std::int8_t>(group);
    walker.flows = {flow};
    return walker;
  }

  void BuildWithWalker(const cEdChara& walker) {
    stage.charaPalette = {cEdChara(), walker};
    stage.placedCharas.push_back(walker);
    KeepLoadedCopies();
    Build();
    ASSERT_TRUE(scene->Built());
    SetHeldBoundForTest(Held::kCharas, kCharas);
    scene->SetState(kStagePlay);
  }

  // What the stage's shots hold, summed afresh from their hit lists.
  static std::size_t ShotBytesHeld() {
    std::size_t bytes = 0;
    for (const cShot& s : ShotList)
      if (!s.removed) bytes += sizeof(cShot) + s.hitList.capacity() * sizeof(std::int32_t);
    return bytes;
  }
};

// A summoned crowd whose set has long animations shows one copy of it: a
// copy each made a self-summoning walker of 4 x 5,000 frames hold 5 GB.
TEST_F(ShotAnimeBoundTest, ASummonedCrowdHoldsItsAnimationSetOnce) {
  db.animeSets.assign(2, cEdAnimeSet());
  for (cEdAnime& a : db.animeSets[1].animations) a.frames.assign(5000, cEdAnimeFrame());
  cEdChara walker = SelfSummoner(6, 1);
  walker.animeSet = 1;
  BuildWithWalker(walker);
  for (int frame = 0; frame < 30; ++frame) scene->StatePlay();
  ASSERT_EQ(CharaList.size(), kCharas);
  const std::vector<AnimPatternSteps>* shown = &CharaList.front().anim.Patterns();
  ASSERT_EQ(shown->size(), 4u);
  EXPECT_EQ(shown->front().size(), 5001u);
  std::size_t copies = 1;
  for (const cCpuChara& c : CharaList)
    if (&c.anim.Patterns() != shown) ++copies;
  EXPECT_EQ(copies, 1u);
}

// Lasting, piercing, harmless shots over the whole stage, fired by the hero
// at a crowd that grows: each character met lengthens every shot's hit
// list, which the shots' bytes are charged with; past their bound no shot
// is fired, though the count bound is far; the shots that leave take off
// what they held, and firing takes up again.
TEST_F(ShotAnimeBoundTest, HitListsAreChargedAndBoundTheShots) {
  BuildWithWalker(SelfSummoner(6, 2));
  cHero& hero = HeroVector.front();
  cEdShot d;
  d.nShotCount = 1;
  d.nScale = 100;  // a hit box over the whole stage
  d.nSpeed = 0;
  d.nBlockPass = 1;
  d.bPierceChara = 1;
  d.nPower = 0;
  constexpr std::size_t kShots = 8;
  for (std::size_t i = 0; i < kShots; ++i) FireShots(ShotList, hero, 0, d);
  ASSERT_EQ(ShotList.size(), kShots);
  EXPECT_EQ(scene->m_nShotBytes, ShotBytesHeld());
  // Room for the shots and for hit lists of a quarter of the crowd.
  const std::size_t bound = kShots * (sizeof(cShot) + kCharas / 4 * sizeof(std::int32_t));
  SetHeldBoundForTest(Held::kShotBytes, bound);
  for (int frame = 0; frame < 30; ++frame) {
    scene->StatePlay();
    ASSERT_EQ(scene->m_nShotBytes, ShotBytesHeld()) << "frame " << frame;
  }
  ASSERT_EQ(CharaList.size(), kCharas);
  for (const cShot& s : ShotList) ASSERT_GT(s.hitList.size(), kCharas / 4);
  ASSERT_GE(scene->m_nShotBytes, bound);
  FireShots(ShotList, hero, 0, d);
  EXPECT_EQ(ShotList.size(), kShots);
  EXPECT_LT(ShotList.size(), MostHeld(Held::kShots));
  EXPECT_EQ(scene->State(), kStagePlay);

  std::vector<cShot*> leaving;
  for (cShot& s : ShotList)
    if (leaving.size() < kShots / 2) leaving.push_back(&s);
  for (cShot* s : leaving) scene->RemoveShot(*s);
  EXPECT_EQ(scene->m_nShotBytes, ShotBytesHeld());
  FireShots(ShotList, hero, 0, d);
  EXPECT_EQ(ShotList.size(), kShots / 2 + 1);
  const std::string log = dir.Read("Report_Game.txt");
  EXPECT_NE(log.find("shot refused: the stage's shots hold"), std::string::npos) << log;
  // A new attempt starts from nothing held.
  Build();
  EXPECT_EQ(scene->m_nShotBytes, 0u);
}

}  // namespace
