#include "data/event/condition.h"

#include <gtest/gtest.h>

#include "data/event/cond_list.h"
#include "event_fixture.h"

namespace {

using evtest::ImageAt;
using evtest::LoadImage;
using evtest::ThroughVersion;

// A character-variable test with fields in every part of the layout.
cEdCond VariableCondition() {
  cEdCond c;
  c.kind = 3;
  c.value = 42;
  c.varIndex = 9;
  c.op = 2;
  c.percent = 1;
  c.shape = 4;
  return c;
}

TEST(Condition, UpgradesOfOlderFiles) {
  struct Case {
    std::uint32_t version;
    int kind, subject, item, compared, valueSource, sourceSubject, sourceStatus, op;  // stored
    int wantKind, wantSubject, wantItem, wantCompared, wantValueSource, wantSourceSubject, wantSourceStatus, wantOp;
  } cases[] = {
      // A distance test stored by 150 as kind 5: moved to 7, subject, display and flags reset.
      {150, 5, 3, 0, 2, 0, 0, 0, 0, /**/ 7, 0, 0, 0, 1, 1, 0, 0},
      // The system subject 2 of older files becomes 5; a target slot stays.
      {700, 4, 2, 0, 0, 2, 2, 0, 0, /**/ 4, 5, 0, 0, 2, 5, 0, 0},
      {700, 4, 1, 0, 0, 0, 1, 0, 0, /**/ 4, 1, 0, 0, 0, 1, 0, 0},
      {767, 5, 2, 0, 0, 0, 0, 0, 0, /**/ 5, 2, 0, 0, 0, 0, 0, 0},
      // Status 10 of version 150: 11 at the 168 step, 12 at the 203 step.
      {150, 4, 0, 10, 0, 0, 0, 0, 0, /**/ 4, 0, 12, 0, 0, 0, 0, 0},
      // The value source's status shifts the same way; subject 2 (the system) keeps its index.
      {200, 4, 2, 7, 0, 2, 0, 7, 0, /**/ 4, 5, 7, 0, 2, 0, 8, 0},
      // "Below 160" moves kinds; "160 or older" inverts the sense of state 2.
      {159, 5, 0, 0, 0, 0, 0, 0, 0, /**/ 7, 0, 0, 0, 1, 1, 0, 0},
      {160, 5, 0, 0, 0, 0, 0, 0, 0, /**/ 5, 0, 0, 0, 0, 0, 0, 0},
      {160, 6, 0, 2, 0, 0, 0, 0, 0, /**/ 6, 0, 2, 0, 0, 0, 0, 1},
      {161, 6, 0, 2, 0, 0, 0, 0, 1, /**/ 6, 0, 2, 0, 0, 0, 0, 1},
      {160, 6, 0, 3, 0, 0, 0, 0, 0, /**/ 6, 0, 3, 0, 0, 0, 0, 0},
      // Property numbers of the second status test from 6 on moved up at 210.
      {209, 5, 0, 6, 0, 0, 0, 0, 0, /**/ 5, 0, 7, 0, 0, 0, 0, 0},
      {210, 5, 0, 6, 0, 0, 0, 0, 0, /**/ 5, 0, 6, 0, 0, 0, 0, 0},
      // The distance display is reset below 745 and kept from it on.
      {744, 7, 1, 0, 2, 0, 0, 0, 0, /**/ 7, 1, 0, 0, 1, 1, 0, 0},
      {745, 7, 1, 0, 2, 0, 0, 0, 0, /**/ 7, 1, 0, 2, 1, 1, 0, 0},
      {829, 7, 1, 0, 2, 0, 0, 0, 0, /**/ 7, 1, 0, 2, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " kind " << c.kind);
    cEdCond stored;
    stored.kind = static_cast<std::int8_t>(c.kind);
    stored.subject = static_cast<std::int8_t>(c.subject);
    stored.item = static_cast<std::int8_t>(c.item);
    stored.compared = static_cast<std::int8_t>(c.compared);
    stored.valueSource = static_cast<std::int8_t>(c.valueSource);
    stored.sourceSubject = static_cast<std::int8_t>(c.sourceSubject);
    stored.sourceStatus = static_cast<std::int8_t>(c.sourceStatus);
    stored.op = static_cast<std::int8_t>(c.op);
    cEdCond loaded = ThroughVersion(stored, c.version);
    EXPECT_EQ(loaded.kind, c.wantKind);
    EXPECT_EQ(loaded.subject, c.wantSubject);
    EXPECT_EQ(loaded.item, c.wantItem);
    EXPECT_EQ(loaded.compared, c.wantCompared);
    EXPECT_EQ(loaded.valueSource, c.wantValueSource);
    EXPECT_EQ(loaded.sourceSubject, c.wantSourceSubject);
    EXPECT_EQ(loaded.sourceStatus, c.wantSourceStatus);
    EXPECT_EQ(loaded.op, c.wantOp);
  }
}

TEST(Condition, GoldenLayouts) {
  cEdCond c = VariableCondition();
  // 17 fields of 28 bytes at the current version.
  std::vector<std::uint8_t> now = ImageAt(c);
  ASSERT_EQ(now.size(), 4u + 4 + 28 + 4);
  EXPECT_EQ(evtest::U32At(now, 4), 17u);
  // Below 110: kind, value, two discarded 16-bit values, operator, percentage, shape.
  std::vector<std::uint8_t> old = ImageAt(c, 100);
  ASSERT_EQ(old.size(), 4u + 4 + 12 + 4);
  EXPECT_EQ(evtest::U32At(old, 4), 7u);
  // Below 43 without the percentage.
  EXPECT_EQ(evtest::U32At(ImageAt(c, 42), 4), 6u);
}

TEST(Condition, OldFilesDiscardTwoValuesAndKeepTheRest) {
  cEdCond c = VariableCondition();
  cEdCond loaded = ThroughVersion(c, 100);
  EXPECT_EQ(loaded.kind, 3);
  EXPECT_EQ(loaded.value, 42);
  EXPECT_EQ(loaded.varIndex, 0);
  EXPECT_EQ(loaded.op, 2);
  EXPECT_EQ(loaded.percent, 1);
  EXPECT_EQ(loaded.shape, 4);
  EXPECT_EQ(ThroughVersion(c, 42).percent, 0);
}

TEST(KeyCondition, NewAndStoredKeyCounts) {
  cEdKeyCond fresh;
  EXPECT_EQ(fresh.keys, std::vector<std::uint8_t>(19, 0));
  EXPECT_EQ(fresh.rule, 0);
  EXPECT_EQ(fresh.minFrames, 0);
  EXPECT_EQ(fresh.maxFrames, 0);
  EXPECT_EQ(ImageAt(fresh).size(), 4u + 4 + 7 + 4 + 4 + 19);

  cEdKeyCond wide;
  wide.keys.assign(21, 2);
  wide.rule = 2;
  wide.minFrames = -3;
  wide.maxFrames = 30;
  std::vector<std::uint8_t> bytes = ImageAt(wide);
  cEdKeyCond loaded;
  ASSERT_TRUE(LoadImage(loaded, bytes));
  EXPECT_EQ(loaded.keys, std::vector<std::uint8_t>(21, 2));
  EXPECT_EQ(loaded.rule, 2);
  EXPECT_EQ(loaded.minFrames, -3);
  EXPECT_EQ(loaded.maxFrames, 30);
  EXPECT_EQ(ImageAt(loaded), bytes);
}

TEST(ConditionList, ConditionsAreStoredFromVersion766) {
  cCondList list;
  list.use = 1;
  list.rule = 1;
  list.conds.resize(2);
  list.conds[1].kind = 2;
  EXPECT_TRUE(ThroughVersion(list, 765).conds.empty());
  cCondList loaded = ThroughVersion(list, 766);
  ASSERT_EQ(loaded.conds.size(), 2u);
  EXPECT_EQ(loaded.conds[1].kind, 2);
  EXPECT_EQ(loaded.use, 1);
  EXPECT_EQ(loaded.rule, 1);
}

TEST(ConditionList, DamagedBytesFailCleanly) {
  cCondList list;
  list.conds.resize(3);
  std::vector<std::uint8_t> bytes = ImageAt(list);
  for (std::size_t cut = 4; cut < bytes.size(); ++cut) {
    std::vector<std::uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    cCondList loaded;
    EXPECT_FALSE(LoadImage(loaded, shorter)) << cut;
  }
  // A count no file could hold.
  evtest::PutU32(bytes, 4 + 4 + 2 + 4, 0x40000000);
  cCondList loaded;
  EXPECT_FALSE(LoadImage(loaded, bytes));
}

}  // namespace
