// A walker that summons a walker like itself every frame, each summoned one
// doing the same: the stage stops taking them at its bound and plays on,
// with one notice an attempt in the game log.
#include <gtest/gtest.h>

#include <string>

#include "data/event/shot.h"
#include "data/event/sub_records.h"
#include "scene_fixture.h"
#include "stage/launch_bounds.h"

namespace {

constexpr int kSummonChara = 14;
constexpr std::size_t kBound = 200;

struct LaunchBoundTest : SceneTest {
  void TearDown() override {
    SetLaunchBoundForTest(0);
    SceneTest::TearDown();
  }

  // Summons the stage palette's first character (itself) beside itself.
  static cEdChara SelfSummoner(int x) {
    cEdCmd summon;
    summon.kind = kSummonChara;
    summon.Validate();
    CreateSubRecord(summon.shot);
    summon.shot->nShotCount = 1;
    summon.shot->nRefKind = 2;  // from the summoner
    summon.shot->nSummonPalette = 1;
    summon.shot->nSummonIndex = 1;
    cEdFlow flow;
    flow.cmds = {summon};
    cEdChara walker = CpuEntry(x);
    walker.flows = {flow};
    return walker;
  }
};

TEST_F(LaunchBoundTest, ASelfSummoningStageStopsAtTheBoundAndPlaysOn) {
  const cEdChara walker = SelfSummoner(6);
  stage.charaPalette = {cEdChara(), walker};
  stage.placedCharas.push_back(walker);
  KeepLoadedCopies();
  Build();
  ASSERT_TRUE(scene->Built());
  SetLaunchBoundForTest(kBound);
  scene->SetState(kStagePlay);
  std::size_t most = 0;
  for (int frame = 0; frame < 300; ++frame) {
    scene->StatePlay();
    ASSERT_LE(CharaList.size(), kBound) << "frame " << frame;
    most = std::max(most, CharaList.size());
  }
  EXPECT_EQ(most, kBound);  // the summons did reach it
  EXPECT_EQ(scene->State(), kStagePlay);
  const std::string log = dir.Read("Report_Game.txt");
  std::size_t notices = 0;
  for (std::size_t at = log.find("launch refused"); at != std::string::npos; at = log.find("launch refused", at + 1))
    ++notices;
  EXPECT_EQ(notices, 1u) << log;
}

}  // namespace
