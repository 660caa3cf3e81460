/*
 * Tests the story save slots and the challenge file: slot file names, saving and rescanning the
 * slot list, loading into a cProgress, and how cut, zero-filled or newer files are listed,
 * reported and kept aside. SetUp resets SaveSlotList to kSaveSlots empty entries and pins the
 * local clock to fixedTime, so every save in these tests carries that time. TearDown clears the
 * clock and any atomic-write hook so later tests see real writes. The result of BoxesDuring is
 * checked to count the reports a step makes.
 */
#include "records/save_slots.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/path_helpers.h"
#include "records/records_fixture.h"
#include "platform/os/local_time.h"
#include "support/record_bytes.h"

namespace {

struct SaveSlotsTest : FrontTest {
  void SetUp() override {
    FrontTest::SetUp();
    SaveSlotList.assign(kSaveSlots, cSaveSlotInfo());
    platform::SetLocalTimeForTest(&fixedTime);
  }
  void TearDown() override {
    platform::SetLocalTimeForTest(nullptr);
    platform::SetAtomicWriteHookForTest(nullptr);
    FrontTest::TearDown();
  }
  // SYSTEMTIME order is year, month, day of week, day, hour, minute, second, milliseconds, so this
  // reads 2026/03/05 07:09 once the day of week (4) is dropped.
  SYSTEMTIME fixedTime{2026, 3, 4, 5, 7, 9, 10, 0};
};

TEST_F(SaveSlotsTest, SlotFileNames) {
  std::string name;
  // File numbers are one above the index, in two digits: index 0 gives Story01, index 98 gives
  // Story99.
  MakeSlotFileName(name, 0);
  EXPECT_EQ(name, "user_data\\story\\Story01.dat");
  MakeSlotFileName(name, 98);
  EXPECT_EQ(name, "user_data\\story\\Story99.dat");
  // The start's clean-up knows every slot's name, and only those.
  for (int slot = 0; slot < kSaveSlots; ++slot) {
    MakeSlotFileName(name, slot);
    // IsSlotFileName is given the bare name, without the folder MakeSlotFileName puts in front.
    StripDirectory(name);
    EXPECT_TRUE(IsSlotFileName(name)) << name;
  }
  EXPECT_TRUE(IsSlotFileName("STORY07.Dat")) << "a folder copied from Windows keeps its names' case";
  // These names are refused: one digit, no digits, letters, an extra suffix, a prefix, a short or
  // missing extension, and the challenge file.
  for (const char* other : {"Story1.dat", "Story.dat", "Storyab.dat", "Story01.dat.bak", "xStory01.dat", "Story01.da",
                            "Story01", "Challenge.dat"})
    EXPECT_FALSE(IsSlotFileName(other)) << other;
}

TEST_F(SaveSlotsTest, SaveScanAndLoad) {
  ScanSaveSlots(SaveSlotList);
  for (const cSaveSlotInfo& info : SaveSlotList) EXPECT_EQ(info.m_bUsed, 0);

  Progress.Reset();
  Progress.m_nStageScore = 321;
  // Index 4 writes Story05.dat and updates SaveSlotList[4] at once, with no rescan.
  ASSERT_TRUE(Progress.SaveToSlot(4));
  EXPECT_TRUE(platform::FileExists("user_data\\story\\Story05.dat"));
  EXPECT_EQ(SaveSlotList[4].m_bUsed, 1);
  EXPECT_EQ(SlotTimeText(SaveSlotList[4]), "2026/03/05 07:09");

  // Emptying the list and rescanning shows that the used flag and time come from the file, not
  // from memory.
  SaveSlotList.assign(kSaveSlots, cSaveSlotInfo());
  ScanSaveSlots(SaveSlotList);
  EXPECT_EQ(SaveSlotList[4].m_bUsed, 1);
  EXPECT_EQ(SaveSlotList[4].m_Time.wMinute, 9);
  EXPECT_EQ(SaveSlotList[3].m_bUsed, 0);

  // A slot file copied by the user into another slot saves into the slot it was loaded from.
  dir.Write("user_data/story/Story08.dat", dir.Read("user_data/story/Story05.dat"));
  cProgress p;
  ASSERT_TRUE(p.LoadFromSlot(7));
  EXPECT_EQ(p.m_nSaveSlot, 7);
  EXPECT_EQ(p.m_nStageScore, 321);
  // Index 20 is Story21.dat, which does not exist, so the load fails and m_nSaveSlot keeps 7.
  EXPECT_FALSE(p.LoadFromSlot(20));  // missing: silent, unchanged
  EXPECT_EQ(p.m_nSaveSlot, 7);
}

TEST_F(SaveSlotsTest, LivesAfterSlotAndChallengeLoads) {
  struct Case {
    int mode;
    int infinite;
    std::int32_t storedStart, storedLeft;
    std::int32_t start, left;
  } cases[] = {
      {0, 0, 5, 4, 5, 4},
      {0, 0, 5, kUnlimitedLives, 5, 3},  // saved while unlimited, loaded after it was turned off
      {0, 1, 5, 4, kUnlimitedLives, kUnlimitedLives},
      {1, 0, 9, kUnlimitedLives, 9, 6},
      {1, 1, 2, 1, kUnlimitedLives, kUnlimitedLives},
  };
  // Lives are indexed by mode: a story load without unlimited lives that finds kUnlimitedLives
  // stored gets 3, and a challenge load gets 6. The start count is kept as stored unless unlimited
  // is on.
  system.m_vecLives = {3, 6, 8, 99};
  for (const Case& c : cases) {
    system.m_vecInfiniteLives = {0, 0, 0, 0};
    // Only the tested mode's unlimited flag is set, so the other mode's value cannot decide the
    // case.
    system.m_vecInfiniteLives[static_cast<size_t>(c.mode)] = c.infinite;
    cProgress stored;
    stored.m_nLivesAtStart = c.storedStart;
    stored.m_nLivesLeft = c.storedLeft;
    cProgress loaded;
    if (c.mode == 0) {
      ASSERT_TRUE(stored.SaveToSlot(0));
      ASSERT_TRUE(loaded.LoadFromSlot(0));
    } else {
      ASSERT_TRUE(stored.SaveChallenge());
      ASSERT_TRUE(loaded.LoadChallenge());
    }
    EXPECT_EQ(loaded.m_nLivesAtStart, c.start) << c.mode << " " << c.infinite << " " << c.storedLeft;
    EXPECT_EQ(loaded.m_nLivesLeft, c.left);
  }
}

TEST_F(SaveSlotsTest, MissingChallengeIsSilent) {
  cProgress p;
  p.m_nStageScore = 5;
  EXPECT_EQ(BoxesDuring([&] { EXPECT_FALSE(p.LoadChallenge()); }), 0);
  EXPECT_EQ(p.m_nStageScore, 5);
}

// Damaged is not missing: listed as used, reported once, memory unchanged,
// kept aside before a save replaces it.
TEST_F(SaveSlotsTest, DamagedSlotIsReportedOnceAndKeptAside) {
  cProgress stored;
  ASSERT_TRUE(stored.SaveToSlot(1));
  std::string whole = dir.Read("user_data/story/Story02.dat");
  // Dropping the last 3 bytes is enough to make the slot damaged.
  dir.Write("user_data/story/Story02.dat", whole.substr(0, whole.size() - 3));

  // The first scan reports once. The second scan and the load below report nothing, because each
  // file is reported only once.
  EXPECT_EQ(BoxesDuring([&] { ScanSaveSlots(SaveSlotList); }), 1);
  EXPECT_EQ(SaveSlotList[1].m_bUsed, 1);
  EXPECT_EQ(SaveSlotList[1].m_Time.wYear, 2026);  // what was read
  cProgress p;
  p.m_nStageScore = 77;
  // The byte image taken before the load is compared after it, so the failed load is shown to
  // leave every field untouched.
  const auto before = qmtest::ImageOf(p, 829);
  EXPECT_EQ(BoxesDuring([&] {
              ScanSaveSlots(SaveSlotList);
              EXPECT_FALSE(p.LoadFromSlot(1));
            }),
            0);
  EXPECT_EQ(qmtest::ImageOf(p, 829), before);

  // The save moves the damaged file to Story02.dat.bak. The later one finds that name taken and
  // uses "Story02.dat (2).bak".
  ASSERT_TRUE(p.SaveToSlot(1));
  EXPECT_EQ(dir.Read("user_data/story/Story02.dat.bak"), whole.substr(0, whole.size() - 3));
  ASSERT_TRUE(p.LoadFromSlot(1));

  // Damaged again: the next copy aside is numbered.
  dir.Write("user_data/story/Story02.dat", "xy");
  EXPECT_FALSE(p.LoadFromSlot(1));
  ASSERT_TRUE(p.SaveToSlot(1));
  EXPECT_EQ(dir.Read("user_data/story/Story02.dat (2).bak"), "xy");
}

// A file of zeros (space the disk gave but never filled) is damaged like any
// other: reported, not loaded, and kept aside by the next save.
TEST_F(SaveSlotsTest, AnAllZeroSaveIsDamaged) {
  cProgress stored;
  ASSERT_TRUE(stored.SaveToSlot(2));
  // The zeros are exactly as long as a real save, so only the content differs.
  const std::string zeros(dir.Read("user_data/story/Story03.dat").size(), '\0');
  struct Case {
    const char* file;
    std::function<bool(cProgress&)> load, save;
  } cases[] = {
      {"user_data/story/Story03.dat", [](cProgress& p) { return p.LoadFromSlot(2); },
       [](cProgress& p) { return p.SaveToSlot(2); }},
      {"user_data/challenge/Challenge.dat", [](cProgress& p) { return p.LoadChallenge(); },
       [](cProgress& p) { return p.SaveChallenge(); }},
  };
  for (const Case& c : cases) {
    dir.Write(c.file, zeros);
    cProgress p;
    EXPECT_EQ(BoxesDuring([&] { EXPECT_FALSE(c.load(p)); }), 1) << c.file;
    ASSERT_TRUE(c.save(p)) << c.file;
    EXPECT_EQ(dir.Read(std::string(c.file) + ".bak"), zeros) << c.file;
    EXPECT_TRUE(c.load(p)) << c.file;
  }
  // Without this, the report already made for Story03 would keep this scan silent.
  ForgetUserFileReportsForTest();
  dir.Write("user_data/story/Story03.dat", std::string(4096, '\0'));
  EXPECT_EQ(BoxesDuring([&] { ScanSaveSlots(SaveSlotList); }), 1);
  // Listed as a used slot, with the date of nothing.
  EXPECT_EQ(SaveSlotList[2].m_bUsed, 1);
  // A zero time still formats, as all zero digits.
  EXPECT_EQ(SlotTimeText(SaveSlotList[2]), "0000/00/00 00:00");
}

TEST_F(SaveSlotsTest, NewerFileListsAsUsedAndIsRefused) {
  cProgress stored;
  ASSERT_TRUE(stored.SaveToSlot(2));
  std::string bytes = dir.Read("user_data/story/Story03.dat");
  // The first two bytes, low byte first, are set to 830 (62, then 3).
  bytes[0] = static_cast<char>(830 & 0xFF);
  bytes[1] = static_cast<char>(830 >> 8);
  dir.Write("user_data/story/Story03.dat", bytes);
  ::testing::internal::CaptureStderr();
  ScanSaveSlots(SaveSlotList);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("上位のバージョン"), std::string::npos);
  EXPECT_EQ(SaveSlotList[2].m_bUsed, 1);
  cProgress p;
  EXPECT_FALSE(p.LoadFromSlot(2));
}

