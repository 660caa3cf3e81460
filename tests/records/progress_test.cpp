/*
 * Checks cProgress save data against bytes built independently, field by field, at version 829,
 * and checks that loading and saving again gives the same bytes. Reads files written at older
 * versions over preset fields to show what each version stores, upgrades or leaves untouched.
 * Checks the bounds applied while reading and in Validate. Covers stage names and record keys,
 * stage result totals, ranking kind stepping, variable restore by play mode, hero carry-over masks
 * and the new game and next round resets. All of it runs in FrontTest's temp folder with its known
 * system data and 20 x 15 map.
 */
#include "records/progress.h"

#include <gtest/gtest.h>

#include <cstring>

#include "records/records_fixture.h"
#include "platform/os/text.h"
#include "support/record_bytes.h"

namespace {

// Little-endian bytes built field by field, independently of the writer.
struct Bytes {
  std::vector<std::uint8_t> out;
  // Pushes the lowest byte first, so 0x01020304 becomes 04 03 02 01.
  Bytes& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& U16(std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
  }
  // The count is the length plus one for the terminator; an empty string writes the count 1 and no
  // bytes at all, not even the zero.
  Bytes& Str(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size() + 1));
    if (!s.empty()) {
      out.insert(out.end(), s.begin(), s.end());
      out.push_back(0);
    }
    return *this;
  }
  Bytes& Raw(const std::vector<std::uint8_t>& b) {
    out.insert(out.end(), b.begin(), b.end());
    return *this;
  }
};

// Every registered field of the table gets a value of its own (1..35).
void FillFields(cProgress& p, int base) {
  p.RegisterFields(kDataVersion);
  int i = 0;
  // The pre-increment makes the first field base + 1, so with base 0 the n-th registered field
  // holds n; every field is written as a 32-bit int.
  for (const FIELD& f : p.Fields()) *static_cast<std::int32_t*>(f.address) = base + ++i;
}

using ProgressTest = FrontTest;

TEST_F(ProgressTest, GoldenBytesAt829AndStableRoundTrip) {
  system.m_nCourseCount = 1;
  cProgress p;
  FillFields(p, 0);
  p.m_nMapX = 2;  // inside the 20 x 15 map
  p.m_nMapY = 5;
  p.m_nCoursesOpen = 1;
  p.SetStageName("data\\stg4\\forest.stg4_002", 1, 5, 2);
  p.m_strPlayerName = Sjis("あい");
  p.m_SaveTime = SYSTEMTIME{2026, 3, 4, 5, 7, 9, 30, 500};
  p.m_vecCarryFlags[3] = 1;
  p.m_vecHeroStatus[0].m_nHp = 12;
  p.RecordStageResult("data\\stg4\\forest.", "k", 1, 5, 2, 300);
  p.m_vecSwitch[999] = 1;
  p.m_vecVariable[1000] = -4;

  Bytes expect;
  // The image opens with the version and the number of registered fields.
  expect.U32(829).U32(35);
  // Fields keep their FillFields index unless the setup above overwrote them; field 15 is 15 plus
  // the 300 score, since a stage's first recorded result is added to that total.
  for (int i = 1; i <= 35; ++i) {
    std::int32_t v = i;
    if (i == 2) v = 2;
    if (i == 3) v = 5;
    if (i == 4) v = 0;  // the chosen map entry is never stored
    if (i == 6) v = 1;
    if (i == 7) v = 5;
    if (i == 8) v = 2;
    if (i == 15) v = 15 + 300;
    if (i == 20) v = 0;  // StageChain from the stage name
    if (i == 27) v = 1;
    expect.U32(static_cast<std::uint32_t>(v));
  }
  // After the value 3 come the stage name, the record key with the _c005_2 suffix built from
  // course number 5 and value 2, and the player name.
  expect.U32(3).Str("data\\stg4\\forest.").Str("data\\stg4\\forest_c005_2.").Str(Sjis("あい"));
  // The save time is eight 16-bit words in SYSTEMTIME member order.
  for (std::uint16_t w : {2026, 3, 4, 5, 7, 9, 30, 500}) expect.U16(w);
  expect.U32(25);
  // 25 carry flags, with only item 3 set as above.
  for (int i = 0; i < 25; ++i) expect.U32(i == 3 ? 1 : 0);
  cEdChara hero;
  std::vector<std::uint8_t> heroBody = qmtest::ImageOf(hero, 829);
  // The hero body comes from cEdChara's own image with its leading version word dropped, so this
  // layout is not repeated here.
  heroBody.erase(heroBody.begin(), heroBody.begin() + 4);
  // One hero status, with hp 12 as its third word, followed by the character body.
  expect.U32(1).U32(5).U32(12).U32(0).U32(0).U32(0).U32(0).U32(0).Raw(heroBody);
  // One stage result carrying the 1, 5, 2 course values, the 300 score and its two key strings.
  expect.U32(1).U32(4).U32(1).U32(5).U32(2).U32(300).U32(2).Str("data\\stg4\\forest.").Str("k");
  expect.U32(1).U32(2).U32(0).U32(0).U32(0);
  // Switch count 1000, then switch 0, written as 1 as Reset leaves it; the loop from 1 writes the
  // rest, with only 999 set.
  expect.U32(1000).U32(1);
  for (int i = 1; i < 1000; ++i) expect.U32(i == 999 ? 1 : 0);
  expect.U32(1001);
  // The variable -4 goes into the image as its two's-complement unsigned form.
  for (int i = 0; i < 1001; ++i) expect.U32(i == 1000 ? static_cast<std::uint32_t>(-4) : 0);

  const std::vector<std::uint8_t> first = qmtest::ImageOf(p, 829);
  EXPECT_EQ(first, expect.out);
  cProgress back;
  ASSERT_TRUE(qmtest::LoadImage(back, first));
  // Loading and saving again must give the same bytes, so nothing is lost or rewritten on the way
  // through.
  EXPECT_EQ(qmtest::ImageOf(back, 829), first);
  EXPECT_EQ(back.m_strRecordKey, "data\\stg4\\forest_c005_2.");
  EXPECT_EQ(back.m_vecVariable.size(), 1001u);
}

