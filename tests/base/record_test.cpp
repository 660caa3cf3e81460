/*
 * Tests cRecord's binary format. Subclasses list their fields in RegisterFields for a given
 * version, and saving and loading walk those tables. The layout these bytes show is a 32-bit
 * version header, a count of numeric fields and their bytes, a count of strings with each one's
 * 32-bit length and bytes, then any data a subclass adds after calling the base Load or Save.
 * VersionedRecord gates fields and a child list on the file version and marks old files as
 * upgraded. The tests cover exact bytes, file checks, damaged input, loads that change nothing on
 * failure, and copies that point their tables at themselves.
 */
#include "base/record.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <list>

#include "platform/os/files.h"
#include "platform/os/text.h"
#include "support/record_bytes.h"
#include "support/temp_dir.h"

namespace {

using qmtest::Le32;

// Joins byte images built with Le32 and literal bytes into one test file.
void Append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

// One array of three 32-bit ints and two strings, one left empty, used to pin the exact bytes.
struct GoldenRecord : cRecord {
  std::int32_t ints[3] = {};
  std::string empty, abc;
  void RegisterFields(std::uint32_t) override {
    ClearFieldTables();
    AddField4(ints, 3);
    AddStringField(&empty);
    AddStringField(&abc);
  }
};

// A nested element of the versioned record's own list.
struct Child : cRecord {
  std::int16_t value = 7;
  std::string label;
  void RegisterFields(std::uint32_t) override {
    ClearFieldTables();
    AddField2(&value);
    AddStringField(&label);
  }
};

// Members gated by version, own data (a list) gated above 700, and an upgrade.
struct VersionedRecord : cRecord {
  std::int32_t base = 0;
  std::int8_t bytes[4] = {};
  std::int16_t since500 = -1;  // registered above 500
  std::int64_t big = 0;
  std::string name;
  std::string note = "default";  // registered at 600 and above
  std::list<Child> children;     // own data, above 700
  bool upgraded = false;