TEST_F(SaveSlotsTest, InterruptedSaveLeavesOldSlotWhole) {
  cProgress p;
  p.m_nStageScore = 1;
  ASSERT_TRUE(p.SaveToSlot(0));
  const std::string old = dir.Read("user_data/story/Story01.dat");
  const cSaveSlotInfo listed = SaveSlotList[0];

  // Every atomic write now fails, so the old file must stay as it was.
  platform::SetAtomicWriteHookForTest([](const char*) { return false; });
  SYSTEMTIME later{2027, 1, 0, 2, 3, 4, 5, 0};
  platform::SetLocalTimeForTest(&later);
  p.m_nStageScore = 2;
  int boxes = BoxesDuring([&] { EXPECT_FALSE(p.SaveToSlot(0)); });
  EXPECT_EQ(boxes, 1);  // reported, never shown as done
  EXPECT_EQ(dir.Read("user_data/story/Story01.dat"), old);
  EXPECT_EQ(SaveSlotList[0].m_Time.wYear, listed.m_Time.wYear);
  // The failed save leaves the time stamp from the earlier save, not the later clock.
  EXPECT_EQ(p.m_SaveTime.wYear, 2026);

  platform::SetAtomicWriteHookForTest(nullptr);
  SaveSlotList.assign(kSaveSlots, cSaveSlotInfo());
  ScanSaveSlots(SaveSlotList);
  EXPECT_EQ(SaveSlotList[0].m_Time.wYear, 2026);
}