// FillFields with base 50 puts 51 or more in every field, so each expected value below shows that
// Reset really wrote it.
TEST_F(ProgressTest, ResetDefaults) {
  cProgress p;
  FillFields(p, 50);
  p.m_vecStageResult.resize(3);
  p.Reset();
  EXPECT_EQ(p.m_nCoursesOpen, 1);
  EXPECT_EQ(p.m_nSaveSlot, -1);
  EXPECT_EQ(p.m_strPlayerName, "aaa");
  EXPECT_EQ(p.m_nLivesLeft, 0);
  EXPECT_EQ(p.m_vecCarryFlags, std::vector<std::int32_t>(25, 0));
  EXPECT_EQ(p.m_vecHeroStatus.size(), 1u);
  ASSERT_EQ(p.m_vecSwitch.size(), 1000u);
  EXPECT_EQ(p.m_vecSwitch[0], 1);
  EXPECT_EQ(p.m_vecVariable.size(), 1001u);
  EXPECT_TRUE(p.m_vecStageResult.empty());
  EXPECT_TRUE(p.m_vecCourse.empty());
}

// Old files written by the old-version writer, read over a progress whose
// every field is 7: what each version stores, upgrades and leaves.
TEST_F(ProgressTest, UpgradesFromOldVersions) {
  cProgress source;
  FillFields(source, 100);
  source.m_nMapX = 1;
  source.m_nMapY = 1;
  source.m_nCoursesOpen = 2;
  source.m_bBgmLoop = 0;
  source.m_bAutoSave = 1;
  source.SetStageName("forest.stg4_001", 1, 5, 2);
  source.RecordStageResult("forest.", "forest_c005_2.", 1, 5, 2, 40);
  source.m_vecCarryFlags.assign(25, 0);
  source.m_vecCarryFlags[2] = 1;
  source.m_vecSwitch[0] = 0;
  source.m_vecVariable.assign(1001, 9);
  source.m_vecVariable.push_back(9);  // 1002 stored

  // Files before 754 held 1000 common variables: their values stay, the
  // variable added since reads 0, and the saved copy has the same count.
  static const auto ExpectOldVariablesUpgraded = [](const cProgress& p) {
    ASSERT_EQ(p.m_vecVariable.size(), 1001u);
    EXPECT_EQ(p.m_vecVariable[999], 9);
    EXPECT_EQ(p.m_vecVariable[1000], 0);
    EXPECT_EQ(p.m_vecSavedVariable, std::vector<std::int32_t>(1001, 0));
  };
  struct Case {
    std::uint32_t version;
    std::function<void(const cProgress&)> check;
  } cases[] = {
      {165, [](const cProgress& p) {
         // At 165 none of these are in the file: the target shows defaults rather than its 7s or
         // the source's values, and every carry flag reads 1.
         EXPECT_EQ(p.m_bBgmLoop, 1);
         EXPECT_EQ(p.m_bAutoSave, 0);
         EXPECT_EQ(p.m_nHpTally, 0);
         EXPECT_EQ(p.m_nSpTally, 0);
         EXPECT_EQ(p.ReturnToMap, 0);
         EXPECT_EQ(p.m_nPrevMapX, 0);
         EXPECT_EQ(p.m_nMapFacing, 0);
         EXPECT_EQ(p.m_vecCarryFlags, std::vector<std::int32_t>(25, 1));
         ExpectOldVariablesUpgraded(p);
       }},
      {168, [](const cProgress& p) {
         // 168 stores the BGM loop flag, here the source's 0, but not auto-save.
         EXPECT_EQ(p.m_bBgmLoop, 0);
         EXPECT_EQ(p.m_bAutoSave, 0);
       }},
      {181, [](const cProgress& p) {
         // Auto-save comes from the file at 181; the tallies do not yet.
         EXPECT_EQ(p.m_bAutoSave, 1);
         EXPECT_EQ(p.m_nHpTally, 0);
       }},
      {190, [](const cProgress& p) {
         // From 190 the tallies and the return flag are read; the source filled them from base
         // 100, hence 118 and 124.
         EXPECT_EQ(p.m_nHpTally, 118);
         EXPECT_EQ(p.ReturnToMap, 124);
         EXPECT_EQ(p.m_nPrevMapX, 0);
         EXPECT_EQ(p.m_nMapFacing, 0);
       }},
      {193, [](const cProgress& p) {
         // 193 adds the previous map position; the facing is still left at 0.
         EXPECT_EQ(p.m_nPrevMapX, 125);
         EXPECT_EQ(p.m_nPrevMapY, 126);
         EXPECT_EQ(p.m_nMapFacing, 0);
       }},
      {500, [](const cProgress& p) {
         // The facing is read at 500, while the carry flags still read all 1.
         EXPECT_EQ(p.m_nMapFacing, 123);
         EXPECT_EQ(p.m_vecCarryFlags, std::vector<std::int32_t>(25, 1));
       }},
      {501, [](const cProgress& p) {
         // From 501 the carry flags are the stored ones, with only item 2 set.
         std::vector<std::int32_t> flags(25, 0);
         flags[2] = 1;
         EXPECT_EQ(p.m_vecCarryFlags, flags);
         EXPECT_EQ(p.m_nNextStartX, 7);  // 678 and later only
       }},
      {700, [](const cProgress& p) {
         // At 700 the next start is read, but no record key: the course flag keeps the target's 7
         // and the read result gets the key forest. with course flag 0.
         EXPECT_EQ(p.m_nNextStartX, 133);
         EXPECT_EQ(p.m_strRecordKey, "");
         EXPECT_EQ(p.m_bCourse, 7);
         ASSERT_EQ(p.m_vecStageResult.size(), 1u);
         EXPECT_EQ(p.m_vecStageResult[0].m_strKey, "forest.");
         EXPECT_EQ(p.m_vecStageResult[0].m_bCourse, 0);
       }},
      {753, [](const cProgress& p) {
         // 753 reads the record key but still only the old 1000 variables.
         EXPECT_EQ(p.m_strRecordKey, "forest_c005_2.");
         ExpectOldVariablesUpgraded(p);
       }},
      {754, [](const cProgress& p) {
         // From 754 the stored variable list of 1002 is kept whole and the target's five saved
         // variables stay as they were.
         EXPECT_EQ(p.m_vecVariable.size(), 1002u);
         EXPECT_EQ(p.m_vecSavedVariable.size(), 5u);
         EXPECT_EQ(p.m_bCourse, 7);
       }},
      {803, [](const cProgress& p) {
         // By 803 the course flag and the result's record key are read, and the source's switch 0
         // of 0 still loads as 1.
         EXPECT_EQ(p.m_bCourse, 1);
         EXPECT_EQ(p.m_vecStageResult[0].m_strKey, "forest_c005_2.");
         EXPECT_EQ(p.m_vecSwitch[0], 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Each case saves a fresh copy of the same source.
    ASSERT_TRUE(cProgress(source).SaveFileAtVersion("old.dat", c.version));
    cProgress target;
    FillFields(target, 0);
    // Every field is then set to 7, so a 7 after loading means that version left the field alone.
    for (const FIELD& f : target.Fields()) *static_cast<std::int32_t*>(f.address) = 7;
    target.m_nMapX = target.m_nMapY = 0;
    target.m_vecSavedVariable.assign(5, 3);
    ASSERT_TRUE(target.LoadFile("old.dat"));
    // At any version a load gives 1000 switches with switch 0 on, three courses matching the
    // fixture's course count, and a map entry of 0.
    EXPECT_EQ(target.m_vecSwitch.size(), 1000u);
    EXPECT_EQ(target.m_vecSwitch[0], 1);
    EXPECT_EQ(target.m_vecCourse.size(), 3u);
    EXPECT_EQ(target.m_nMapEntryStored, 0);
    c.check(target);
  }
}

// Values a save file may hold that the game would use without a check: a
// slot index outside the 99 slots (the auto-save writes into it) and, in a
// file of 754 or later, fewer common variables than flows may read. Read
// through the challenge file, whose slot is kept as stored.
TEST_F(ProgressTest, SavedSlotAndVariableCountsAreBoundWhenRead) {
  // A slot from 0 to 98, or -1, is kept and any other becomes -1; fewer than 1001 variables are
  // padded with zeros up to 1001 and the stored values are kept, while 1002 stored at 754 stay
  // 1002.
  struct Case {
    std::uint32_t version;
    std::int32_t slot, wantSlot;
    std::size_t variables, wantVariables;
  } cases[] = {
      {829, 0, 0, 1001, 1001},        {829, 98, 98, 1001, 1001},     {829, -1, -1, 1001, 1001},
      {829, 99, -1, 1001, 1001},      {829, 150, -1, 1001, 1001},    {829, INT32_MIN, -1, 1001, 1001},
      {829, -7, -1, 1001, 1001},      {829, 3, 3, 10, 1001},         {829, 3, 3, 0, 1001},
      {754, 3, 3, 1000, 1001},        {754, 3, 3, 1002, 1002},       {753, 3, 3, 10, 1001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " slot " << c.slot << " variables "
                                    << c.variables);
    cProgress stored;
    stored.m_nSaveSlot = c.slot;
    stored.m_vecVariable.assign(c.variables, 0);
    // Variable 5 shows that stored values survive the padding.
    if (c.variables > 5) stored.m_vecVariable[5] = 55;
    ASSERT_TRUE(stored.SaveFileAtVersion("user_data\\challenge\\Challenge.dat", c.version));
    cProgress loaded;
    ASSERT_TRUE(loaded.LoadChallenge());
    EXPECT_EQ(loaded.m_nSaveSlot, c.wantSlot);
    EXPECT_EQ(loaded.m_vecVariable.size(), c.wantVariables);
    if (loaded.m_vecVariable.size() != c.wantVariables) continue;
    EXPECT_EQ(loaded.m_vecVariable[5], c.variables > 5 ? 55 : 0);
    // The padded tail reads 0.
    EXPECT_EQ(loaded.m_vecVariable.back(), 0);
  }
}

// An X equal to the width goes back to the map's start X of 3; courses are cut to the system's
// count of 3 and the open count is capped at it.
TEST_F(ProgressTest, ValidateMapAndCourses) {
  cProgress p;
  p.m_nMapX = 20;  // equal to the width
  p.m_nMapY = -2;  // negative values stay
  p.m_nCoursesOpen = 9;
  p.m_vecCourse.resize(5);
  p.Validate();
  EXPECT_EQ(p.m_nMapX, 3);
  EXPECT_EQ(p.m_nMapY, -2);
  EXPECT_EQ(p.m_vecCourse.size(), 3u);
  EXPECT_EQ(p.m_nCoursesOpen, 3);
}

TEST_F(ProgressTest, StageNamesAndCourseSuffix) {
  struct Case {
    const char* path;
    int flag, number, value;
    const char* name;
    const char* key;
    int chain;
  } cases[] = {
      {"forest-1.stg4_002", 0, 0, 0, "forest.", "forest.", 1},
      {"forest.stg4_002", 0, 0, 0, "forest.", "forest.", 0},
      {"forest.stg4_002", 1, 5, 2, "forest.", "forest_c005_2.", 0},
      {"a-12.x", 0, 0, 0, "a.", "a.", 1},
      {"a-1b-2.s", 0, 0, 0, "a.", "a.", 1},
      {"noext", 0, 0, 0, "", "", 0},
      {"data\\stg4\\w.stg4_001", 1, 1234, -3, "data\\stg4\\w.", "data\\stg4\\w_c1234_-3.", 0},
      {"w.stg4", 1, -7, 0, "w.", "w_c-007_0.", 0},
      {nullptr, 0, 0, 0, "", "", 0},
  };
  // The name runs to the last '.', cut at a '-' before a digit, the first such '-' as a-1b-2.s
  // shows; that cut sets StageChain to 1. With flag 1 the key gets _c, the number to three digits
  // with the sign first (-7 gives -007) and _value before the dot; no '.' leaves both empty.
  for (const Case& c : cases) {
    cProgress p;
    p.SetStageName(c.path, c.flag, c.number, c.value);
    EXPECT_EQ(p.m_strStageName, c.name) << (c.path ? c.path : "null");
    EXPECT_EQ(p.m_strRecordKey, c.key);
    EXPECT_EQ(p.StageChain, c.chain);
    EXPECT_EQ(p.m_nCourseVar, c.number);
  }
  std::string noDot = "plain";
  // Without a '.', the suffix goes at the very end.
  AddCourseSuffix(noDot, 1, 5, 2);
  EXPECT_EQ(noDot, "plain_c005_2");
}

TEST_F(ProgressTest, StageResultsAndTotals) {
  cProgress p;
  p.RecordStageResult("a.", "a.", 0, 0, 0, -50);  // the first result adds even a negative score
  EXPECT_EQ(p.m_nBestTotal, -50);
  p.RecordStageResult("a.", "a.", 0, 0, 0, -50);  // equal: nothing
  p.RecordStageResult("a.", "a.", 0, 0, 0, -80);  // lower: nothing
  EXPECT_EQ(p.m_nBestTotal, -50);
  p.RecordStageResult("a.", "a.", 0, 0, 0, 70);
  EXPECT_EQ(p.m_nBestTotal, 70);
  EXPECT_EQ(p.FindBestScore("a."), 70);
  EXPECT_EQ(p.FindBestScore("A."), 0);  // keys compare as bytes
  p.RecordStageResult("b.", "b.", 0, 0, 0, INT32_MAX);
  EXPECT_EQ(p.m_nBestTotal, INT32_MAX);  // clamped, not wrapped
  EXPECT_EQ(p.m_vecStageResult.size(), 2u);

  // Only the stages the map shows count.
  auto addStage = [](const char* file) {
    cWorldEventEntry entry;
    entry.kind = 0;
    entry.stageFile = file;
    WorldMap.events.emplace_back();
    WorldMap.events.back().entries.push_back(entry);
  };
  addStage("a.stg4_001");
  // Only a is on the map, so b's INT32_MAX is left out and the total is 70.
  p.SumTotal();
  EXPECT_EQ(p.m_nBestTotal, 70);
  addStage("b.stg4_001");
  // c-1 counts under the result key c., as the name drops -1; 70 plus two INT32_MAX scores stops
  // at INT32_MAX.
  addStage("c-1.stg4_001");
  p.RecordStageResult("c.", "c.", 0, 0, 0, INT32_MAX);
  p.SumTotal();
  EXPECT_EQ(p.m_nBestTotal, INT32_MAX);
}

TEST_F(ProgressTest, StepRankingKind) {
  system.m_vecRankingRule[1].kinds = {0, 0, 0, 0, 0};
  cProgress p;
  p.m_nRankingKind = 7;
  // kinds marks which of the five ranking kinds rule 1 enables; a step moves to the next enabled
  // kind and wraps around, and 0 steps moves to the first enabled kind at or after the current
  // one.
  p.StepRankingKind(1, 1);
  EXPECT_EQ(p.m_nRankingKind, 7);  // nothing enabled: unchanged, even out of range
  system.m_vecRankingRule[1].kinds = {0, 0, 0, 1, 0};
  for (int steps : {-3, -1, 0, 1, 2, 1000, INT32_MIN, INT32_MAX}) {
    p.m_nRankingKind = 0;
    p.StepRankingKind(1, steps);
    EXPECT_EQ(p.m_nRankingKind, 3) << steps;
  }
  system.m_vecRankingRule[1].kinds = {1, 0, 1, 0, 1};
  struct Case {
    int from, steps, to;
  } cases[] = {{0, 1, 2}, {2, 1, 4}, {4, 1, 0}, {0, -1, 4}, {0, 2, 4}, {1, 0, 2}, {3, 0, 4}, {0, 4, 2}};
  for (const Case& c : cases) {
    p.m_nRankingKind = c.from;
    p.StepRankingKind(1, c.steps);
    EXPECT_EQ(p.m_nRankingKind, c.to) << c.from << " " << c.steps;
  }
}

// Variables come back only when the mode's reset flag is set, or for any mode while StartupStage
// is on; RestoreVariables returns the saved stage score and leaves lives alone when given 0.
TEST_F(ProgressTest, RestoreVariablesByMode) {
  system.m_bStoryResetVars = 1;
  system.m_bChallengeResetVars = 0;
  system.m_bFreeResetVars = 0;
  system.m_bFileResetVars = 1;
  struct Case {
    int mode;
    bool startup;
    bool restored;
  } cases[] = {{0, false, true}, {1, false, false}, {2, false, false}, {3, false, true},
               {2, true, true},  {1, true, true}};
  for (const Case& c : cases) {
    Game.m_nPlayMode = c.mode;
    StartupStage = c.startup ? 1 : 0;
    cProgress p;
    p.m_vecVariable[5] = 1;
    p.m_nLivesLeft = 3;
    p.m_nStageScore = 100;
    p.SaveVariables();
    p.m_vecVariable[5] = 2;
    p.m_nLivesLeft = 1;
    p.m_nStageScore = 400;
    EXPECT_EQ(p.RestoreVariables(0), 100);
    EXPECT_EQ(p.m_vecVariable[5], c.restored ? 1 : 2) << c.mode << c.startup;
    EXPECT_EQ(p.m_nLivesLeft, 1);
  }
  cProgress p;
  p.m_nLivesLeft = 3;
  p.SaveVariables();
  p.m_vecVariable.resize(10);
  p.m_nLivesLeft = 0;
  // With 1, lives come back too and the variable list regains its 1001 entries.
  p.RestoreVariables(1);
  EXPECT_EQ(p.m_vecVariable.size(), 1001u);
  EXPECT_EQ(p.m_nLivesLeft, 3);
}

// A carried item returns only when its m_vecCarryOver flag is set, and the items marked in
// m_vecCarryReset are forgotten by ClearStoredFlags.
TEST_F(ProgressTest, CarryOverMasks) {
  system.m_vecCarryOver.assign(25, 0);
  system.m_vecCarryReset.assign(25, 0);
  for (int item : {0, 4, 11, 13, 21, 22, 23}) system.m_vecCarryOver[static_cast<size_t>(item)] = 1;
  system.m_vecCarryReset[13] = 1;

  cProgress p;
  cEdChara running;
  running.graphic = 0;
  running.sheet = 4;
  running.maxHp = 55;
  running.maxSp = 66;  // item 14 not stored
  running.flows.resize(3);
  p.StoreHeroStatus(0, running, 9, 8, 5, 6, 7, 1200, 4, 3);
  EXPECT_EQ(p.m_bHeroStored, 1);
  EXPECT_EQ(p.m_vecCarryFlags[13], 1);
  EXPECT_EQ(p.m_vecCarryFlags[14], 0);

  cEdChara fresh;
  StageCarryValues stage;
  p.m_nLivesLeft = 0;
  p.RestoreHeroStatus(0, fresh, stage);
  EXPECT_EQ(fresh.graphic, 1);  // a stored sheet 0 becomes 1
  EXPECT_EQ(fresh.sheet, 4);
  EXPECT_EQ(fresh.appearEffect, 5);
  EXPECT_EQ(fresh.appearValueA, 6);
  EXPECT_EQ(fresh.maxHp, 55);
  // maxSp is not a carried item, so it keeps the fresh value 0.
  EXPECT_EQ(fresh.maxSp, 0);
  EXPECT_EQ(fresh.flows.size(), 3u);
  EXPECT_TRUE(stage.timeLimitSet);
  EXPECT_EQ(stage.timeLimit, 1200);
  EXPECT_FALSE(stage.musicSet);
  EXPECT_EQ(p.m_nLivesLeft, 4);

  int hp = -1, sp = -1;
  p.RestoreExtraStatus(0, &hp, &sp);  // items 11 and 12 only come back here
  EXPECT_EQ(hp, 9);
  EXPECT_EQ(sp, -1);

  p.ClearStoredFlags();  // a lost life forgets item 13
  cEdChara again;
  p.RestoreHeroStatus(0, again, stage);
  // With item 13 forgotten, maxHp stays at the fresh 10, while the sheet still comes back.
  EXPECT_EQ(again.maxHp, 10);
  EXPECT_EQ(again.sheet, 4);

  cProgress notStored;
  cEdChara untouched;
  untouched.maxHp = 77;
  notStored.m_vecCarryFlags.assign(25, 1);
  // With no hero stored, even a full set of carry flags changes nothing.
  notStored.RestoreHeroStatus(0, untouched, stage);
  EXPECT_EQ(untouched.maxHp, 77);
}

TEST_F(ProgressTest, NextRoundAndNewGame) {
  system.m_vecLives[0] = 3;
  system.m_vecInfiniteLives[0] = 0;
  // A new game puts the map at the start 3, 4 and takes one life from the start count, so 3 lives
  // leave 2; infinite lives set both counts to kUnlimitedLives.
  ResetProgressForNewGame();
  EXPECT_EQ(Progress.m_nMapX, 3);
  EXPECT_EQ(Progress.m_nMapY, 4);
  EXPECT_EQ(Progress.m_nLivesAtStart, 3);
  EXPECT_EQ(Progress.m_nLivesLeft, 2);
  system.m_vecInfiniteLives[0] = 1;
  ResetProgressForNewGame();
  EXPECT_EQ(Progress.m_nLivesAtStart, kUnlimitedLives);
  EXPECT_EQ(Progress.m_nLivesLeft, kUnlimitedLives);

  cProgress p;
  p.m_vecSwitch.assign(1000, 1);
  p.m_nMapX = 9;
  p.m_nMapRestarts = INT32_MAX;
  // The next round turns switch 0 on and the rest off, returns to the map start, and the restart
  // count does not wrap at INT32_MAX.
  p.StartNextRound();
  EXPECT_EQ(p.m_nMapRestarts, INT32_MAX);
  EXPECT_EQ(p.m_vecSwitch[0], 1);
  EXPECT_EQ(p.m_vecSwitch[1], 0);
  EXPECT_EQ(p.m_nMapX, 3);
}

}  // namespace