  VersionedRecord() = default;
  // since500 is added only above 500 and note from 600 on, so a file saved at 500 holds three
  // numeric fields and one string.
  void RegisterFields(std::uint32_t version) override {
    ClearFieldTables();
    AddField4(&base);
    AddField1(bytes, 4);
    if (version > 500) AddField2(&since500);
    AddField8(&big);
    AddStringField(&name);
    if (version >= 600) AddStringField(&note);
  }
  // The base fields come first, then the child list, but only in files above 700; a file below 600
  // sets upgraded.
  bool Load(cRecordFile& file) override {
    if (!cRecord::Load(file)) return false;
    if (file.Version() > 700 && !LoadRecordList(file, children)) return false;
    if (file.Version() < 600) upgraded = true;
    return true;
  }
  // Saves the list after the base fields, under the same version rule that Load reads it with.
  bool Save(cRecordFile& file) override {
    cRecord::Save(file);
    if (file.Version() > 700) SaveRecordList(file, children);
    return true;
  }
};

// Every field is set away from its default, and the two children each change a different member,
// so a round trip shows anything lost.
VersionedRecord MakeFull() {
  VersionedRecord r;
  r.base = -123456;
  std::memcpy(r.bytes, "\x01\x02\xFE\xFF", 4);
  r.since500 = 512;
  r.big = 0x0123456789ABCDEFLL;
  r.name = Sjis("テスト");
  r.note = "note";
  r.children.resize(2);
  r.children.front().value = 3;
  r.children.back().label = "kid";
  return r;
}

// Wraps the test support's in-memory save and load so the tests work on byte images.
std::vector<std::uint8_t> SaveToBytes(cRecord& r, std::uint32_t version) {
  return qmtest::ImageOf(r, version);
}

bool LoadFromBytes(cRecord& r, const std::vector<std::uint8_t>& bytes) {
  return qmtest::LoadImage(r, bytes);
}

TEST(Record, GoldenLayoutOfIntsAndTwoStrings) {
  GoldenRecord r;
  r.ints[0] = 1;
  r.ints[1] = -2;
  r.ints[2] = 0x01020304;
  r.abc = "abc";
  // 829 is the header, then 1 numeric field with its three ints (-2 stored as 0xFFFFFFFE), then 2
  // strings, "abc" with length 4 counting its zero.
  auto expected = Le32({829, 1, 1, 0xFFFFFFFE, 0x01020304, 2, 1, 4});
  expected.insert(expected.end(), {'a', 'b', 'c', 0});
  EXPECT_EQ(SaveToBytes(r, CurrentVersion), expected);

  GoldenRecord back;
  ASSERT_TRUE(LoadFromBytes(back, expected));
  EXPECT_EQ(back.ints[2], 0x01020304);
  EXPECT_EQ(back.empty, "");
  EXPECT_EQ(back.abc, "abc");
}

TEST(Record, RoundTripAtCurrentVersionThroughFile) {
  qmtest::TempDir dir;
  VersionedRecord r = MakeFull();
  ASSERT_TRUE(r.SaveFile("rec.dat"));
  VersionedRecord back;
  ASSERT_TRUE(back.LoadFile("rec.dat"));
  // Loading records the file's version in FileVersion.
  EXPECT_EQ(FileVersion, 829u);
  EXPECT_EQ(back.base, r.base);
  EXPECT_EQ(0, std::memcmp(back.bytes, r.bytes, 4));
  EXPECT_EQ(back.since500, 512);
  EXPECT_EQ(back.big, r.big);
  EXPECT_EQ(back.name, r.name);
  EXPECT_EQ(back.note, "note");
  ASSERT_EQ(back.children.size(), 2u);
  EXPECT_EQ(back.children.front().value, 3);
  EXPECT_EQ(back.children.back().label, "kid");
  EXPECT_FALSE(back.upgraded);
}

TEST(Record, OlderVersionsLoadTheirFieldsAndUpgrade) {
  struct Case {
    std::uint32_t version;
    bool hasSince500, hasNote, hasChildren, upgraded;
  };
  // Each version names the members its file holds: since500 above 500, note from 600, children
  // above 700; upgraded below 600.
  for (Case c : {Case{400, false, false, false, true}, Case{500, false, false, false, true},
                 Case{501, true, false, false, true}, Case{600, true, true, false, false},
                 Case{700, true, true, false, false}, Case{701, true, true, true, false}}) {
    SCOPED_TRACE(c.version);
    VersionedRecord r = MakeFull();
    auto bytes = SaveToBytes(r, c.version);
    // After the save the record describes the current layout again.
    EXPECT_EQ(r.Fields().size(), 4u);
    VersionedRecord back;
    ASSERT_TRUE(LoadFromBytes(back, bytes));
    EXPECT_EQ(back.base, r.base);
    EXPECT_EQ(back.big, r.big);
    EXPECT_EQ(back.since500, c.hasSince500 ? 512 : -1);
    EXPECT_EQ(back.note, c.hasNote ? "note" : "default");
    EXPECT_EQ(back.children.size(), c.hasChildren ? 2u : 0u);
    EXPECT_EQ(back.upgraded, c.upgraded);
    EXPECT_EQ(back.Fields().size(), 4u);
    // Saving again upgrades the file to the current layout.
    auto again = SaveToBytes(back, CurrentVersion);
    VersionedRecord current;
    ASSERT_TRUE(LoadFromBytes(current, again));
    // The header's low two bytes hold 829 after the re-save, which proves the file now has the
    // current layout.
    EXPECT_EQ(again[0] | (again[1] << 8), 829);
    EXPECT_EQ(current.since500, back.since500);
    EXPECT_FALSE(current.upgraded);
  }
}

TEST(Record, NewerFileIsRefusedUntilANormalOpen) {
  qmtest::TempDir dir;
  GoldenRecord r;
  r.ints[0] = 5;
  dir.Write("new.dat", std::string("\x3E\x03\0\0", 4));  // 830
  ASSERT_TRUE(r.SaveFile("ok.dat"));
  GoldenRecord back;
  EXPECT_FALSE(back.LoadFile("new.dat"));
  // FileTooNew is set by the refused load and cleared by the next one that succeeds, and the
  // refused load leaves ints at 0.
  EXPECT_EQ(FileTooNew, 1);
  EXPECT_EQ(back.ints[0], 0);
  EXPECT_TRUE(back.LoadFile("ok.dat"));
  EXPECT_EQ(FileTooNew, 0);
  EXPECT_EQ(back.ints[0], 5);
}

TEST(Record, MissingOrEmptyPathFails) {
  qmtest::TempDir dir;
  GoldenRecord r;
  EXPECT_FALSE(r.LoadFile(nullptr));
  EXPECT_FALSE(r.LoadFile(""));
  EXPECT_FALSE(r.LoadFile("none.dat"));
  EXPECT_FALSE(r.SaveFile("no_such_folder\\x.dat"));
}

// Only plain files of a sane size are read: a pipe would block the open for
// ever, a device or a huge file would grow memory without end.
TEST(Record, OnlyPlainFilesUpToTheCapAreRead) {
  qmtest::TempDir dir;
  ASSERT_EQ(0, ::mkfifo((dir.path() + "/pipe.dat").c_str(), 0600));
  {
    std::FILE* big = std::fopen((dir.path() + "/big.dat").c_str(), "wb");
    ASSERT_NE(big, nullptr);
    // Sparse: above the cap without writing it.
    ASSERT_EQ(0, ::ftruncate(::fileno(big), static_cast<off_t>(platform::kMaxReadFileBytes) + 1));
    std::fclose(big);
  }
  ASSERT_EQ(0, ::mkdir((dir.path() + "/folder.dat").c_str(), 0700));
  // /dev/zero is a device whose reads never end.
  for (const char* path : {"pipe.dat", "/dev/zero", "big.dat", "folder.dat"}) {
    SCOPED_TRACE(path);
    GoldenRecord r;
    EXPECT_FALSE(r.LoadFile(path));
  }
  std::vector<std::uint8_t> bytes;
  dir.Write("small.dat", "abc");
  // The last argument is a byte cap: the 3-byte file fails under 2 and loads at 3, so the cap
  // includes its own value.
  EXPECT_FALSE(platform::ReadWholeFile("small.dat", bytes, 2));
  EXPECT_TRUE(platform::ReadWholeFile("small.dat", bytes, 3));
  EXPECT_EQ(bytes.size(), 3u);
}

// A file damaged part way leaves the record as it was, not half old, half new.
TEST(Record, FailedLoadLeavesTheRecordAsItWas) {
  qmtest::TempDir dir;
  VersionedRecord full = MakeFull();
  auto bytes = SaveToBytes(full, CurrentVersion);
  bytes.resize(bytes.size() - 3);  // the children list is cut
  dir.Write("cut.dat", std::string(bytes.begin(), bytes.end()));
  VersionedRecord r;
  r.base = 5;
  r.name = "old";
  r.children.emplace_back();
  // A snapshot of r's bytes before the failed load, to compare with afterwards.
  const auto before = SaveToBytes(r, CurrentVersion);
  // The cut list has to fail the whole load and leave every field, the list included, as it was.
  EXPECT_FALSE(cRecord::LoadFileWhole(r, "cut.dat"));
  EXPECT_EQ(SaveToBytes(r, CurrentVersion), before);
  EXPECT_EQ(r.base, 5);
  EXPECT_EQ(r.name, "old");
  // A whole file is taken whole, and the copy's fields are the record's own.
  const auto whole = SaveToBytes(full, CurrentVersion);
  dir.Write("full.dat", std::string(whole.begin(), whole.end()));
  ASSERT_TRUE(cRecord::LoadFileWhole(r, "full.dat"));
  EXPECT_EQ(SaveToBytes(r, CurrentVersion), whole);
  r.base = 9;
  // Offset 8 is base's first byte after the 4-byte header and the 4-byte count; seeing 9 there
  // proves r's tables point at r's own members.
  EXPECT_EQ(SaveToBytes(r, CurrentVersion)[8], 9);
}

TEST(Record, StringsLoseCarriageReturnsAndEndAtZeroByte) {
  // No numeric fields, 2 strings, the first one 8 bytes long.
  auto bytes = Le32({829, 0, 2, 8});
  for (char c : std::string("a\r\nb\r\n", 6)) bytes.push_back(static_cast<std::uint8_t>(c));
  bytes.insert(bytes.end(), {0, 'x'});  // stored text with trailing bytes
  Append(bytes, Le32({6}));
  bytes.insert(bytes.end(), {'a', 'b', 0, 'c', 'd', 0});
  GoldenRecord r;
  ASSERT_TRUE(LoadFromBytes(r, bytes));
  // CR bytes are dropped and the text ends at the first zero, so "x" after it is lost.
  EXPECT_EQ(r.empty, "a\nb\n");
  EXPECT_EQ(r.abc, "ab");
}

TEST(Record, StringWithoutZeroOrWithLengthZero) {
  // Length 0 gives an empty string, and a string without a zero byte still loads all 3 bytes.
  auto bytes = Le32({829, 0, 2, 0, 3});
  bytes.insert(bytes.end(), {'x', 'y', 'z'});
  GoldenRecord r;
  r.empty = "old";
  ASSERT_TRUE(LoadFromBytes(r, bytes));
  EXPECT_EQ(r.empty, "");
  EXPECT_EQ(r.abc, "xyz");
}

TEST(Record, LongStringsSaveWhole) {
  GoldenRecord r;
  // 5119 characters plus the zero give a length of 5120.
  r.abc.assign(5119, 'q');
  auto bytes = SaveToBytes(r, CurrentVersion);
  // Header, N, 12 bytes, M, empty string, then L and the text with its zero.
  size_t at = 4 + 4 + 12 + 4 + 4;
  std::uint32_t length;
  std::memcpy(&length, &bytes[at], 4);
  EXPECT_EQ(length, 5120u);
  EXPECT_EQ(bytes.size(), at + 4 + 5120);
  EXPECT_EQ(bytes.back(), 0);
  // Longer texts than the old 5119-byte limit survive a round trip.
  r.abc.assign(20000, 'w');
  GoldenRecord back;
  ASSERT_TRUE(LoadFromBytes(back, SaveToBytes(r, CurrentVersion)));
  EXPECT_EQ(back.abc.size(), 20000u);
}

TEST(Record, SavingCutsAStringAtItsZeroByte) {
  GoldenRecord r;
  // The embedded zero cuts the text both in the saved bytes and in the record itself.
  r.abc = std::string("ab\0cd", 5);
  auto bytes = SaveToBytes(r, CurrentVersion);
  EXPECT_EQ(r.abc, "ab");
  GoldenRecord back;
  ASSERT_TRUE(LoadFromBytes(back, bytes));
  EXPECT_EQ(back.abc, "ab");
}

TEST(Record, FewerFieldsThanRegisteredLeaveTheRestUntouched) {
  // One of four arrays, one of two strings.
  auto bytes = Le32({829, 1, 77, 1, 4});
  bytes.insert(bytes.end(), {'n', 'm', 'e', 0});
  // The file says 829, above 700, so a child list count is read after the strings.
  Append(bytes, Le32({0}));  // an empty child list
  VersionedRecord r;
  r.big = 99;
  ASSERT_TRUE(LoadFromBytes(r, bytes));
  EXPECT_EQ(r.base, 77);
  // big is not in the file, so it keeps the value it had.
  EXPECT_EQ(r.big, 99);
  EXPECT_EQ(r.name, "nme");
  EXPECT_EQ(r.note, "default");
}

TEST(Record, EveryTruncationFails) {
  VersionedRecord r = MakeFull();
  auto bytes = SaveToBytes(r, CurrentVersion);
  // Every prefix shorter than the full image must fail; size 0 means a file with no header at all.
  for (size_t size = 0; size < bytes.size(); ++size) {
    SCOPED_TRACE(size);
    VersionedRecord back;
    EXPECT_FALSE(LoadFromBytes(back, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + size)));
  }
  VersionedRecord back;
  EXPECT_TRUE(LoadFromBytes(back, bytes));
}

