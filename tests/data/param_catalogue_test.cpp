/*
 * Tests the parameter-change machinery. It covers a per-kind catalogue of rows with labels and
 * limits, and getter and setter tables indexed by a command's main kind. ApplyParamChange combines
 * a field's current value with an operand taken from common, stage or character variables, then
 * clamps the result. RecordParamChange and run-time command resets carry a recorded change to the
 * next command of a running flow. The fixture builds the catalogue and points the context's common
 * and stage variable lists at its own vectors, so tests set operands by writing into them.
 */
#include "chara/param_apply.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>

#include "chara/hero.h"
#include "chara/flow_context.h"
#include "chara/run_flow.h"
#include "data/event/command.h"
#include "data/event/flow.h"
#include "event_fixture.h"
#include "platform/os/text.h"

namespace {

struct ParamChangeTest : evtest::EventTest {
  // Eight entries each; as operand sources these count from 1, so only indices 1 to 7 are usable
  // and index 0 or 8 stops a change.
  std::vector<std::int32_t> common = std::vector<std::int32_t>(8, 0);
  std::vector<std::int32_t> stage = std::vector<std::int32_t>(8, 0);
  cChara chara;
  // The catalogue and both accessor tables are filled here, before any test looks them up. The
  // context keeps raw pointers to the fixture's vectors, which live only as long as the fixture.
  void SetUp() override {
    BuildParamCatalogue();
    data.context.commonVariables = &common;
    data.context.stageVariables = &stage;
    // The character's variables count from 0, so all eight are usable operands.
    chara.variables.assign(8, 0);
  }
};

// A command of a kind with its parameters and both sub-records, as loaded.
cEdCmd Definition(int family, int kind) {
  // The command gets both sub-records before Validate, so every accessor row has a field to reach.
  cEdCmd cmd;
  cmd.family = static_cast<std::uint8_t>(family);
  cmd.kind = static_cast<std::int8_t>(kind);
  CreateSubRecord(cmd.move);
  CreateSubRecord(cmd.shot);
  cmd.Validate();
  return cmd;
}

// The sentinel shows whether the getter wrote at all; rows outside a kind's cases come back as 0,
// not -12345.
std::int32_t Read(cEdCmd& cmd, int row) {
  std::int32_t value = -12345;
  ParamGetTable[static_cast<std::size_t>(cmd.MainKind())](value, row, cmd);
  return value;
}

// Only the mapped kinds have rows. Kinds 3, 4 and 7 have accessors but no rows, and a kind's
// getter and setter are either both present or both absent.
TEST_F(ParamChangeTest, CatalogueRowsAndAccessors) {
  ASSERT_EQ(ParamCatalogue.size(), 40u);
  const std::map<int, std::size_t> rows = {{2, 6},  {5, 6},  {6, 6},  {11, 29}, {12, 4}, {13, 6}, {14, 8},
                                           {15, 7}, {17, 5}, {19, 5}, {20, 6},  {21, 3}, {22, 2}, {24, 1},
                                           {26, 2}, {29, 5}, {32, 6}, {33, 4},  {34, 1}};
  const std::set<int> withAccessors = {2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 17, 19, 20, 21, 22, 24, 26, 29, 32, 33, 34};
  for (int kind = 0; kind < 40; ++kind) {
    SCOPED_TRACE(kind);
    auto it = rows.find(kind);
    EXPECT_EQ(ParamCatalogue[static_cast<std::size_t>(kind)].size(), it == rows.end() ? 0u : it->second);
    const bool accessors = withAccessors.count(kind) != 0;
    EXPECT_EQ(ParamGetTable[static_cast<std::size_t>(kind)] != nullptr, accessors);
    EXPECT_EQ(ParamSetTable[static_cast<std::size_t>(kind)] != nullptr, accessors);
  }
  const cParamLimit& speed = ParamCatalogue[11][18];
  EXPECT_EQ(speed.label, Sjis("速度"));
  EXPECT_EQ(speed.lower, -200);
  EXPECT_EQ(speed.upper, 200);
  // This row's upper limit is INT_MAX in the catalogue; the pattern cases below narrow it further.
  EXPECT_EQ(ParamCatalogue[11][3].upper, INT_MAX);
  EXPECT_EQ(ParamCatalogue[14][0].upper, 9999);
  EXPECT_EQ(ParamCatalogue[26][0].upper, 119);
  EXPECT_EQ(ParamCatalogue[34][0].label, Sjis("背景番号"));
}

// Setters narrow to the field's width. 0x12345 stored into a 16-bit field keeps 0x2345, a byte row
// set to -1 reads back -1, and row 27 keeps -300, so it is wider than a byte.
TEST_F(ParamChangeTest, AccessorsReachTheirFields) {
  cEdCmd shot = Definition(0, 11);
  ParamSetTable[11](77, 18, shot);
  EXPECT_EQ(shot.shot->nSpeed, 77);
  ParamSetTable[11](0x12345, 16, shot);  // truncated to 16 bits
  EXPECT_EQ(shot.shot->nMotionParam[1], 0x2345);
  ParamSetTable[11](-300, 27, shot);
  EXPECT_EQ(Read(shot, 27), -300);
  ParamSetTable[11](-1, 5, shot);  // a byte reads back sign-extended
  EXPECT_EQ(Read(shot, 5), -1);
  // A row outside the kind's cases reads 0 and is not written.
  EXPECT_EQ(Read(shot, 29), 0);
  EXPECT_EQ(Read(shot, -1), 0);
  cEdCmd picture = Definition(0, 32);
  // Rows are not parameter indices: row 5 of kind 32 lands in params[7].
  ParamSetTable[32](5, 5, picture);
  EXPECT_EQ(picture.params[7], 5);
  cEdCmd warp = Definition(0, 20);
  ParamSetTable[20](9, 1, warp);
  EXPECT_EQ(warp.move->distanceStep, 9);
}

// Each case first stores current with the setter, then applies op with an operand from source 0
// (common), 1 (stage) or 2 (character) at index. Wrapped products are judged by the signs of their
// factors. For example, 200 * 10737419 = 2147483800 wraps negative, but equal signs make it clamp
// to the upper limit 200. Sums and differences are not corrected, so INT_MAX + 1 lands at the
// lower limit -999999. Percentages round halves away from zero, so -3 * 50% = -1.5 gives -2.
TEST_F(ParamChangeTest, ApplyWithinLimits) {
  enum { kSet, kAdd, kSub, kMul, kDiv, kRem, kPct };
  struct Case {
    const char* what;
    int kind, row, current, op, source, index, operand, want;
    int launchKind = 0, motion = 0;
  } cases[] = {
      {"add to a shot's speed", 11, 18, 100, kAdd, 0, 5, 30, 130},
      {"add up to the upper limit", 11, 18, 190, kAdd, 0, 5, 30, 200},
      {"product wrapped negative from equal signs", 11, 18, 200, kMul, 0, 5, 10737419, 200},
      {"product wrapped positive from unequal signs", 21, 2, -2, kMul, 0, 5, 1500000000, -999999},
      {"plain product", 21, 2, 3, kMul, 0, 5, 4, 12},
      {"zero counts as positive", 21, 2, 0, kMul, 0, 5, -5, 0},
      {"negative times positive", 21, 2, -3, kMul, 0, 5, 4, -12},
      {"division by zero keeps the value, then clamps", 19, 0, 5000, kDiv, 0, 5, 0, 999},
      {"INT_MIN / -1", 21, 2, INT_MIN, kDiv, 0, 5, -1, 999999},
      {"truncating division", 21, 2, -7, kDiv, 0, 5, 2, -3},
      {"INT_MIN % -1", 21, 2, INT_MIN, kRem, 0, 5, -1, 0},
      {"remainder takes the sign of the value", 21, 2, -7, kRem, 0, 5, 3, -1},
      {"remainder by zero", 21, 2, 5, kRem, 0, 5, 0, 5},
      {"percentage rounds halves away from zero", 21, 2, -3, kPct, 0, 5, 50, -2},
      {"percentage, positive half", 21, 2, 3, kPct, 0, 5, 50, 2},
      {"percentage below one half", 21, 2, 4, kPct, 0, 5, 10, 0},
      {"subtraction wraps", 21, 2, INT_MIN, kSub, 0, 5, 1, 999999},
      {"addition wraps", 21, 2, INT_MAX, kAdd, 0, 5, 1, -999999},
      {"set", 21, 2, 5, kSet, 0, 5, 77, 77},
      {"unknown operation keeps the value", 21, 2, 5, 9, 0, 5, 77, 5},
      {"set from a character variable, clamped", 19, 0, 3, kSet, 2, 1, 1234, 999},
      // Operand sources: common and stage variables count from 1, the
      // character's from 0; anything else stops the change.
      {"common index 0 stops", 19, 0, 3, kSet, 0, 0, 9, 3},
      {"common index past the end stops", 19, 0, 3, kSet, 0, 8, 9, 3},
      {"common index 7", 19, 0, 3, kSet, 0, 7, 9, 9},
      {"stage index 1", 19, 0, 3, kSet, 1, 1, 9, 9},
      {"stage index 0 stops", 19, 0, 3, kSet, 1, 0, 9, 3},
      {"character index 0", 19, 0, 3, kSet, 2, 0, 9, 9},
      {"character index -1 stops", 19, 0, 3, kSet, 2, -1, 9, 3},
      {"unknown source stops", 19, 0, 3, kSet, 3, 1, 9, 3},
      // Pattern and motion rows take the shot engine's limits.
      {"lines of the lightning pattern", 11, 3, 5, kSet, 0, 1, 70, 50, 3},
      {"lines at least 1", 11, 3, 5, kSet, 0, 1, 0, 1, 3},
      {"spread angle", 11, 2, 5, kSet, 0, 1, 500, 180, 2},
      {"pattern without the parameter", 11, 2, 5, kSet, 0, 1, 500, 0, 4},
      {"pattern outside the table keeps the catalogue's limits", 11, 3, 5, kSet, 0, 1, 70, 70, 9},
      {"negative pattern", 11, 3, 5, kSet, 0, 1, 70, 70, -1},
      {"block summon's first pattern row", 13, 1, 5, kSet, 0, 1, 70, 50, 3},
      {"character summon's pattern rows", 14, 3, 5, kSet, 0, 1, 70, 50, 3},
      {"item summon's pattern rows", 15, 2, 5, kSet, 0, 1, 70, 50, 3},
      {"wave start angle", 11, 17, 5, kSet, 0, 1, 400, 359, 0, 8},
      {"motion outside the table", 11, 17, 5, kSet, 0, 1, 400, 400, 0, 12},
      {"motion without the parameter", 11, 16, 5, kSet, 0, 1, 400, 0, 0, 0},
  };
  // launchKind and motion select the shot pattern and motion whose own limits replace the
  // catalogue's. Kind 11 rows 2 and 3 follow pattern parameters 0 and 1, and rows 16 and 17 follow
  // motion parameters 1 and 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cEdCmd cmd = Definition(0, c.kind);
    cmd.shot->nLaunchKind = static_cast<std::int8_t>(c.launchKind);
    cmd.shot->nMotion = static_cast<std::int8_t>(c.motion);
    ParamSetTable[static_cast<std::size_t>(c.kind)](c.current, c.row, cmd);
    // Every list is cleared and only the chosen slot written, and out-of-range indices are
    // skipped. The apply call still gets those indices, so it can refuse them on its own.
    std::fill(common.begin(), common.end(), 0);
    std::fill(stage.begin(), stage.end(), 0);
    std::fill(chara.variables.begin(), chara.variables.end(), 0);
    std::vector<std::int32_t>& vars = c.source == 0 ? common : c.source == 1 ? stage : chara.variables;
    if (c.index >= 0 && c.index < 8) vars[static_cast<std::size_t>(c.index)] = c.operand;
    // The change is given as kind, row, operation, operand source, operand index.
    ApplyParamChange(cmd, {c.kind, c.row, c.op, c.source, c.index}, chara);
    EXPECT_EQ(Read(cmd, c.row), c.want);
  }
}

