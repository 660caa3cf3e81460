/*
 * Tests cEdFlow and the flow list reader: copies and moves, the changes loading makes to files of
 * older versions, golden byte layouts, and how deeply commands may nest. Records are written with
 * ImageAt at a chosen version and read back with LoadImage or ThroughVersion, whose fixture
 * supplies the database lists that validation checks against. The nesting tests build images by
 * hand, a flow holding one command holding one flow and so on, because the program's own save
 * stops at kMaxEventNesting levels.
 */
#include "data/event/flow.h"

#include <gtest/gtest.h>

#include "data/event/event_limits.h"
#include "event_fixture.h"

namespace {

using evtest::EventTest;
using evtest::ImageAt;
using evtest::LoadImage;
using evtest::ThroughVersion;

using FlowTest = EventTest;

// Copies and moves write the members themselves: written out, a copied or
// moved flow is the flow it came from.
TEST_F(FlowTest, CopiedAndMovedFlowsKeepEveryField) {
  // Every registered byte gets its own value, so a member left out of a copy changes the image.
  // The assignment targets start with other command counts, so equal images show their old
  // contents are replaced.
  cEdFlow flow;
  evtest::FillRegisteredFields(flow);
  flow.trigger = 3;  // within the triggers, so that saving keeps it
  flow.conds.resize(2);
  flow.keyConds.resize(1);
  flow.cmds.resize(3);
  flow.cmds[2].kind = 37;
  flow.cmds[2].text = "S1 = S1 + 1";
  const std::vector<std::uint8_t> want = evtest::ImageAt(flow);
  cEdFlow copied(flow);
  EXPECT_EQ(evtest::ImageAt(copied), want);
  cEdFlow copyAssigned;
  copyAssigned.cmds.resize(7);
  copyAssigned = flow;
  EXPECT_EQ(evtest::ImageAt(copyAssigned), want);
  cEdFlow source = flow;
  cEdFlow moved(std::move(source));
  EXPECT_EQ(evtest::ImageAt(moved), want);
  cEdFlow assigned;
  assigned.cmds.resize(5);
  assigned = std::move(moved);
  EXPECT_EQ(evtest::ImageAt(assigned), want);
  EXPECT_EQ(assigned.cmds[2].text, "S1 = S1 + 1");
}

// Each row writes a trigger at an older version and reads it back. Before 164, trigger 5 becomes
// 7. Trigger 11 becomes 14 before 132 and 13 from 132 to 163. Before 762, trigger 18 becomes 21
// while 17 stays. A result past the byte range is held at 255, as with 254 at 761 and 250 at 100.
TEST_F(FlowTest, TriggerRenumberingOfOlderFiles) {
  struct Case {
    std::uint32_t version;
    int trigger, wantTrigger;
  } cases[] = {
      {100, 11, 14}, {100, 16, 22}, {100, 4, 4},   {100, 5, 7},    {100, 0, 0},   {131, 11, 14},
      {132, 11, 13}, {163, 5, 7},   {164, 5, 5},   {761, 18, 21},  {762, 18, 18}, {761, 17, 17},
      {829, 30, 30},
      // Past the last byte value a trigger stays unknown instead of wrapping to 0 ("常時").
      {761, 254, 255}, {100, 250, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " trigger " << c.trigger);
    cEdFlow flow;
    flow.trigger = static_cast<std::uint8_t>(c.trigger);
    EXPECT_EQ(ThroughVersion(flow, c.version).trigger, c.wantTrigger);
  }
}

// At 162 a flow with a trigger loses its switch letter while trigger 0 keeps it; from 163 the
// letter is kept.
TEST_F(FlowTest, SwitchLetterOfOldTriggeredFlows) {
  cEdFlow flow;
  flow.switchLetter = 5;
  flow.trigger = 3;
  EXPECT_EQ(ThroughVersion(flow, 162).switchLetter, 0);
  EXPECT_EQ(ThroughVersion(flow, 163).switchLetter, 5);
  flow.trigger = 0;
  EXPECT_EQ(ThroughVersion(flow, 162).switchLetter, 5);
}

// The memo is found in the written bytes at both versions, yet always loads empty.
TEST_F(FlowTest, MemoIsEmptiedWhateverTheVersion) {
  cEdFlow flow;
  flow.memo = "note";
  for (std::uint32_t version : {700u, 829u}) {
    std::vector<std::uint8_t> bytes = ImageAt(flow, version);
    ASSERT_NE(std::search(bytes.begin(), bytes.end(), flow.memo.begin(), flow.memo.end()), bytes.end());
    EXPECT_EQ(ThroughVersion(flow, version).memo, "") << version;
  }
}

TEST_F(FlowTest, GoldenLayouts) {
  cEdFlow flow;
  flow.id = 1;
  flow.trigger = 2;
  flow.takeOther = 1;
  flow.targetSlot = 3;
  flow.keyMode = 1;
  // Ten bytes, the empty memo, three empty lists.
  std::vector<std::uint8_t> now = ImageAt(flow);
  // 38 bytes: the version word, the array count 10, ten field bytes, a string count of 1, the
  // memo's length word and three zero list counts. Versions 766 and 761 write 9 and 8 arrays.
  EXPECT_EQ(now, (std::vector<std::uint8_t>{0x3D, 3, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 0, 2, 1, 3, 0, 1, 1, 0, 0,
                                            0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(evtest::U32At(ImageAt(flow, 766), 4), 9u);
  EXPECT_EQ(evtest::U32At(ImageAt(flow, 761), 4), 8u);
  // The memo string is stored after 675.
  EXPECT_EQ(evtest::U32At(ImageAt(flow, 676), 4 + 4 + 8), 1u);
  // Offset 16 follows the version word, the array count and eight field bytes; there 676 has one
  // string and 675 none.
  EXPECT_EQ(evtest::U32At(ImageAt(flow, 675), 4 + 4 + 8), 0u);
}

// A version-544 image loads upgraded: trigger 18 becomes 21, condition subject 2 becomes 5, key 10
// keeps its value, and a kind-19 command with 10 parameters gets 18.
TEST_F(FlowTest, OldFileLoadsAndSavesInTheCurrentLayout) {
  cEdFlow flow;
  flow.trigger = 18;
  flow.conds.resize(2);
  flow.conds[1].kind = 4;
  flow.conds[1].subject = 2;
  flow.keyConds.resize(1);
  flow.keyConds[0].keys[10] = 1;
  cEdCmd message;
  message.kind = 19;
  message.params.assign(10, 0);
  flow.cmds.push_back(message);
  cEdFlow loaded = ThroughVersion(flow, 544);
  EXPECT_EQ(loaded.trigger, 21);
  EXPECT_EQ(loaded.conds[1].subject, 5);
  EXPECT_EQ(loaded.keyConds[0].keys[10], 1);
  EXPECT_EQ(loaded.cmds[0].params.size(), 18u);
  // Saved again, it reads back unchanged.
  std::vector<std::uint8_t> image = ImageAt(loaded);
  cEdFlow again;
  ASSERT_TRUE(LoadImage(again, image));
  EXPECT_EQ(ImageAt(again), image);
}

// Any nonzero testPlayOnly, 1 or 7, removes a flow; ids 1 and 4 remain in their order.
TEST_F(FlowTest, DropTestPlayFlowsKeepsTheOrder) {
  std::vector<cEdFlow> flows(5);
  for (std::size_t i = 0; i < flows.size(); ++i) flows[i].id = static_cast<std::uint8_t>(i);
  flows[0].testPlayOnly = 1;
  flows[2].testPlayOnly = 7;
  flows[3].testPlayOnly = 1;
  DropTestPlayFlows(flows);
  ASSERT_EQ(flows.size(), 2u);
  EXPECT_EQ(flows[0].id, 1);
  EXPECT_EQ(flows[1].id, 4);
}

// ---- nesting ----------------------------------------------------------------

// A flow whose one command carries one flow, `levels` commands deep, written
// body by body (the program's own save never writes past the cap).
void WriteChain(cRecordFile& file, int levels) {
  // Each level writes the flow's fields, empty condition and key lists and a command count of 1.
  // Then come that command's fields and three empty lists, then a flow count of 1 followed by the
  // next level (or 0 at the last), and a closing 0.
  cEdFlow flow;
  flow.cRecord::Save(file);
  file.WriteU32(0);
  file.WriteU32(0);
  file.WriteU32(1);
  cEdCmd cmd;
  cmd.cRecord::Save(file);
  file.WriteU32(0);
  file.WriteU32(0);
  file.WriteU32(0);
  file.WriteU32(levels > 1 ? 1 : 0);
  if (levels > 1) WriteChain(file, levels - 1);
  file.WriteU32(0);
}

// Follows the first command and its first flow downward; a flow with no command counts 0.
int CommandLevels(const cEdFlow& flow) {
  if (flow.cmds.empty()) return 0;
  const cEdCmd& cmd = flow.cmds[0];
  return 1 + (cmd.flows.empty() ? 0 : CommandLevels(cmd.flows[0]));
}

// The leading 1 is the flow-list count, which the tests below overwrite at offset 4 or erase.
std::vector<std::uint8_t> ChainBytes(int levels) {
  auto file = cRecordFile::ForWriting(kDataVersion);
  file->WriteU32(1);
  WriteChain(*file, levels);
  return file->Bytes();
}

// kMaxEventNesting + 1 levels is the most a file may hold, and it loads with no bytes left. One
// level more fails and marks the file failed.
TEST_F(FlowTest, NestingUpToTheCapLoadsAndDeeperFails) {
  const int deepest = kMaxEventNesting + 1;
  std::vector<cEdFlow> flows;
  {
    auto file = cRecordFile::FromBytes(ChainBytes(deepest));
    ASSERT_TRUE(LoadFlowList(flows, *file));
    EXPECT_FALSE(file->Failed());
    EXPECT_EQ(file->Remaining(), 0u);
    EXPECT_EQ(CommandLevels(flows[0]), deepest);
  }
  {
    auto file = cRecordFile::FromBytes(ChainBytes(deepest + 1));
    EXPECT_FALSE(LoadFlowList(flows, *file));
    EXPECT_TRUE(file->Failed());
  }
  // The same through a single flow or a single command.
  std::vector<std::uint8_t> bytes = ChainBytes(deepest + 1);
  // Erasing the list count at offsets 4 to 7 leaves the image of a single flow.
  bytes.erase(bytes.begin() + 4, bytes.begin() + 8);
  cEdFlow flow;
  EXPECT_FALSE(LoadImage(flow, bytes));
}

TEST_F(FlowTest, HostileCountsFailCleanly) {
  std::vector<std::uint8_t> bytes = ChainBytes(3);
  // Every truncation fails without reading past the end.
  for (std::size_t cut = 4; cut < bytes.size(); cut += 3) {
    std::vector<std::uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    std::vector<cEdFlow> flows;
    auto file = cRecordFile::FromBytes(shorter);
    EXPECT_FALSE(LoadFlowList(flows, *file)) << cut;
  }
  // A flow count and a command count no file could hold.
  for (std::uint32_t count : {0xFFFFFFFFu, 0x10000000u}) {
    std::vector<std::uint8_t> hostile = bytes;
    evtest::PutU32(hostile, 4, count);
    std::vector<cEdFlow> flows;
    auto file = cRecordFile::FromBytes(hostile);
    EXPECT_FALSE(LoadFlowList(flows, *file));
  }
}

TEST_F(FlowTest, CopyValidationAndSaveStopAtTheCap) {
  // Built in memory deeper than any file may be.
  const int levels = kMaxEventNesting + 10;
  cEdFlow root;
  cEdFlow* flow = &root;
  for (int i = 0; i < levels; ++i) {
    flow->cmds.emplace_back();
    cEdCmd& cmd = flow->cmds.back();
    cmd.family = 1;
    cmd.kind = 1;
    cmd.params = {0, 0};
    if (i + 1 < levels) {
      cmd.flows.emplace_back();
      flow = &cmd.flows.back();
    }
  }
  EXPECT_EQ(CommandLevels(cEdFlow(root)), kMaxEventNesting + 1);
  root.Validate();
  root.CheckPaletteRefs();
  std::vector<std::uint8_t> image = ImageAt(root);
  cEdFlow loaded;
  ASSERT_TRUE(LoadImage(loaded, image));
  EXPECT_EQ(CommandLevels(loaded), kMaxEventNesting + 1);
}

}  // namespace
