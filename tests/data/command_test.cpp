/*
 * Exercises cEdCmd, the event command record, through construction, Clear, copies and moves, byte
 * images and the upgrades applied when older versions are read. Most tests build a command with
 * Command(), pass it through the evtest helpers (ImageAt to save, LoadImage to read,
 * ThroughVersion to read as if stored at an older version) and compare the fields that come back.
 * Loading consults the data object reached through EventTest: its database drives validation and
 * sword times, its context the test-play flag and palette sizes. A test that changes that data
 * affects only the loads that follow inside the same test.
 */
#include "data/event/command.h"

#include <gtest/gtest.h>

#include "base/shell_state.h"
#include "data/event/flow.h"
#include "event_fixture.h"
#include "platform/os/text.h"

namespace {

using evtest::EventTest;
using evtest::ImageAt;
using evtest::LoadImage;
using evtest::ThroughVersion;

using CommandTest = EventTest;

// Family is narrowed to uint8 and kind to int8, so a negative kind such as -3 stays negative and
// reaches validation as an out-of-table value.
cEdCmd Command(int family, int kind, std::vector<std::int32_t> params = {}) {
  cEdCmd cmd;
  cmd.family = static_cast<std::uint8_t>(family);
  cmd.kind = static_cast<std::int8_t>(kind);
  cmd.params = std::move(params);
  return cmd;
}

// Every registered field as bytes, strings after arrays.
std::string FieldBytes(cEdCmd& cmd) {
  // Registering first is required: a copied command has empty tables until something registers
  // them. Each FIELD adds count * width bytes from its address; each string is followed by '|' so
  // two adjacent strings cannot run together into the same bytes.
  cmd.RegisterFields(CurrentVersion);
  std::string bytes;
  for (const FIELD& f : cmd.Fields())
    bytes.append(static_cast<const char*>(f.address), static_cast<std::size_t>(f.count) * f.width);
  for (const STRFIELD& s : cmd.StringFields()) bytes += *s.str + '|';
  return bytes;
}

// A command with every registered field set to bytes of its own.
cEdCmd EveryFieldSet() {
  cEdCmd cmd;
  // Each registered field gets bytes of its own, so a copy that skips one field produces a
  // different FieldBytes result. The long text keeps the strings beyond small in-object buffers.
  evtest::FillRegisteredFields(cmd);
  for (const STRFIELD& s : cmd.StringFields()) *s.str = "a text long enough to be kept on the heap";
  cmd.params = {4, 5, 6};
  // A move sub-record and two flows make each copy also carry an owned pointer and a nested list.
  CreateSubRecord(cmd.move);
  cmd.flows.resize(2);
  return cmd;
}

// Copies and moves write the members themselves, not through the tables:
// a field registered but left out of them shows here.
TEST_F(CommandTest, CopiesAndMovesCarryEveryRegisteredField) {
  cEdCmd original = EveryFieldSet();
  const std::string want = FieldBytes(original);
  cEdCmd copied(original);
  // Starting from a different command forces assignment to overwrite existing values rather than
  // fill defaults.
  cEdCmd assigned = Command(0, 3, {9});
  assigned = original;
  // Each move uses its own copy, so original stays intact as the reference.
  cEdCmd source = original;
  cEdCmd moved(std::move(source));
  cEdCmd source2 = original;
  cEdCmd moveAssigned = Command(0, 3, {9});
  moveAssigned = std::move(source2);
  for (cEdCmd* cmd : {&copied, &assigned, &moved, &moveAssigned}) {
    EXPECT_EQ(FieldBytes(*cmd), want);
    EXPECT_EQ(cmd->params, original.params);
    EXPECT_TRUE(cmd->move);
    EXPECT_EQ(cmd->flows.size(), 2u);
  }
  // The copy owns a new move record rather than sharing the original's.
  EXPECT_NE(copied.move.get(), original.move.get());
  // A copy builds no field tables of its own until something registers them.
  EXPECT_TRUE(cEdCmd(original).Fields().empty());
}

TEST_F(CommandTest, NewCommand) {
  cEdCmd cmd;
  EXPECT_EQ(cmd.soundOnScreen, 1);
  EXPECT_FALSE(cmd.move || cmd.shot || cmd.condList);
  EXPECT_TRUE(cmd.params.empty());
  EXPECT_TRUE(cmd.flows.empty());
  // Clear keeps the lists and releases the sub-records.
  cmd.params = {1, 2};
  cmd.flows.resize(1);
  CreateSubRecord(cmd.shot);
  cmd.soundOnScreen = 0;
  cmd.time = 5;
  // Scalars return to their construction defaults (time 0, soundOnScreen 1), while params and
  // flows keep their sizes.
  cmd.Clear();
  EXPECT_EQ(cmd.time, 0);
  EXPECT_EQ(cmd.soundOnScreen, 1);
  EXPECT_FALSE(cmd.shot);
  EXPECT_EQ(cmd.params.size(), 2u);
  EXPECT_EQ(cmd.flows.size(), 1u);
}

TEST_F(CommandTest, RoundTripWithEverySubRecord) {
  cEdCmd cmd = Command(0, 11);
  cmd.text = Sjis("たま");
  cmd.time = 30;
  cmd.timeStep = -2;
  cmd.noWait = 1;
  cmd.sound = 8;
  cmd.anime = 3;
  CreateSubRecord(cmd.move);
  cmd.move->speed = -40;
  CreateSubRecord(cmd.shot);
  cmd.shot->nSpeed = 77;
  CreateSubRecord(cmd.condList);
  cmd.condList->use = 1;
  cmd.condList->conds.resize(1);
  cmd.condList->conds[0].kind = 1;
  cmd.flows.resize(1);
  cmd.flows[0].trigger = 4;
  cmd.flows[0].cmds.push_back(Command(0, 1));

  // Re-saving the loaded command must reproduce the same bytes, so loading and saving invert each
  // other for all three sub-records and for a nested flow command.
  std::vector<std::uint8_t> image = ImageAt(cmd);
  cEdCmd loaded;
  ASSERT_TRUE(LoadImage(loaded, image));
  EXPECT_EQ(loaded.text, Sjis("たま"));
  EXPECT_EQ(loaded.timeStep, -2);
  EXPECT_EQ(loaded.sound, 8);
  EXPECT_EQ(loaded.anime, 3);
  ASSERT_TRUE(loaded.move && loaded.shot && loaded.condList);
  EXPECT_EQ(loaded.move->speed, -40);
  EXPECT_EQ(loaded.shot->nSpeed, 77);
  EXPECT_EQ(loaded.condList->conds.size(), 1u);
  ASSERT_EQ(loaded.flows.size(), 1u);
  EXPECT_EQ(loaded.flows[0].trigger, 4);
  EXPECT_EQ(loaded.flows[0].cmds.size(), 1u);
  EXPECT_EQ(ImageAt(loaded), image);
}

TEST_F(CommandTest, SavingWritesThreePresenceWordsAndTheKindsCount) {
  // Read from a version without the condition-list word, with too many parameters.
  cEdCmd old = Command(0, 19, std::vector<std::int32_t>(25, 4));
  // Kind 19 starts with 25 parameters. After the round trip through 760 the saved image holds 18
  // of them, and no sub-record is present.
  cEdCmd loaded = ThroughVersion(old, 760);
  std::vector<std::uint8_t> image = ImageAt(loaded);
  // Version, 8 fields of 12 bytes, one empty string, then the three words.
  const std::size_t words = 4 + 4 + 12 + 4 + 4;
  EXPECT_EQ(evtest::U32At(image, words), 0u);
  EXPECT_EQ(evtest::U32At(image, words + 4), 0u);
  EXPECT_EQ(evtest::U32At(image, words + 8), 0u);
  EXPECT_EQ(evtest::U32At(image, words + 12), 0u);   // no flows
  EXPECT_EQ(evtest::U32At(image, words + 16), 18u);  // the message's 18 parameters
  EXPECT_EQ(image.size(), words + 20 + 18 * 4);
}

TEST_F(CommandTest, ConditionListPresenceWord) {
  // Before 764 there is no word; the flow operation gets an unused list.
  cEdCmd flowOp = Command(0, 16, {1, 2, 3, 4});
  // At 763 kind 16 receives a list with use 0 and no conditions, even though none was stored.
  cEdCmd loaded = ThroughVersion(flowOp, 763);
  ASSERT_TRUE(loaded.condList);
  EXPECT_EQ(loaded.condList->use, 0);
  EXPECT_TRUE(loaded.condList->conds.empty());
  // Other kinds of old files get none.
  EXPECT_FALSE(ThroughVersion(Command(0, 17), 763).condList);
  // From 764 on the stored word decides: zero is absent, any nonzero present.
  EXPECT_FALSE(ThroughVersion(flowOp, 764).condList);
  std::vector<std::uint8_t> bytes = ImageAt(flowOp, 764);
  // 28 + 8 = 36, the third presence word.
  const std::size_t condWord = 4 + 4 + 12 + 4 + 4 + 8;
  ASSERT_EQ(evtest::U32At(bytes, condWord), 0u);
  // The body goes after the word, so the insertion does not shift condWord and the PutU32 that
  // follows still hits the word itself.
  bytes.insert(bytes.begin() + condWord + 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // empty cCondList body
  evtest::PutU32(bytes, condWord, 7);
  cEdCmd present;
  ASSERT_TRUE(LoadImage(present, bytes));
  ASSERT_TRUE(present.condList);
  EXPECT_TRUE(present.condList->conds.empty());
}

// The cases show the shift at 733: family 0 kinds from 24 and family 1 kinds from 9 move up by
// one, while 23 and 8 stay. At 734 nothing moves.
TEST_F(CommandTest, RenumberingOfKindsBefore734) {
  struct Case {
    std::uint32_t version;
    int family, kind, wantKind;
  } cases[] = {
      {733, 1, 9, 10},  {733, 0, 24, 25}, {733, 0, 23, 23}, {733, 1, 8, 8},  {733, 0, 38, 39},
      {734, 0, 24, 24}, {734, 1, 9, 9},   {100, 0, 30, 31}, {733, 1, 23, 24},
      // A stored 39 becomes 40, which is outside the table: validation makes it 0.
      {733, 0, 39, 0},  {733, 1, 24, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " family " << c.family << " kind " << c.kind);
    // ThroughVersion returns the command as read from an image of the given version.
    EXPECT_EQ(ThroughVersion(Command(c.family, c.kind), c.version).kind, c.wantKind);
  }
}

// Worked cases. Kind 19 at 544 grows from 10 to 18 parameters, and p[10] becomes 1 only when p[0]
// is 7. Stored 31 becomes 32 with 15 parameters: the first 11 are kept and four zeros follow.
// Arrange 37 at 725 becomes 38, with p[0] set to 11, a fifth parameter added and row 3 mapped to
// 6. At 726 with p[0] 11, row 2 becomes 5, 13 becomes 20 and 14 becomes 21; at 727, or with p[0]
// 19, the row stays.
TEST_F(CommandTest, ParameterFixUpsUseStoredKindsUntil734) {
  struct Case {
    std::uint32_t version;
    int family, kind;
    std::vector<std::int32_t> stored;
    int wantKind;
    std::vector<std::int32_t> want;
  } cases[] = {
      // The message stored by 544 with 10 parameters.
      {544, 0, 19, {7, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 19,
       {7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0, 0, 0, 1, 0, 1, 0}},
      {544, 0, 19, {3, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 19,
       {3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 1, 0, 1, 0}},
      // Stored 31 of version 544 is today's picture (32), with its own steps.
      {544, 0, 31, std::vector<std::int32_t>(14, 7), 32, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 0, 0, 0, 0}},
      // Stored 37 before 726 is the arrange command, made to target shots,
      // then the shot rows it names are renumbered.
      // Each test sees the row left by the one before: 3 passes 2, 3 and 4.
      {725, 0, 37, {5, 3, 0, 0}, 38, {11, 6, 0, 0, 0}},
      {726, 0, 37, {11, 1, 1, 0, 4}, 38, {11, 1, 1, 0, 4}},
      {726, 0, 37, {11, 2, 1, 0, 4}, 38, {11, 5, 1, 0, 4}},
      {726, 0, 37, {11, 13, 1, 0, 4}, 38, {11, 20, 1, 0, 4}},
      {726, 0, 37, {11, 14, 1, 0, 4}, 38, {11, 21, 1, 0, 4}},
      {727, 0, 37, {11, 14, 1, 0, 4}, 38, {11, 14, 1, 0, 4}},
      {726, 0, 37, {19, 14, 1, 0, 4}, 38, {19, 14, 1, 0, 4}},
      {733, 0, 37, {24, 0, 0, 0, 0}, 38, {25, 0, 0, 0, 0}},
      // The same steps for event commands as for main kind k + 15.
      {544, 1, 4, std::vector<std::int32_t>(10, 0), 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0}},
      {766, 1, 8, {2, 0, 0, 0, 0, 9, 9}, 8, {5, 0, 0, 0, 0}},
      {819, 0, 23, {1, 0, 0, 0, 0, 9, 9}, 23, {1, 0, 0, 0, 0}},
      // Kind 21: the inserts of 189 and 767 and the resets of 747.
      {188, 0, 21, std::vector<std::int32_t>(15, 5), 21, {0, 5, 5, 0, 5, 5, 5, 5, 5, 5, 5, 0, 1, 5, 5, 0}},
      {766, 0, 21, std::vector<std::int32_t>(16, 5), 21, {0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
      // The status operation's shifts.
      {167, 0, 22, {0, 0, 0, 1, 10, 0, 2, 0, 0, 0, 0, 0, 1, 10, 0, 0, 0, 0}, 22,
       {0, 0, 0, 1, 12, 0, 2, 0, 0, 0, 0, 0, 1, 12, 0, 0, 0, 0}},
      {766, 0, 22, {0, 0, 0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}, 22,
       {0, 0, 0, 5, 0, 0, 2, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0}},
      // Stored 25 before 219 is today's graphic change.
      {218, 0, 25, {3, 119, 0}, 26, {3, 119, 0}},
      {218, 0, 25, {3, 5, 0}, 26, {3, 6, 0}},
      {202, 0, 14, {1, 2, 3}, 14, {}},
      {759, 0, 16, {1, 2, 3, 4, 5}, 16, {1, 2, 3, 0}},
      {766, 0, 9, {4}, 9, {10}},
      {721, 0, 17, {2, 0, 0, 0, 0, 0, 0, 0, 0}, 17, {3, 0, 0, 0, 0, 0, 0, 0, 0}},
      {165, 0, 35, {6, 0, 0}, 36, {6, 1}},
  };
  // More cases. Event kind 8 at 766 is cut to 5 parameters and its p[0] 2 becomes 5, while main
  // kind 23 at 819 is cut the same way but keeps p[0]. Kind 22 at 167 maps 10 to 12 in both p[4]
  // and p[13]. Stored 25 at 218 becomes 26, with p[1] 5 becoming 6 while 119 is kept. Kind 14 at
  // 202 loses all its parameters. Kind 35 at 165 becomes 36 with {6, 1}.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " family " << c.family << " kind " << c.kind);
    // Both the kind and the full parameter list are compared, so a fix-up that reads the
    // renumbered kind instead of the stored one fails here.
    cEdCmd loaded = ThroughVersion(Command(c.family, c.kind, c.stored), c.version);
    EXPECT_EQ(loaded.kind, c.wantKind);
    EXPECT_EQ(loaded.params, c.want);
  }
}

TEST_F(CommandTest, SubRecordFixUps) {
  cEdCmd shot = Command(0, 11);
  CreateSubRecord(shot.shot);
  shot.shot->nGraphic = 118;
  // Graphic 118 becomes 119 at 219 only; 119 is kept, and at 220 nothing changes.
  EXPECT_EQ(ThroughVersion(shot, 219).shot->nGraphic, 119);
  shot.shot->nGraphic = 119;
  EXPECT_EQ(ThroughVersion(shot, 219).shot->nGraphic, 119);
  EXPECT_EQ(ThroughVersion(shot, 220).shot->nGraphic, 119);
  shot.shot->nGraphic = 5;
  EXPECT_EQ(ThroughVersion(shot, 220).shot->nGraphic, 5);

  cEdCmd charge = Command(0, 5);
  CreateSubRecord(charge.move);
  charge.move->angle = 30;
  charge.move->angleStep = 4;
  charge.move->mirrorAngle = 0;
  // Charge kind 5 read at 513 has angle and step zeroed and mirrorAngle set to 1. At 514 the
  // stored angle 30 is kept.
  cEdCmd loaded = ThroughVersion(charge, 513);
  EXPECT_EQ(loaded.move->angle, 0);
  EXPECT_EQ(loaded.move->angleStep, 0);
  EXPECT_EQ(loaded.move->mirrorAngle, 1);
  EXPECT_EQ(ThroughVersion(charge, 514).move->angle, 30);

  cEdCmd warp = Command(0, 20);
  CreateSubRecord(warp.move);
  for (int mode : {0, 1, 2}) {
    warp.move->specMode = static_cast<std::int8_t>(mode);
    // Warp kind 20 at 766 maps specMode 2 to 5 and keeps 0 and 1; at 767 every mode is kept.
    EXPECT_EQ(ThroughVersion(warp, 766).move->specMode, mode >= 2 ? mode + 3 : mode);
    EXPECT_EQ(ThroughVersion(warp, 767).move->specMode, mode);
  }
}

TEST_F(CommandTest, AbsentSubRecordsAreNeverCreatedOrTouched) {
  // Old files whose fix-ups touch a sub-record the command does not hold.
  for (auto [kind, version] : {std::pair{11, 219u}, {5, 513u}, {20, 766u}, {12, 829u}, {13, 829u}}) {
    SCOPED_TRACE(kind);
    cEdCmd loaded = ThroughVersion(Command(0, kind), version);
    EXPECT_FALSE(loaded.shot);
    EXPECT_FALSE(loaded.move);
    // CheckPaletteRefs must not create a shot either.
    loaded.CheckPaletteRefs();
    EXPECT_FALSE(loaded.shot);
    std::vector<std::uint8_t> image = ImageAt(loaded);
    // Offsets 28 and 32 hold the first two presence words; both stay 0.
    EXPECT_EQ(evtest::U32At(image, 4 + 4 + 12 + 4 + 4), 0u);
    EXPECT_EQ(evtest::U32At(image, 4 + 4 + 12 + 4 + 4 + 4), 0u);
  }
}

TEST_F(CommandTest, ValidationAgainstTheDatabase) {
  using evtest::kAnimes;
  using evtest::kSounds;
  struct Case {
    int family, kind;
    std::vector<std::int32_t> params;
    int sound, anime;
    int wantKind;
    std::vector<std::int32_t> want;
    int wantSound, wantAnime;
  } cases[] = {
      // Sound and animation: the list size and negative values are out of range.
      {0, 1, {}, int(kSounds), int(kAnimes) - 1, 1, {}, 0, int(kAnimes) - 1},
      {0, 1, {}, int(kSounds) - 1, -1, 1, {}, int(kSounds) - 1, 0},
      {0, 28, {-1}, 0, 0, 28, {1}, 0, 0},
      {0, 28, {int(evtest::kAnimes) - 1}, 0, 0, 28, {int(evtest::kAnimes) - 1}, 0, 0},
      {0, 27, {int(evtest::kAnimeSets)}, 0, 0, 27, {0}, 0, 0},
      {0, 26, {4, int(evtest::kBmpCharaExc)}, 0, 0, 26, {4, 1, 0}, 0, 0},
      {0, 26, {3, 500}, 0, 0, 26, {3, 500, 0}, 0, 0},
      {0, 29, {int(evtest::kEffects)}, 0, 0, 29, {1, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
      {0, 30, {int(evtest::kCharaEffects)}, 0, 0, 30, {1, 0, 0}, 0, 0},
      {0, 31, {-5}, 0, 0, 31, {1, 0, 0}, 0, 0},
      {0, 32, {int(evtest::kPictures) - 1}, 0, 0, 32, std::vector<std::int32_t>{7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
      {0, 35, {int(evtest::kSounds)}, 0, 0, 35, {1}, 0, 0},
      {0, 36, {int(evtest::kBgms)}, 0, 0, 36, {1, 0}, 0, 0},
      // Event kinds 11..21 are checked as main kinds 26..36.
      {1, 13, {-1}, 0, 0, 13, {1}, 0, 0},
      {1, 21, {int(evtest::kBgms)}, 0, 0, 21, {1, 0}, 0, 0},
      {1, 10, {5, 500}, 0, 0, 10, {5, 500}, 0, 0},
      // Kinds and families outside their tables become kind 0.
      {0, 40, {1, 2}, 0, 0, 0, {}, 0, 0},
      {0, -3, {1}, 0, 0, 0, {}, 0, 0},
      {1, 25, {1}, 0, 0, 0, {}, 0, 0},
      {2, 5, {1}, 0, 0, 0, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " kind " << c.kind);
    cEdCmd cmd = Command(c.family, c.kind, c.params);
    cmd.sound = static_cast<std::int16_t>(c.sound);
    cmd.anime = static_cast<std::int16_t>(c.anime);
    // The expected values differ from the stored ones only by validation.
    cEdCmd loaded = ThroughVersion(cmd, kDataVersion);
    EXPECT_EQ(loaded.kind, c.wantKind);
    // For kind 32 only p[0] and the length of 15 are checked.
    if (c.kind == 32) {
      EXPECT_EQ(loaded.params[0], 7);
      EXPECT_EQ(loaded.params.size(), 15u);
    } else {
      EXPECT_EQ(loaded.params, c.want);
    }
    EXPECT_EQ(loaded.sound, c.wantSound);
    EXPECT_EQ(loaded.anime, c.wantAnime);
  }
}

TEST_F(CommandTest, SwordTimeIsTheCappedSumOfItsParts) {
  // The lambda indexes swordTypes without bounds checks, so types 0 to 2 must already exist in the
  // fixture's database.
  auto parts = [&](int type, std::vector<int> durations) {
    data.database.swordTypes[static_cast<std::size_t>(type)].parts.resize(durations.size());
    for (std::size_t i = 0; i < durations.size(); ++i)
      data.database.swordTypes[static_cast<std::size_t>(type)].parts[i].duration = durations[i];
  };
  parts(0, {3});
  parts(1, {5000, 6000});
  parts(2, {9000, 900, 99, 1, -50});
  cEdCmd sword = Command(0, 12);
  CreateSubRecord(sword.shot);
  struct Case {
    int type, wantType, wantTime;
  } cases[] = {{1, 1, 9999}, {2, 2, 9949}, {0, 0, 3}, {3, 0, 3}, {-1, 0, 3}};
  for (const Case& c : cases) {
    sword.shot->nMotion = static_cast<std::int8_t>(c.type);
    cEdCmd loaded = ThroughVersion(sword, kDataVersion);
    EXPECT_EQ(loaded.shot->nMotion, c.wantType) << c.type;
    EXPECT_EQ(loaded.time, c.wantTime) << c.type;
  }
  // Without sword types the sum is skipped and the time stays.
  data.database.swordTypes.clear();
  sword.shot->nMotion = 2;
  sword.time = 44;
  cEdCmd loaded = ThroughVersion(sword, kDataVersion);
  EXPECT_EQ(loaded.shot->nMotion, 0);
  EXPECT_EQ(loaded.time, 44);
}

TEST_F(CommandTest, CopiesNeverShareSubRecords) {
  cEdCmd a = Command(0, 2);
  CreateSubRecord(a.move);
  a.move->speed = 30;
  CreateSubRecord(a.condList);
  a.condList->conds.resize(2);
  a.flows.resize(1);
  a.flows[0].cmds.push_back(Command(0, 11));
  CreateSubRecord(a.flows[0].cmds[0].shot);

  // The copy is deep down to the shot of a command inside a flow.
  cEdCmd b(a);
  ASSERT_TRUE(b.move && b.condList);
  EXPECT_NE(b.move.get(), a.move.get());
  EXPECT_NE(b.condList.get(), a.condList.get());
  EXPECT_NE(b.flows[0].cmds[0].shot.get(), a.flows[0].cmds[0].shot.get());
  b.move->speed = 99;
  b.condList->conds[1].kind = 4;
  b.flows[0].cmds[0].shot->nSpeed = 12;
  EXPECT_EQ(a.move->speed, 30);
  EXPECT_EQ(a.condList->conds[1].kind, 0);
  EXPECT_EQ(a.flows[0].cmds[0].shot->nSpeed, 0);

  // Assigning a command without a shot takes the target's shot away.
  cEdCmd c = Command(0, 11);
  CreateSubRecord(c.shot);
  // The assignment drops the target's shot because a has none, and the saved images of c and a
  // then match byte for byte.
  c = a;
  EXPECT_FALSE(c.shot);
  EXPECT_EQ(c.move->speed, 30);
  EXPECT_EQ(ImageAt(c), ImageAt(a));
}

TEST_F(CommandTest, TestPlayFlowsOfACommand) {
  cEdCmd change = Command(1, 1, {0, 0});
  change.flows.resize(3);
  for (int i = 0; i < 3; ++i) change.flows[static_cast<std::size_t>(i)].id = static_cast<std::uint8_t>(i + 1);
  // Only the second flow (id 2) is limited to test play.
  change.flows[1].testPlayOnly = 1;
  std::vector<std::uint8_t> image = ImageAt(change);

  cEdCmd normal;
  ASSERT_TRUE(LoadImage(normal, image));
  // A normal load drops that flow and keeps the other two in order, ids 1 and 3.
  ASSERT_EQ(normal.flows.size(), 2u);
  EXPECT_EQ(normal.flows[0].id, 1);
  EXPECT_EQ(normal.flows[1].id, 3);

  // The flag applies only to the loads that follow it.
  data.context.flags.testPlay = true;
  cEdCmd testPlay;
  ASSERT_TRUE(LoadImage(testPlay, image));
  EXPECT_EQ(testPlay.flows.size(), 3u);
}

TEST_F(CommandTest, PaletteReferences) {
  // Indexed as [0 common | 1 stage][list].
  PaletteSizes& sizes = data.context.paletteSizes;
  sizes.counts[0][0] = 4;  // common: blocks, characters, items
  sizes.counts[0][1] = 5;
  sizes.counts[0][2] = 6;
  sizes.counts[1][0] = 7;  // stage
  sizes.counts[1][1] = 8;
  sizes.counts[1][2] = 9;
  struct Case {
    int family, kind, palette, index, wantPalette, wantIndex;
  } cases[] = {
      // Items carried by shots and swords: 1 common, 2 stage, others none.
      {0, 11, 1, 5, 1, 5},   {0, 11, 1, 6, 0, 0},  {0, 12, 2, 9, 0, 0},  {0, 12, 2, 8, 2, 8},
      {0, 11, 2, -1, 0, 0},  {0, 11, 3, 500, 3, 500}, {0, 11, 0, 500, 0, 500},
      // Summons: 0 common, 1 stage; an index out of range becomes 1.
      {0, 13, 0, 4, 0, 1},   {0, 13, 1, 4, 1, 4},  {0, 14, 0, 5, 0, 1},  {0, 14, 1, 5, 1, 5},
      {0, 15, 1, 9, 1, 1},   {0, 15, 2, 900, 2, 900},
      // Item pick-up: the choice is p[0], the index p[1]; event kind 10 is the same.
      {0, 25, 0, 6, 0, 1},   {0, 25, 1, 6, 1, 6},  {1, 10, 1, 9, 1, 1},  {0, 25, 2, 60, 2, 60},
      {1, 11, 0, 60, 0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " palette " << c.palette << " index " << c.index);
    cEdCmd cmd = Command(c.family, c.kind);
    int palette = 0, index = 0;
    // Item pick-up and event kinds keep palette and index in p[0] and p[1]. Other kinds keep them
    // in shot fields: the give-item pair for kinds up to 12, the summon pair above.
    if (c.kind == 25 || c.family == 1) {
      cmd.params = {c.palette, c.index, 0};
      cmd.CheckPaletteRefs();
      palette = cmd.params[0];
      index = cmd.params[1];
    } else {
      CreateSubRecord(cmd.shot);
      if (c.kind <= 12) {
        cmd.shot->nGiveItemPalette = static_cast<std::int8_t>(c.palette);
        cmd.shot->nGiveItem = static_cast<std::int16_t>(c.index);
      } else {
        cmd.shot->nSummonPalette = static_cast<std::int8_t>(c.palette);
        cmd.shot->nSummonIndex = static_cast<std::int16_t>(c.index);
      }
      cmd.CheckPaletteRefs();
      palette = c.kind <= 12 ? cmd.shot->nGiveItemPalette : cmd.shot->nSummonPalette;
      index = c.kind <= 12 ? cmd.shot->nGiveItem : cmd.shot->nSummonIndex;
    }
    EXPECT_EQ(palette, c.wantPalette);
    EXPECT_EQ(index, c.wantIndex);
  }

  // The check reaches the commands of the command's own flows.
  cEdCmd change = Command(1, 1, {0, 0});
  change.flows.resize(1);
  change.flows[0].cmds.push_back(Command(0, 25, {0, 60}));
  // Kind 25 inside a flow maps index 60 to 1, so the check recurses into each flow's commands.
  change.CheckPaletteRefs();
  EXPECT_EQ(change.flows[0].cmds[0].params[1], 1);
}

}  // namespace