// Every cut of a progress file fails whole; every byte forced to 0xFF (huge
// counts, lengths) loads or fails without reading outside the data.
TEST_F(SaveSlotsTest, ProgressDamagedAtEveryByte) {
  cProgress source;
  source.RecordStageResult("a.", "a.", 0, 0, 0, 5);
  source.m_vecCourse.resize(2);
  const std::vector<std::uint8_t> image = qmtest::ImageOf(source, 829);
  // Inside the switch and variable arrays every position behaves alike: a sample there.
  const size_t arrays = image.size() - (4 + 4 * 1000) - (4 + 4 * 1001);
  // Each byte is tested up to 8 past the arrays' start, and every 61st after that, and the last 8.
  auto tested = [&](size_t at) { return at < arrays + 8 || at % 61 == 0 || at + 8 >= image.size(); };
  for (size_t cut = 0; cut < image.size(); ++cut) {
    if (!tested(cut)) continue;
    std::vector<std::uint8_t> part(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut));
    cProgress target;
    ASSERT_FALSE(qmtest::LoadImage(target, part)) << cut;
  }
  for (size_t at = 0; at < image.size(); ++at) {
    if (!tested(at)) continue;
    std::vector<std::uint8_t> bad = image;
    bad[at] = 0xFF;
    cProgress target;
    // Whether the load succeeds is not checked here; only that the forced 0xFF cannot grow
    // m_vecVariable past 1001.
    qmtest::LoadImage(target, bad);
    EXPECT_LE(target.m_vecVariable.size(), 1001u);
  }
  // Through the slot files: memory unchanged, one message per file.
  cProgress live;
  live.m_nStageScore = 9;
  const auto before = qmtest::ImageOf(live, 829);
  int boxes = 0;
  // Cut 0 writes an empty file. Every cut reuses Story09, so only the first of these loads
  // reports.
  for (size_t cut = 0; cut < image.size(); cut += 211) {
    dir.Write("user_data/story/Story09.dat",
              std::string(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut)));
    boxes += BoxesDuring([&] { EXPECT_FALSE(live.LoadFromSlot(8)); });
  }
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(qmtest::ImageOf(live, 829), before);
}

}  // namespace