// A change applies only when its kind equals the command's main kind. A kind 2 change on a kind 5
// record leaves targetXBlocks at 0.
TEST_F(ParamChangeTest, KindsMustMatch) {
  common[1] = 9;
  // The movement rows of kinds 2 and 5 look alike, but a record names one kind.
  cEdCmd charge = Definition(0, 5);
  ApplyParamChange(charge, {2, 0, 0, 0, 1}, chara);
  EXPECT_EQ(charge.move->targetXBlocks, 0);
  ApplyParamChange(charge, {5, 0, 0, 0, 1}, chara);
  EXPECT_EQ(charge.move->targetXBlocks, 9);
  // Event kinds count as main kind + 15.
  cEdCmd message = Definition(1, 4);
  ApplyParamChange(message, {4, 0, 0, 0, 1}, chara);
  EXPECT_EQ(message.params[13], 0);
  // Family 1 kind 4 has main kind 19, so only the kind 19 change reaches params[13].
  ApplyParamChange(message, {19, 0, 0, 0, 1}, chara);
  EXPECT_EQ(message.params[13], 9);
  // Kinds with accessors but no rows, and kinds without accessors.
  for (int kind : {3, 4, 7, 0, 16, 38}) {
    // The serialized image before and after shows that a row-0 change on these kinds alters
    // nothing.
    cEdCmd other = Definition(0, kind);
    std::vector<std::uint8_t> before = evtest::ImageAt(other);
    ApplyParamChange(other, {kind, 0, 0, 0, 1}, chara);
    EXPECT_EQ(evtest::ImageAt(other), before) << kind;
  }
}

