// The state, vanish, graphic and animation commands.
#include <gtest/gtest.h>

#include "chara/cmd_handlers.h"
#include "chara/cmd_state.h"
#include "chara/item_lists.h"
#include "data/event/param_catalogue.h"
#include "data/palette/palette.h"
#include "data/stage/stage_parts.h"
#include "flow_fixture.h"

namespace {

using flowtest::Cmd;
using flowtest::FlowWorld;

struct StateWorld : FlowWorld {
  // A CPU character marked present, with the given parent; the absent child shows that unmarked
  // characters are passed over.
  cCpuChara& Present(cChara* parent = nullptr) {
    cCpuChara& c = AddCpu();
    c.present = 1;
    c.parent = parent;
    return c;
  }
};

TEST_F(StateWorld, VanishReachesDescendantsOnly) {
  cCpuChara& actor = Present();
  cCpuChara& child = Present(&actor);
  cCpuChara& grandchild = Present(&child);
  cCpuChara& stranger = Present();
  cCpuChara& absentChild = AddCpu();
  absentChild.parent = &actor;
  // Vanish kinds 2, 4 and 5 (parameter 0 of command 24) all take the whole line below the actor,
  // grandchild included. They leave the actor, the unrelated character and the child that is not
  // present.
  for (int what : {2, 4, 5}) {
    SCOPED_TRACE(what);
    for (cCpuChara& c : charas) c.removalRequest = 0;
    cEdCmd cmd = Cmd(24, {what, 0, 0});
    VanishCmdEvent({actor, nullptr, cmd});
    EXPECT_EQ(child.removalRequest, 1);
    EXPECT_EQ(grandchild.removalRequest, 1);
    EXPECT_EQ(actor.removalRequest, 0);
    EXPECT_EQ(stranger.removalRequest, 0);
    EXPECT_EQ(absentChild.removalRequest, 0);
  }
  // Shots only: no character goes.
  for (cCpuChara& c : charas) c.removalRequest = 0;
  // Kind 3 reaches shots only.
  cEdCmd shots = Cmd(24, {3, 0, 0});
  VanishCmdEvent({actor, nullptr, shots});
  EXPECT_EQ(child.removalRequest, 0);
}

TEST_F(StateWorld, ACircleOfParentsEnds) {
  cCpuChara& a = Present();
  cCpuChara& b = Present(&a);
  a.parent = &b;
  // a and b are each other's parent, yet the search must still return a bounded result holding at
  // least one character.
  const std::vector<cChara*> found = Descendants(a);
  EXPECT_LE(found.size(), 1000u);
  EXPECT_FALSE(found.empty());
}

TEST_F(StateWorld, VanishByGroupAndRange) {
  cCpuChara& actor = Present();
  cCpuChara& onScreen = Present();
  onScreen.group = 3;
  onScreen.onScreen = 1;
  cCpuChara& offScreen = Present();
  offScreen.group = 3;
  Hero().present = 1;
  Hero().group = 3;
  Hero().onScreen = 1;
  // Parameter 1 picks group 3, and parameter 2 at 0 limits the vanish to characters on screen,
  // while 1 takes the whole group. The hero is in the group and on screen too.
  cEdCmd near = Cmd(24, {0, 3, 0});
  VanishCmdEvent({actor, nullptr, near});
  EXPECT_EQ(onScreen.removalRequest, 1);
  EXPECT_EQ(offScreen.removalRequest, 0);
  EXPECT_EQ(Hero().hp, 0);  // the player's character loses its HP
  cEdCmd all = Cmd(24, {0, 3, 1});
  VanishCmdEvent({actor, nullptr, all});
  EXPECT_EQ(offScreen.removalRequest, 1);
}

TEST_F(StateWorld, StateSwitchesAndGiantRange) {
  cCpuChara& c = Present();
  struct StateCase {
    int state, value;
    int transparent, fixed, invincible, size;
  };
  // The cases run on one character and accumulate. State 1 sets transparent, 2 clears fixedFacing,
  // 4 sets invincible, and 5 sets size, held within 1..10 here (0 and -4 give 1, 300 gives 10).
  const StateCase cases[] = {
      {1, 1, 1, 1, 0, 1}, {2, 0, 1, 0, 0, 1}, {4, 1, 1, 0, 1, 1},
      {5, 3, 1, 0, 1, 3}, {5, 0, 1, 0, 1, 1}, {5, -4, 1, 0, 1, 1}, {5, 300, 1, 0, 1, 10},
  };
  c.def.transparent = 0;
  c.def.fixedFacing = 1;
  c.def.invincible = 0;
  for (const StateCase& s : cases) {
    SCOPED_TRACE(testing::Message() << "state " << s.state << " value " << s.value);
    // Parameter 1 is the state and 2 the value; parameter 0 at 2 points at a target slot, as the
    // last call shows.
    cEdCmd cmd = Cmd(23, {0, s.state, s.value, 0, 0});
    StateCmdEvent({c, nullptr, cmd});
    EXPECT_EQ(c.def.transparent, s.transparent);
    EXPECT_EQ(c.def.fixedFacing, s.fixed);
    EXPECT_EQ(c.def.invincible, s.invincible);
    EXPECT_EQ(c.def.size, s.size);
  }
  // An empty target slot does nothing.
  cEdCmd toTarget = Cmd(23, {2, 0, 1, 0, 0});
  StateCmdEvent({c, nullptr, toTarget});
  EXPECT_EQ(c.removalRequest, 0);
}

TEST_F(StateWorld, AnimationKeys) {
  cCpuChara& c = Present();
  cEdFlow flow = flowtest::Flow(0, {Cmd(28, {0})});
  c.def.flows = {flow};
  c.AddFlows(c.def.flows, 0, 0);
  cRunFlow& run = c.runFlows[0];
  cCpuChara& other = Present();
  other.def.flows = {flow};
  other.AddFlows(other.def.flows, 0, 0);
  // The run passed in decides the key: only c's own run gives run.nKey, so what that run started
  // can later be removed by it.
  PlayAnimeCmd({c, &run, run.vecCmd[0]});
  cEdCmd event = Cmd(13, {0});
  event.family = 1;
  PlayAnimeCmdEvent({c, &run, event});  // a list run by an item-get of its own flow
  PlayAnimeCmdEvent({c, &other.runFlows[0], event});  // run by another character's flow: its key means nothing here
  PlayAnimeCmd({c, nullptr, run.vecCmd[0]});
  ASSERT_EQ(c.flowAnimes.size(), 4u);
  std::vector<int> keys;
  for (const FlowAnime& a : c.flowAnimes) keys.push_back(a.key);
  // Newest first: without a flow, from another's flow, from an event list
  // of its own flow, from the flow.
  EXPECT_EQ(keys, (std::vector<int>{-1, -1, run.nKey, run.nKey}));
  // Removing by the run's key drops the two tagged entries and keeps the two with key -1.
  c.RemoveFlowAnimes(run.nKey);
  EXPECT_EQ(c.flowAnimes.size(), 2u);
}

TEST_F(StateWorld, GraphicChangeWritesBothPlaces) {
  cCpuChara& c = Present();
  // Sheet kind 4, graphic 12 and column 7; the kind and graphic go both to the live fields and to
  // def.
  cEdCmd cmd = Cmd(26, {4, 12, 7});
  GraphicCmdEvent({c, nullptr, cmd});
  EXPECT_EQ(c.sheetKind, 4);
  EXPECT_EQ(c.def.sheet, 4);
  EXPECT_EQ(c.sheetNumber, 12);
  EXPECT_EQ(c.def.graphic, 12);
  EXPECT_EQ(c.def.column, 7);
}

}  // namespace

