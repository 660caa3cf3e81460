// The stage-start trigger: every computer character whose appearance
// conditions hold takes it, and an empty condition list holds; a character
// at HP 0 is defeated before the first frame.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace {

struct StageStart : SceneTest {
  // A computer character at block (x, 8) with HP 0; `conditioned` gives it
  // a condition that no checker confirms here.
  void PlaceDoomed(int x, bool conditioned) {
    cEdChara c;
    c.op = 1;
    c.graphic = 1;
    c.x = static_cast<std::uint16_t>(x);
    c.y = 8;
    c.maxHp = 0;
    if (conditioned) c.conds.emplace_back();
    stage.placedCharas.push_back(c);
  }
};

TEST_F(StageStart, DefeatsHpZeroCharactersWhoseConditionsHold) {
  struct Case {
    bool conditioned;
    int startAll;
    std::size_t left;
  } cases[] = {
      {false, 0, 0},  // no conditions: they hold, the character is defeated
      {true, 0, 1},   // conditions that do not hold: no trigger, it stays
      {true, 1, 0},   // the start-all switch skips the test
  };
  for (const Case& c : cases) {
    stage.placedCharas.resize(1);
    PlaceDoomed(6, c.conditioned);
    system.m_bStartTrigger = c.startAll;
    KeepLoadedCopies();
    Build();
    EXPECT_EQ(CharaList.size(), c.left) << c.conditioned << " " << c.startAll;
  }
}

}  // namespace
