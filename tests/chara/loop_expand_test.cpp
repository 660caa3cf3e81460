// Unrolling the loop commands of a command list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/loop_expand.h"
#include "data/event/command.h"

namespace {

// Commands named by their text; "L c n" is a loop command.
std::vector<cEdCmd> Cmds(const std::vector<std::string>& names) {
  std::vector<cEdCmd> cmds;
  for (const std::string& name : names) {
    cEdCmd cmd;
    int c = 0, n = 0;
    if (std::sscanf(name.c_str(), "L %d %d", &c, &n) == 2) {
      cmd.kind = 39;
      cmd.params = {c, n};
    } else {
      cmd.kind = 1;
      cmd.text = name;
    }
    cmds.push_back(cmd);
  }
  return cmds;
}

std::string Names(const std::vector<cEdCmd>& cmds) {
  std::string out;
  for (const cEdCmd& cmd : cmds) out += cmd.kind == 39 ? std::string("L") : cmd.text;
  return out;
}

TEST(ExpandLoops, Table) {
  struct Case {
    std::vector<std::string> in;
    std::string expected;
  };
  const Case cases[] = {
      {{"L 3 2", "P", "Q", "R"}, "PQPQPQR"},
      {{"A", "L 2 5", "P", "Q"}, "APQPQ"},           // n cut at the end
      {{"A", "L 4 2"}, "A"},                        // last command: erased
      {{"L 1 2", "P", "Q"}, "PQ"},
      {{"L 0 2", "P", "Q"}, "PQ"},
      {{"L -1 2", "P", "Q"}, "PQ"},
      {{"L 3 -4", "P"}, "P"},
      {{"L 2 3", "P", "L 2 1", "Q"}, "PQQPQQ"},     // nested
      {{"P", "Q"}, "PQ"},
  };
  for (const Case& c : cases) {
    std::vector<cEdCmd> cmds = Cmds(c.in);
    ExpandLoops(cmds);
    EXPECT_EQ(Names(cmds), c.expected);
  }
}

TEST(ExpandLoops, EventFamilyLoopIsUnrolledToo) {
  std::vector<cEdCmd> cmds = Cmds({"x", "P"});
  cmds[0].family = cEdCmd::kEventFamily;
  cmds[0].kind = 24;
  cmds[0].params = {2, 1};
  ExpandLoops(cmds);
  EXPECT_EQ(Names(cmds), "PP");
}

TEST(ExpandLoops, HugeCountsStopAtTheListCap) {
  ResetStageExpansion();
  std::vector<cEdCmd> cmds = Cmds({"L 2147483647 2", "P", "Q"});
  ExpandLoops(cmds);
  EXPECT_LE(cmds.size(), kMaxExpandedCmds);
  EXPECT_GE(cmds.size(), kMaxExpandedCmds - 3);  // whole blocks only, the loop erased
}

TEST(ExpandLoops, NestedHugeLoopsAndSelfCopyingLoopsEnd) {
  ResetStageExpansion();
  std::vector<cEdCmd> nested = Cmds({"L 1000 3", "L 1000 2", "L 1000 1", "P"});
  ExpandLoops(nested);
  EXPECT_LE(nested.size(), kMaxExpandedCmds);
  for (const cEdCmd& cmd : nested) EXPECT_NE(cmd.kind, 39);
  // Each unrolling copies the next loop in place of itself: no end without
  // the step cap.
  std::vector<cEdCmd> copying = Cmds({"L 2 1", "L 2 1", "P"});
  ExpandLoops(copying);
  for (const cEdCmd& cmd : copying) EXPECT_NE(cmd.kind, 39);
}

// Characters unroll their flows for every copy and summon: the stage holds
// a bounded number of unrolled commands, counted while the flows holding
// them exist (a copy holds its own), and what would pass the bound is
// refused (each block once). Items' lists are not counted.
TEST(ExpandLoops, TheStageHoldsABoundedNumberOfUnrolledCommands) {
  ResetStageExpansion(kMaxStageExpandedCmds - 10);
  std::vector<cEdCmd> fits = Cmds({"L 5 1", "P"});
  HeldExpansion held = ExpandLoops(fits);
  EXPECT_EQ(Names(fits), "PPPPP");
  EXPECT_EQ(held.Commands(), 3u);
  EXPECT_EQ(StageExpandedCmds(), kMaxStageExpandedCmds - 7);
  std::vector<cEdCmd> refused = Cmds({"A", "L 100 2", "P", "Q", "L 2147483647 1", "R"});
  const HeldExpansion none = ExpandLoops(refused);
  EXPECT_EQ(Names(refused), "APQR");
  EXPECT_EQ(none.Commands(), 0u);
  EXPECT_EQ(StageExpandedCmds(), kMaxStageExpandedCmds - 7);
  {
    const HeldExpansion copy = held;
    EXPECT_EQ(StageExpandedCmds(), kMaxStageExpandedCmds - 4);
    std::vector<HeldExpansion> moved;
    moved.push_back(HeldExpansion(copy));
    moved.insert(moved.begin(), HeldExpansion());
    moved.erase(moved.begin());  // shifts the held one down
    EXPECT_EQ(StageExpandedCmds(), kMaxStageExpandedCmds - 1);
  }
  EXPECT_EQ(StageExpandedCmds(), kMaxStageExpandedCmds - 7);
  std::vector<cEdCmd> item = Cmds({"L 30 1", "P"});
  ExpandLoopsUncounted(item);
  EXPECT_EQ(item.size(), 30u);
  held = HeldExpansion();  // the flow goes: its commands are given back
  EXPECT_EQ(StageExpandedCmds(), kMaxStageExpandedCmds - 10);
  std::vector<cEdCmd> again = Cmds({"L 8 1", "P"});
  held = ExpandLoops(again);
  EXPECT_EQ(again.size(), 8u);
  EXPECT_EQ(StageExpandedCmds(), kMaxStageExpandedCmds - 4);
  held = HeldExpansion();
  ResetStageExpansion();
  EXPECT_EQ(StageExpandedCmds(), 0u);
}

}  // namespace
