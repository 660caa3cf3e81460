// A walker that summons a walker like itself every frame, each summoned one
// doing the same: the stage stops taking them at its bound and plays on,
// with one notice an attempt in the game log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/event/flow_trigger.h"
#include "data/event/shot.h"
#include "data/event/sub_records.h"
#include "chara/cpu_chara.h"
#include "chara/item.h"
#include "chara/shot.h"
#include "scene_fixture.h"
#include "stage/launch.h"
#include "stage/launch_bounds.h"
#include "stage/scene_stage.h"

namespace {

constexpr int kWait = 1;
constexpr int kSummonChara = 14;
constexpr std::size_t kBound = 200;

struct LaunchBoundTest : SceneTest {
  void TearDown() override {
    SetLaunchBoundForTest(0);
    SetLaunchBytesBoundForTest(0);
    SceneTest::TearDown();
  }

  // One of the stage palette's first entry, beside the summoner.
  static cEdShot SummonFirstEntry() {
    cEdShot d;
    d.nShotCount = 1;
    d.nRefKind = 2;  // from the summoner
    d.nSummonPalette = 1;
    d.nSummonIndex = 1;
    return d;
  }

  // Summons the stage palette's first character (itself) beside itself.
  static cEdChara SelfSummoner(int x) {
    cEdCmd summon;
    summon.kind = kSummonChara;
    summon.Validate();
    CreateSubRecord(summon.shot);
    *summon.shot = SummonFirstEntry();
    cEdFlow flow;
    flow.cmds = {summon};
    cEdChara walker = CpuEntry(x);
    walker.flows = {flow};
    return walker;
  }

  // The same carrying `flows` more flows of 25 waits that only a flow
  // command would start: a boss's long definition, none of it run.
  static cEdCmd Wait() {
    cEdCmd wait;
    wait.kind = kWait;
    wait.Validate();
    return wait;
  }

  static cEdChara RichSelfSummoner(int x, int flows) {
    const cEdCmd wait = Wait();
    cEdFlow idle;
    idle.trigger = kTriggerByFlowCommand;
    idle.cmds.assign(25, wait);
    cEdChara walker = SelfSummoner(x);
    walker.flows.insert(walker.flows.end(), static_cast<std::size_t>(flows), idle);
    return walker;
  }

  static std::size_t Notices(const std::string& log, const char* line) {
    std::size_t count = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
    return count;
  }

  // What the stage's launched characters hold, summed afresh.
  static std::size_t LaunchedBytesHeld() {
    std::size_t bytes = 0;
    for (const cCpuChara& c : CharaList) bytes += c.removed ? 0 : c.launchedBytes;
    for (const cItem& item : ItemList) bytes += item.removed ? 0 : item.launchedBytes;
    return bytes;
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
  EXPECT_EQ(Notices(log, "launch refused"), 1u) << log;
}

// Walkers whose definitions are large stop by what they hold, far below
// the count bound; the total follows the characters that leave, so
// launches take up again to the same bound.
TEST_F(LaunchBoundTest, LargeDefinitionsStopAtTheByteBoundWhichFollowsRemovals) {
  const cEdChara walker = RichSelfSummoner(6, 8);
  stage.charaPalette = {cEdChara(), walker};
  stage.placedCharas.push_back(walker);
  KeepLoadedCopies();
  Build();
  ASSERT_TRUE(scene->Built());
  constexpr std::size_t kBytes = std::size_t{2} << 20;
  SetLaunchBoundForTest(kBound * 4);
  SetLaunchBytesBoundForTest(kBytes);
  scene->SetState(kStagePlay);
  std::size_t each = 0;
  auto play = [&](int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      scene->StatePlay();
      for (const cCpuChara& c : CharaList) each = std::max(each, c.launchedBytes);
      ASSERT_LT(scene->m_nLaunchedBytes, kBytes + each) << "frame " << frame;
      ASSERT_EQ(scene->m_nLaunchedBytes, LaunchedBytesHeld()) << "frame " << frame;
    }
  };
  play(60);
  const std::size_t most = CharaList.size();
  EXPECT_LT(most, kBound);
  ASSERT_GT(each, 8u * 25 * sizeof(cEdCmd));  // the flows are counted
  EXPECT_GE(most, kBytes / each);  // the summons did reach it
  // Half the launched ones leave; as many come back, and no more.
  std::vector<cCpuChara*> leaving;
  for (cCpuChara& c : CharaList)
    if (c.launchedBytes != 0 && leaving.size() * 2 < most) leaving.push_back(&c);
  for (cCpuChara* c : leaving) scene->RemoveChara(*c);
  EXPECT_EQ(scene->m_nLaunchedBytes, LaunchedBytesHeld());
  EXPECT_LT(CharaList.size(), most);
  play(60);
  EXPECT_EQ(CharaList.size(), most);
  EXPECT_EQ(scene->State(), kStagePlay);
  const std::string log = dir.Read("Report_Game.txt");
  EXPECT_EQ(Notices(log, "launched characters and items hold"), 1u) << log;
  // A new attempt starts from nothing held.
  Build();
  EXPECT_EQ(scene->m_nLaunchedBytes, 0u);
}

// Items carrying long command lists stop by what they hold as well, under
// the same total, which the items that leave take down.
TEST_F(LaunchBoundTest, LargeItemsStopAtTheByteBound) {
  cEdItem rich;
  rich.cmds.assign(200, Wait());
  stage.itemPalette = {cEdItem(), rich};
  KeepLoadedCopies();
  Build();
  ASSERT_TRUE(scene->Built());
  cHero& hero = HeroVector.front();
  cEdShot d = SummonFirstEntry();
  constexpr std::size_t kBytes = std::size_t{1} << 20;
  SetLaunchBoundForTest(kBound * 4);
  SetLaunchBytesBoundForTest(kBytes);
  auto summon = [&] {
    for (std::size_t i = 0; i < kBound * 2; ++i) SummonItems(hero, 0, d);
  };
  summon();
  const std::size_t most = ItemList.size();
  EXPECT_LT(most, kBound);
  ASSERT_FALSE(ItemList.empty());
  const std::size_t each = ItemList.back().launchedBytes;
  ASSERT_GT(each, 200 * sizeof(cEdCmd));
  EXPECT_GE(most, kBytes / each);
  EXPECT_EQ(scene->m_nLaunchedBytes, LaunchedBytesHeld());
  std::vector<cItem*> leaving;
  for (cItem& item : ItemList)
    if (leaving.size() * 2 < most) leaving.push_back(&item);
  for (cItem* item : leaving) scene->RemoveItem(*item);
  EXPECT_EQ(scene->m_nLaunchedBytes, LaunchedBytesHeld());
  summon();
  EXPECT_EQ(ItemList.size(), most);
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
  cEdShot d = SummonFirstEntry();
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