// With params[0] at 4, row 0 of kind 26 accepts values up to kBmpCharaExc - 1. A larger value
// becomes 1, not the previous value. With params[0] at 3 the same value is accepted.
TEST_F(ParamChangeTest, GraphicFromTheExtraPicturesStaysInTheirList) {
  cEdCmd graphic = Definition(0, 26);
  graphic.params[0] = 4;
  common[1] = static_cast<std::int32_t>(evtest::kBmpCharaExc) - 1;
  ApplyParamChange(graphic, {26, 0, 0, 0, 1}, chara);
  EXPECT_EQ(graphic.params[1], common[1]);
  common[1] = static_cast<std::int32_t>(evtest::kBmpCharaExc);
  ApplyParamChange(graphic, {26, 0, 0, 0, 1}, chara);
  EXPECT_EQ(graphic.params[1], 1);
  graphic.params[0] = 3;
  ApplyParamChange(graphic, {26, 0, 0, 0, 1}, chara);
  EXPECT_EQ(graphic.params[1], static_cast<std::int32_t>(evtest::kBmpCharaExc));
}

// Commands built without move or shot records must not gain them from any change, whatever the
// row.
TEST_F(ParamChangeTest, AbsentSubRecordsStayAbsent) {
  common[1] = 5;
  for (int kind : {2, 6, 11, 12, 13, 14, 15, 20}) {
    cEdCmd bare;
    bare.kind = static_cast<std::int8_t>(kind);
    bare.Validate();
    // row % 4 cycles rows 0 to 3 and operation 1 adds common 1, across 29 applications.
    for (int row = 0; row < 29; ++row) ApplyParamChange(bare, {kind, row % 4, 1, 0, 1}, chara);
    EXPECT_FALSE(bare.move || bare.shot) << kind;
  }
}

