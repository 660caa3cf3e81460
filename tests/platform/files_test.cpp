#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/path_cache.h"
#include "platform/os/text.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// "表" and "ソ" end in 0x5C, the byte of a backslash.
const std::string kHyou = "\x95\x5C";
const std::string kSo = "\x83\x5C";

TEST(PathSplit, SplitsAtBothSeparatorsButNotAtATrailByte) {
  struct Case {
    std::string path;
    bool absolute;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"data\\stg4\\a.stg4_001", false, {"data", "stg4", "a.stg4_001"}},
      {"data/stg4//a", false, {"data", "stg4", "a"}},
      {"\\root\\x", true, {"root", "x"}},
      {"/home/u", true, {"home", "u"}},
      {kHyou + "\\" + kSo + ".txt", false, {kHyou, kSo + ".txt"}},
      {"a" + kSo + kSo + "\\b", false, {"a" + kSo + kSo, "b"}},
  };
  for (const Case& c : cases) {
    auto split = platform::paths::Split(c.path);
    EXPECT_EQ(split.absolute, c.absolute) << c.path;
    EXPECT_EQ(split.parts, c.parts) << c.path;
  }
}

TEST(NameFolding, FoldsAsciiAndFullWidthLatinOnly) {
  using platform::paths::FoldCp932;
  using platform::paths::FoldUtf8;
  EXPECT_EQ(FoldUtf8("Data.STG4"), "data.stg4");
  EXPECT_EQ(FoldUtf8("ＡＢＣａ"), "ａｂｃａ");
  EXPECT_EQ(FoldUtf8("ÄΩ"), "ÄΩ");
  EXPECT_EQ(FoldCp932("AB" + Sjis("Ａ")), "ab" + Sjis("ａ"));
  // 0x83 0x41 is "ア": its trail byte is the letter A and must stay as it is.
  EXPECT_EQ(FoldCp932("\x83\x41"), "\x83\x41");
  EXPECT_FALSE(platform::paths::IsValidUtf8("\x95\x5C"));
  EXPECT_TRUE(platform::paths::IsValidUtf8("表.txt"));
}

TEST(HostPaths, ResolveNamesInAnyCaseAgainstTheFolder) {
  qmtest::TempDir dir;
  dir.Write("Data/Stg4/Stage.STG4_001", "x");
  dir.Write("ＤＡＴＡ/f.txt", "y");
  dir.Write("表/ソ.txt", "z");
  struct Case {
    std::string win;
    std::string host;
  };
  const Case cases[] = {
      {"data\\stg4\\stage.stg4_001", "Data/Stg4/Stage.STG4_001"},
      {"DATA/STG4/STAGE.stg4_001", "Data/Stg4/Stage.STG4_001"},
      {Sjis("ｄａｔａ") + "\\F.TXT", "ＤＡＴＡ/f.txt"},
      {kHyou + "\\" + kSo + ".TXT", "表/ソ.txt"},
      {"data\\new\\Missing.txt", "Data/new/Missing.txt"},
      {".\\data\\..\\DATA\\stg4", "./Data/../Data/Stg4"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ToHostPath(c.win), c.host) << c.win;
  EXPECT_TRUE(platform::FileExists("DATA\\STG4\\stage.stg4_001"));
  EXPECT_TRUE(platform::DirectoryExists("data\\STG4"));
  EXPECT_FALSE(platform::DirectoryExists("data\\stg4\\stage.stg4_001"));
  std::string absolute = platform::Utf8ToCp932(dir.path()) + "\\DATA\\stg4";
  EXPECT_EQ(platform::ToHostPath(absolute), dir.path() + "/Data/Stg4");
}

TEST(HostPaths, ANameThatIsNotUtf8MatchesByItsCp932Bytes) {
  qmtest::TempDir dir;
  // An archive unpacked without converting names: the raw bytes of "セーブ.dat".
  const std::string raw = Sjis("セーブ") + ".DAT";
  dir.Write(raw, "old");
  EXPECT_EQ(platform::ToHostPath(Sjis("セーブ") + ".dat"), raw);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(Sjis("セーブ") + ".dat", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old");
}

TEST(HostPaths, AWriteToANameInAnotherCaseGoesToThatFile) {
  qmtest::TempDir dir;
  dir.Write("Save.DAT", "old");
  FILE* f = platform::OpenFile("save.dat", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("new", f);
  std::fclose(f);
  EXPECT_EQ(dir.Read("Save.DAT"), "new");
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "save.dat"));
  ASSERT_TRUE(platform::WriteFileAtomic("SAVE.dat", "newer", 5));
  EXPECT_EQ(dir.Read("Save.DAT"), "newer");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(HostPaths, TheCacheFollowsCreateRenameAndDeleteThroughTheLayer) {
  qmtest::TempDir dir;
  ASSERT_TRUE(platform::MakeDirectory("User_Data"));
  EXPECT_EQ(platform::ToHostPath("user_data"), "User_Data");  // cached now
  FILE* f = platform::OpenFile("USER_DATA\\Option.dat", "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(platform::ToHostPath("user_data\\option.DAT"), "User_Data/Option.dat");
  ASSERT_TRUE(platform::RenameFile("user_data\\option.dat", "user_data\\Renamed.dat"));
  EXPECT_EQ(platform::ToHostPath("user_data\\OPTION.dat"), "User_Data/OPTION.dat");
  EXPECT_EQ(platform::ToHostPath("user_data\\renamed.dat"), "User_Data/Renamed.dat");
  ASSERT_TRUE(platform::RemoveFile("USER_DATA\\RENAMED.DAT"));
  EXPECT_FALSE(platform::FileExists("user_data\\renamed.dat"));
  EXPECT_EQ(platform::ToHostPath("user_data\\renamed.dat"), "User_Data/renamed.dat");
  // A file made behind the layer's back is still found.
  dir.Write("User_Data/Outside.txt", "o");
  EXPECT_EQ(platform::ToHostPath("user_data\\outside.TXT"), "User_Data/Outside.txt");
}

bool AbandonBeforeRename(const char*) { return false; }

TEST(AtomicWrite, ReplacesTheFileAndKeepsItsMode) {
  qmtest::TempDir dir;
  dir.Write("a.dat", "old");
  ::chmod((dir.path() + "/a.dat").c_str(), 0600);
  ASSERT_TRUE(platform::WriteFileAtomic("a.dat", "brand new", 9));
  EXPECT_EQ(dir.Read("a.dat"), "brand new");
  EXPECT_EQ(fs::status(fs::path(dir.path()) / "a.dat").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(platform::WriteFileAtomic("empty.dat", "", 0));
  EXPECT_EQ(dir.Read("empty.dat"), "");
}

TEST(AtomicWrite, AWriteInterruptedBeforeTheRenameLeavesTheOldFile) {
  qmtest::TempDir dir;
  dir.Write("user_data/Option.dat", "old contents");
  platform::SetAtomicWriteHookForTest(AbandonBeforeRename);
  EXPECT_FALSE(platform::WriteFileAtomic("user_data\\Option.dat", "new", 3));
  platform::SetAtomicWriteHookForTest(nullptr);
  EXPECT_EQ(dir.Read("user_data/Option.dat"), "old contents");
}

TEST(AtomicWrite, AFailedWriteReportsFailureAndLeavesNoTemporaryFile) {
  qmtest::TempDir dir;
  EXPECT_FALSE(platform::WriteFileAtomic("missing\\a.dat", "x", 1));
  // The target is a folder: the rename fails.
  fs::create_directory(fs::path(dir.path()) / "taken");
  dir.Write("taken/inside", "i");
  EXPECT_FALSE(platform::WriteFileAtomic("taken", "x", 1));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicCopy, CopiesAWholeFolderOrLeavesNoTarget) {
  qmtest::TempDir dir;
  dir.Write("default/System.dat", "sys");
  dir.Write("default/stg4/a.stg4_000", "stage");
  ASSERT_TRUE(platform::CopyFolderAtomic("default", "data"));
  EXPECT_EQ(dir.Read("data/System.dat"), "sys");
  EXPECT_EQ(dir.Read("data/stg4/a.stg4_000"), "stage");
  EXPECT_TRUE(platform::DirectoryExists("data\\stg4"));  // the folder cache knows the new folder
  EXPECT_FALSE(platform::CopyFolderAtomic("default", "data")) << "an existing target is never replaced";
  EXPECT_FALSE(platform::CopyFolderAtomic("missing", "other"));
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"data", "default"}));

  // Cut short before the rename, as by a kill: no target, only the temporary folder.
  platform::SetAtomicWriteHookForTest(AbandonBeforeRename);
  EXPECT_FALSE(platform::CopyFolderAtomic("default", "copy"));
  platform::SetAtomicWriteHookForTest(nullptr);
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "copy"));
  const std::vector<std::string> names = Names(dir.path());
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].rfind(".copy.tmp-", 0), 0u) << names[0];
}