namespace {

// Family 1 marks the command as an event command, the form the palette items below hold.
cEdCmd EventCmd(int kind, std::vector<std::int32_t> params) {
  cEdCmd c = Cmd(kind, std::move(params));
  c.family = 1;
  return c;
}

TEST_F(StateWorld, AnItemThatGetsItselfStopsAndLeavesThePaletteAlone) {
  cEdPalette palette;
  palette.items.resize(2);
  // Item 0: change the graphic, then get itself; item 1: get item 0.
  palette.items[0].cmds = {EventCmd(11, {1, 5, 0}), EventCmd(10, {0, 0})};
  palette.items[1].cmds = {EventCmd(10, {0, 0})};
  context.commonPalette = &palette;
  // Kept so the test can show that running the item, with its nested gets, leaves the palette's
  // commands as they were.
  const std::vector<cEdCmd> before = palette.items[0].cmds;
  cCpuChara& actor = Present();
  cEdCmd get = Cmd(25, {0, 1});
  // Palette 0, item 1: item 1 gets item 0, which sets the hero's graphic to 5 and then gets
  // itself. The run has to stop there, and the graphic change still shows.
  TakeItemCmdEvent({actor, nullptr, get});
  EXPECT_EQ(Hero().sheetNumber, 5);
  ASSERT_EQ(palette.items[0].cmds.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(palette.items[0].cmds[i].params, before[i].params);
  // A palette other than common or stage runs nothing.
  Hero().sheetNumber = 0;
  cEdCmd other = Cmd(25, {7, 0});
  TakeItemCmdEvent({actor, nullptr, other});
  EXPECT_EQ(Hero().sheetNumber, 0);
  context.commonPalette = nullptr;
}

}  // namespace

namespace {

TEST_F(StateWorld, BackgroundLayersAreOneBased) {
  // Layers are numbered 1 and 2 by the command; how 1 hides and how 2 shows. Layer 0, 3 and -1,
  // and how 7 and 0, change nothing. Each case starts from the state the previous one left.
  stage.backgrounds.resize(2);
  struct BgCase {
    int number, how;
    int first, second;
  };
  const BgCase cases[] = {
      {1, 1, 0, 1}, {2, 1, 0, 0}, {2, 2, 0, 1}, {1, 2, 1, 1}, {0, 1, 1, 1}, {3, 1, 1, 1}, {-1, 1, 1, 1}, {2, 7, 1, 1},
      {2, 0, 1, 1},
  };
  cCpuChara& c = Present();
  for (const BgCase& b : cases) {
    SCOPED_TRACE(testing::Message() << "layer " << b.number << " how " << b.how);
    cEdCmd cmd = Cmd(34, {b.number, b.how});
    BackgroundCmdEvent({c, nullptr, cmd});
    EXPECT_EQ(stage.backgrounds[0].shown, b.first);
    EXPECT_EQ(stage.backgrounds[1].shown, b.second);
  }
}

}  // namespace

namespace {

TEST_F(StateWorld, TargetSetByWhomAndWhenNobodyIsFound) {
  cCpuChara& parent = Present();
  cCpuChara& actor = Present(&parent);
  struct TargetCase {
    int whom, keep;
    int expect;  // 0 none, 1 hero, 2 itself, 3 parent, 4 unchanged (parent from before)
  };
  const TargetCase cases[] = {
      {0, 0, 1}, {1, 0, 2}, {4, 0, 3}, {11, 0, 0}, {11, 1, 4}, {11, 2, 4}, {7, 0, 4}, {-1, 0, 0},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "whom " << c.whom << " keep " << c.keep);
    // Both slots are put back on the parent before each case, so whom 7 and the kept cases have a
    // known earlier value.
    actor.SetTargetSlot(1, &parent, 1);
    // Slot 1 set from target slot 1 (whom 7 reads slot 0): start slot 0 on the parent too.
    actor.SetTargetSlot(0, &parent, 1);
    // Parameter 0 picks slot 1, and parameter 1 is whom. Parameter 15 says what happens when
    // nobody is found: 0 clears the slot, while 1 and 2 leave it.
    cEdCmd cmd = Cmd(21, {1, c.whom, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, c.keep});
    SetTargetCmdEvent({actor, nullptr, cmd});
    const cChara* expected[] = {nullptr, &Hero(), &actor, &parent, &parent};
    EXPECT_EQ(actor.targets[1], expected[c.expect]);
  }
  // One back reference per pair, however often it is set.
  cEdCmd toParent = Cmd(21, {1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  SetTargetCmdEvent({actor, nullptr, toParent});
  SetTargetCmdEvent({actor, nullptr, toParent});
  int refs = 0;
  // Counts the parent's back references that name the actor's slot 1.
  for (const CharaRef& r : parent.backRefs) refs += r.chara == &actor && r.slot == 1;
  EXPECT_EQ(refs, 1);
  // Clears the links made in this test from all three characters.
  actor.Unlink();
  parent.Unlink();
  Hero().Unlink();
}

}  // namespace

namespace {

TEST_F(StateWorld, AnItemListsArrangementsLastForTheStage) {
  if (ParamCatalogue.empty()) BuildParamCatalogue();  // as at start-up
  cEdPalette palette;
  palette.items.resize(1);
  // Adds stage variable 1 to the next background command's layer, then toggles that layer.
  palette.items[0].cmds = {EventCmd(23, {34, 0, 1, 1, 1}), EventCmd(19, {1, 2})};
  context.commonPalette = &palette;
  stage.backgrounds.resize(4);
  for (cStageBg& bg : stage.backgrounds) bg.shown = 0;
  stageVars[1] = 1;
  // Starts with no working copies, so the first get builds one from the palette.
  DropItemWorkingLists();
  cCpuChara& actor = Present();
  cEdCmd get = Cmd(25, {0, 0});
  struct Run {
    bool newStage;
    int toggled;  // 0-based layer that changed
  };
  // The copy keeps the first arrangement, so the second run adds to it; a
  // new stage starts from the palette again.
  const Run runs[] = {{false, 1}, {false, 2}, {true, 1}};
  // With stage variable 1 at 1, the first get toggles layer 2 (index 1). The copy now carries the
  // added 1, so the second get toggles index 2; after the drop, the copy starts from the palette
  // and index 1 toggles again.
  for (const Run& r : runs) {
    SCOPED_TRACE(testing::Message() << "layer " << r.toggled);
    if (r.newStage) DropItemWorkingLists();
    std::vector<int> before;
    for (const cStageBg& bg : stage.backgrounds) before.push_back(bg.shown);
    // Each get must change exactly one layer, the one listed for the run.
    TakeItemCmdEvent({actor, nullptr, get});
    for (std::size_t i = 0; i < stage.backgrounds.size(); ++i)
      EXPECT_EQ(stage.backgrounds[i].shown != before[i], static_cast<int>(i) == r.toggled) << i;
  }
  // The palette's own parameter still reads 1, since only the working copy was changed.
  EXPECT_EQ(palette.items[0].cmds[1].params[0], 1);
  DropItemWorkingLists();
  context.commonPalette = nullptr;
}

}  // namespace
