// A walker that summons a walker like itself every frame, each summoned one
// doing the same: the stage stops taking them at its bound and plays on,
// with one notice an attempt in the game log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/event/shot.h"
#include "data/event/sub_records.h"
#include "chara/item.h"
#include "chara/shot.h"
#include "scene_fixture.h"
#include "stage/launch.h"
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

// Every launch site holds to the bound: shots, swords and items past it are
// not made, and the stage's counters do not move for them.
TEST_F(LaunchBoundTest, ShotsSwordsAndItemsStopAtTheBound) {
  db.swordTypes.resize(1);
  db.swordTypes[0].parts.resize(1);
  stage.itemPalette.resize(2);
  KeepLoadedCopies();
  Build();
  ASSERT_TRUE(scene->Built());
  cHero& hero = HeroVector.front();
  cEdShot d;
  d.nShotCount = 1;
  d.nRefKind = 2;
  d.nSummonPalette = 1;
  d.nSummonIndex = 1;
  SetLaunchBoundForTest(3);
  struct Case {
    const char* what;
    void (*launch)(cHero&, cEdShot&);
    std::size_t (*held)();
  } cases[] = {
      {"shots", [](cHero& h, cEdShot& s) { FireShots(ShotList, h, 0, s); }, [] { return ShotList.size(); }},
      {"swords", [](cHero& h, cEdShot& s) { LaunchSword(ShotList, h, s); }, [] { return ShotList.size(); }},
      {"items", [](cHero& h, cEdShot& s) { SummonItems(h, 0, s); }, [] { return ItemList.size(); }},
  };
  for (const Case& c : cases) {
    const int shotIds = scene->m_nNextShotId, itemIds = scene->m_nNextItemId;
    const std::size_t before = c.held();
    for (int i = 0; i < 5; ++i) c.launch(hero, d);
    EXPECT_EQ(c.held(), std::max<std::size_t>(before, 3)) << c.what;
    EXPECT_LE(scene->m_nNextShotId + scene->m_nNextItemId - shotIds - itemIds, 3) << c.what;
  }
}

}  // namespace