TEST(AtomicWrite, LeftoversOfInterruptedWritesAreRemovedAndNothingElse) {
  qmtest::TempDir dir;
  const std::vector<std::string> leftovers = {".data.tmp-a1B2c3/System.dat", "user_data/.Option.dat.tmp-XyZ789",
                                              "user_data/story/.Story01.dat.tmp-000000"};
  const std::vector<std::string> kept = {"user_data/Option.dat", "user_data/x.tmp-a1B2c3", "user_data/.x.tmp-a1B2c",
                                         "user_data/.x.tmp-a1B2c!", "user_data/.tmp-a1B2c3", ".hidden",
                                         "sub/.y.tmp-a1B2c3"};
  for (const std::string& f : leftovers) dir.Write(f, "x");
  for (const std::string& f : kept) dir.Write(f, "x");
  std::vector<std::string> removed = platform::RemoveInterruptedWrites(".", false);
  EXPECT_EQ(removed, std::vector<std::string>{"./.data.tmp-a1B2c3"});
  removed = platform::RemoveInterruptedWrites("user_data", true);
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{"user_data/.Option.dat.tmp-XyZ789",
                                               "user_data/story/.Story01.dat.tmp-000000"}));
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / ".data.tmp-a1B2c3"));
  for (const std::string& f : kept) EXPECT_TRUE(fs::exists(fs::path(dir.path()) / f)) << f;
}

TEST(FullPaths, AreAbsoluteAndNormalised) {
  qmtest::TempDir dir;
  std::string cwd = platform::Utf8ToCp932(dir.path());
  EXPECT_EQ(platform::CurrentDirectory(), cwd);
  EXPECT_EQ(platform::FullPathName("data\\.\\stg4\\..\\a.txt"), cwd + "/data/a.txt");
  EXPECT_EQ(platform::FullPathName("/x/../y\\z"), "/y/z");
  EXPECT_EQ(platform::FullPathName(kHyou + "\\b"), cwd + "/" + kHyou + "/b");
  EXPECT_TRUE(platform::IsAbsolutePath("\\a"));
  EXPECT_FALSE(platform::IsAbsolutePath("a\\b"));
  EXPECT_GT(platform::FreeDiskBytes(""), 0u);
  EXPECT_EQ(platform::FreeDiskBytes("no\\such\\folder"), 0u);
}

}  // namespace