// Two kind 38 commands record changes to row 18 (speed) of kind 11. The first sets it to common 1,
// which is 50, and the second adds common 2, which is 7. The next kind 11 command therefore gets
// 57, and the list is emptied, so the fourth command keeps 0.
TEST_F(ParamChangeTest, RecordedChangesReachExactlyTheNextCommand) {
  common[1] = 50;
  common[2] = 7;
  cEdFlow flow;
  flow.cmds = {Definition(0, 38), Definition(0, 38), Definition(0, 11), Definition(0, 11)};
  flow.cmds[0].params = {11, 18, 0, 0, 1};  // set the speed to common 1
  flow.cmds[1].params = {11, 18, 1, 0, 2};  // then add common 2
  cRunFlow running;
  running.lpFlow = &flow;
  FlowContextSave keep;
  CurChara() = &chara;
  CurFlow() = &running;
  // Binding makes Reset act on flow.cmds[i] itself, so the applied changes show up in the flow's
  // definitions.
  auto instance = [&](std::size_t i) {
    cRunCmd cmd;
    cmd.Bind(&flow.cmds[i]);
    return cmd;
  };
  for (std::size_t i = 0; i < 2; ++i) {
    cRunCmd arrange = instance(i);
    arrange.Reset();  // keeps the list
    RecordParamChange(flow.cmds[i], running.paramChanges);
  }
  ASSERT_EQ(running.paramChanges.size(), 2u);
  cRunCmd first = instance(2);
  first.Reset();
  EXPECT_EQ(flow.cmds[2].shot->nSpeed, 57);
  EXPECT_TRUE(running.paramChanges.empty());
  cRunCmd second = instance(3);
  second.Reset();
  EXPECT_EQ(flow.cmds[3].shot->nSpeed, 0);
  // Without a running flow nothing applies.
  ApplyParamChangeList(flow.cmds[3], chara, nullptr);
  EXPECT_EQ(flow.cmds[3].shot->nSpeed, 0);
}

// The hero runs family 1 kind 23 commands, which record into its own list. These apply to the next
// event command of main kind 19: row 0 writes params[13] = 12 and row 3 writes params[3] = -40.
// The following command stays untouched.
TEST_F(ParamChangeTest, HeroEventCommandsUseTheHerosList) {
  common[1] = 12;
  common[2] = -40;
  cHero hero;
  hero.hp = 1;  // a list stops once the hero's HP is 0
  std::vector<cEdCmd> events = {Definition(1, 23), Definition(1, 23), Definition(1, 4), Definition(1, 4)};
  events[0].params = {19, 0, 0, 0, 1};
  events[1].params = {19, 3, 0, 0, 2};
  hero.RunEventCmds(events);
  EXPECT_EQ(events[2].params[13], 12);
  EXPECT_EQ(events[2].params[3], -40);
  EXPECT_EQ(events[3].params[13], 0);
  EXPECT_EQ(events[3].params[3], 0);
  EXPECT_TRUE(hero.paramChanges.empty());
}

}  // namespace