TEST(Record, DamagedCountsAndLengthsFail) {
  auto full = SaveToBytes(*std::make_unique<VersionedRecord>(MakeFull()), CurrentVersion);
  // Offsets: N at 4; M after 4 arrays (4+1*4+2+8 bytes); first string length after M.
  const size_t nAt = 4, mAt = 8 + 4 + 4 + 2 + 8, lAt = mAt + 4;
  const size_t listAt = lAt + (4 + 7) + (4 + 5);  // after "テスト" and "note"
  struct Case {
    const char* what;
    size_t at;
    std::uint32_t value;
  } cases[] = {
      {"array count above registered", nAt, 5},
      {"huge array count", nAt, 0xFFFFFFFF},
      {"string count above registered", mAt, 3},
      {"huge string count", mAt, 0x80000000},
      {"string longer than the file", lAt, 0x7FFFFFFF},
      {"huge list count", listAt, 0xFFFFFFFF},
      {"list count above bytes left", listAt, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = full;
    // Each case overwrites one 32-bit count or length of a good image in place.
    std::memcpy(&bytes[c.at], &c.value, 4);
    VersionedRecord back;
    EXPECT_FALSE(LoadFromBytes(back, bytes));
  }
}

TEST(Record, ClearCopyAndAssignmentFollowTheOwner) {
  VersionedRecord r = MakeFull();
  // Clear empties note to "", not back to its "default" initialiser.
  r.Clear();
  EXPECT_EQ(r.base, 0);
  EXPECT_EQ(r.big, 0);
  EXPECT_EQ(r.name, "");
  EXPECT_EQ(r.note, "");

  VersionedRecord a = MakeFull();
  VersionedRecord b;
  b.CopyFrom(a);
  EXPECT_EQ(b.big, a.big);
  EXPECT_EQ(b.note, "note");

  // Registering fills a's tables with pointers into a; the copy and the assignment must point
  // their tables at themselves, not at a.
  a.RegisterFields(CurrentVersion);
  VersionedRecord copy(a);
  ASSERT_EQ(copy.Fields().size(), 4u);
  EXPECT_EQ(copy.Fields()[0].address, &copy.base);
  EXPECT_EQ(copy.Fields()[0].owner, &copy);
  EXPECT_EQ(copy.StringFields()[1].str, &copy.note);
  VersionedRecord assigned;
  assigned = a;
  EXPECT_EQ(assigned.Fields()[3].address, &assigned.big);
  EXPECT_EQ(assigned.big, a.big);
}

}  // namespace
