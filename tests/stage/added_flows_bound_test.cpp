// Flows added to the hero during play, by walkers that give it an item
// whose command adds a flow: the stage stops adding at its bounds and plays
// on, with one notice an attempt in the game log, and the flows that go
// give back what they held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "base/stage_holdings.h"
#include "chara/cmd_dispatch.h"
#include "chara/held_added_flow.h"
#include "chara/hero.h"
#include "data/event/flow.h"
#include "scene_fixture.h"

namespace {

constexpr int kWait = 1;
constexpr int kTakeItem = 25;
constexpr int kChangeFlows = 1;  // of the event commands
constexpr int kAdd = 0, kDeleteById = 2;
constexpr std::uint8_t kAddedId = 7;

cEdCmd MainCmd(int kind, int tenths = 0) {
  cEdCmd c;
  c.kind = static_cast<std::int8_t>(kind);
  c.Validate();
  c.time = static_cast<std::int16_t>(tenths);
  return c;
}

// The stage item palette's first entry, got as if picked up.
cEdCmd TakeStageItem() {
  cEdCmd take = MainCmd(kTakeItem);
  take.params = {1, 1};
  return take;
}

cEdCmd ChangeFlows(int op, std::vector<cEdFlow> flows = {}) {
  cEdCmd change;
  change.family = cEdCmd::kEventFamily;
  change.kind = kChangeFlows;
  change.Validate();
  change.params = {op, kAddedId};
  change.flows = std::move(flows);
  return change;
}

cEdFlow Flow(std::vector<cEdCmd> cmds) {
  cEdFlow flow;
  flow.id = kAddedId;
  flow.cmds = std::move(cmds);
  return flow;
}

struct Slip {
  const char* what;
  Held kind;
  std::size_t bound;
  cEdFlow (*added)();  // the flow the item's command adds to the hero
  const char* notice;
};

// The hero's flows that commands added (the test's own ID marks them).
std::size_t AddedFlows(const cHero& hero) {
  return static_cast<std::size_t>(std::count_if(hero.runFlows.begin(), hero.runFlows.end(), [](const cRunFlow& run) {
    return run.lpFlow && run.lpFlow->id == kAddedId;
  }));
}

std::size_t AddedBytes(const cHero& hero) {
  std::size_t bytes = 0;
  for (const cRunFlow& run : hero.runFlows)
    if (run.lpFlow && run.lpFlow->id == kAddedId) bytes += AddedFlowBytes(*run.lpFlow);
  return bytes;
}

std::size_t Notices(const std::string& log, const char* line) {
  std::size_t count = 0;
  for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
  return count;
}

struct AddedFlowsBoundTest : SceneTest {
  void TearDown() override {
    ResetHeldBoundsForTest();
    SceneTest::TearDown();
  }
};

// Placed walkers take, every frame, an item whose command adds to the hero
// a flow that takes that same item every frame: the hero's flows double
// each frame. Or the item adds a flow of many commands. Either stops at its bound, the first by the hero's count of
// flows, the second by what the added flows hold, and play goes on.
TEST_F(AddedFlowsBoundTest, FlowsAddedWithoutEndStopAtTheirBoundAndGiveItBackWhenTheyGo) {
  const Slip slips[] = {
      {"doubling", Held::kCharaFlows, 64, [] { return Flow({TakeStageItem()}); }, "a character holds"},
      {"big flows", Held::kAddedFlowBytes, std::size_t{4} << 20,
       [] {
         cEdFlow big = Flow({});
         big.cmds.assign(500, MainCmd(kWait, 1));
         return big;
       },
       "the flows added to characters hold"},
  };
  for (const Slip& slip : slips) {
    SCOPED_TRACE(slip.what);
    cEdItem giver;
    giver.cmds = {ChangeFlows(kAdd, {slip.added()})};
    stage.itemPalette = {cEdItem(), giver};
    stage.placedCharas.resize(1);  // the hero
    for (int x : {6, 9, 12, 15}) {
      cEdChara walker = CpuEntry(x);
      walker.flows = {Flow({TakeStageItem()})};
      stage.placedCharas.push_back(walker);
    }
    KeepLoadedCopies();
    Build();
    ASSERT_TRUE(scene->Built());
    SetHeldBoundForTest(slip.kind, slip.bound);
    scene->SetState(kStagePlay);
    cHero& hero = HeroVector.front();
    const std::size_t first = hero.runFlows.size();
    std::size_t most = 0;
    for (int frame = 0; frame < 40; ++frame) {
      scene->StatePlay();
      const std::size_t held = slip.kind == Held::kCharaFlows ? hero.runFlows.size() : AddedBytes(hero);
      ASSERT_LE(held, slip.bound) << "frame " << frame;
      ASSERT_EQ(AddedFlowBytesHeld(), AddedBytes(hero)) << "frame " << frame;
      most = std::max(most, AddedFlows(hero));
    }
    const std::size_t each = AddedFlowBytes(slip.added());
    if (slip.kind == Held::kCharaFlows)
      EXPECT_EQ(hero.runFlows.size(), slip.bound);  // the doubling did reach it
    else
      EXPECT_GT(AddedFlowBytesHeld() + each, slip.bound);
    EXPECT_EQ(scene->State(), kStagePlay);
    const std::string log = dir.Read("Report_Game.txt");
    EXPECT_EQ(Notices(log, slip.notice), 1u) << log;

    // The added flows go: what they held is given back, and adds take up
    // again to the same bound.
    cEdCmd remove = ChangeFlows(kDeleteById);
    ChangeFlowCmd(hero, remove, true);
    EXPECT_EQ(hero.runFlows.size(), first);
    EXPECT_EQ(AddedFlowBytesHeld(), 0u);
    for (int frame = 0; frame < 40; ++frame) scene->StatePlay();
    EXPECT_EQ(AddedFlows(hero), most);
    ResetHeldBoundsForTest();
  }
}

}  // namespace
