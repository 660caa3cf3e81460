#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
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

// The game names the current folder by its code-page form, a letter the
// code page lacks shown as '?', and builds absolute paths from it: every
// file operation under it must reach the real folder.
TEST(HostPaths, PathsBuiltFromTheCurrentFoldersFormLeadBackToIt) {
  qmtest::TempDir dir;
  const std::string base = dir.path();  // ASCII
  struct Case {
    std::string name;  // host bytes
    std::string form;  // CP932
  };
  const Case cases[] = {
      {"café", "caf?"},
      {"jürgen", "j?rgen"},
      {"mañana", "ma?ana"},
      {"😀", "?"},
      {"ゲーム〜", Sjis("ゲーム～")},  // U+301C: its CP932 form reads back as U+FF5E
      {"ゲーム", Sjis("ゲーム")},
      {"caf\xE9", "caf?"},                      // Latin-1: neither UTF-8 nor CP932 text
      {Sjis("ゲーム"), Sjis("ゲーム")},          // CP932 bytes: shown as they are
      {"what?", "what?"},                        // a real question mark
      {"a/é/b", "a/?/b"},                        // the substitute deeper on the way
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::Cp932ToUtf8(c.form));
    // A folder of its own for each row: two of them name the same CP932 name.
    const std::string within = std::to_string(++row) + "/" + c.name + "/g";
    const std::string game = base + "/" + within;
    std::error_code ec;
    fs::create_directories(game + "/Data/Stg4", ec);
    if (ec) continue;  // a file system that refuses names that are not UTF-8
    dir.Write(within + "/Data/Stg4/A.stg4_000", "stage");
    qmtest::CurrentFolder inGame(within);

    const std::string form = base + "/" + std::to_string(row) + "/" + c.form + "/g";
    EXPECT_EQ(platform::CurrentDirectory(), form);
    const std::string stage = platform::FullPathName("data\\stg4\\a.stg4_000");
    EXPECT_EQ(stage, form + "/data/stg4/a.stg4_000");
    EXPECT_EQ(platform::ToHostPath(stage), game + "/Data/Stg4/A.stg4_000");
    EXPECT_EQ(platform::ToHostPath(platform::CurrentDirectory()), game);  // the file dialog lists it
    std::string windows = stage;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    const std::string relative = "..\\..\\" + c.form.substr(c.form.find_last_of('/') + 1) + "\\g\\data";
    for (const std::string& path : {windows, form + "/../g/./DATA/stg4/A.STG4_000",
                                     platform::FullPathName(relative + "\\stg4\\a.stg4_000")}) {
      std::vector<std::uint8_t> bytes;
      EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "stage") << path;
    }

    // Made, written, renamed and removed in the real folder.
    ASSERT_TRUE(platform::MakeDirectory(form + "\\user_data"));
    EXPECT_TRUE(fs::is_directory(game + "/user_data"));
    ASSERT_TRUE(platform::WriteFileAtomic(form + "\\user_data\\a.dat", "save", 4));
    ASSERT_TRUE(platform::RenameFile(form + "\\user_data\\a.dat", form + "\\user_data\\b.dat"));
    EXPECT_EQ(dir.Read(within + "/user_data/b.dat"), "save");
    EXPECT_TRUE(platform::RemoveFile(form + "/user_data/b.dat"));
    EXPECT_FALSE(fs::exists(game + "/user_data/b.dat"));
  }
}

// The current folder's way wins over a folder whose real name is its form;
// elsewhere a real name wins, and a name shown with '?' is found by that form.
TEST(HostPaths, ANameShownWithASubstituteIsFoundByItsFormAfterRealNames) {
  qmtest::TempDir dir;
  dir.Write("café/g/own.txt", "own");
  dir.Write("caf?/g/other.txt", "other");
  dir.Write("x/a?b.txt", "real");
  dir.Write("x/aéb.txt", "substituted");
  dir.Write("x/ñ.txt", "n");
  EXPECT_EQ(platform::paths::CodePageName("aéb.txt"), "a?b.txt");
  EXPECT_EQ(platform::paths::CodePageName(Sjis("表")), Sjis("表"));
  {
    qmtest::CurrentFolder inGame("café/g");
    EXPECT_EQ(platform::ToHostPath(platform::FullPathName("own.txt")), dir.path() + "/café/g/own.txt");
    EXPECT_EQ(platform::ToHostPath(platform::FullPathName("..\\..\\CAF?\\g")), dir.path() + "/café/g");
    EXPECT_EQ(platform::ToHostPath(platform::FullPathName("..\\..\\x\\a?b.txt")), dir.path() + "/x/a?b.txt");
    EXPECT_EQ(platform::ToHostPath(platform::FullPathName("..\\..\\x\\?.TXT")), dir.path() + "/x/ñ.txt");
  }
  {
    qmtest::CurrentFolder inGame("caf?/g");
    EXPECT_EQ(platform::ToHostPath(platform::FullPathName("other.txt")), dir.path() + "/caf?/g/other.txt");
  }
  ASSERT_TRUE(platform::RemoveFile("x\\a?b.txt"));
  EXPECT_EQ(platform::ToHostPath("x\\a?b.txt"), "x/aéb.txt");
}

bool AbandonBeforeRename(const char*) { return false; }

mode_t ModeOf(const std::string& hostPath) {
  struct stat st {};
  return ::lstat(hostPath.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The new file takes the read and write bits of the one it replaces and no
// other bit: a save never becomes a program, let alone a setuid one.
TEST(AtomicWrite, ReplacesTheFileAndKeepsItsReadAndWriteBits) {
  qmtest::TempDir dir;
  const struct {
    mode_t before, after;
  } cases[] = {{0600, 0600}, {0640, 0640}, {0666, 0666}, {0755, 0644}, {04755, 0644}, {02664, 0664}, {06777, 0666}};
  for (const auto& c : cases) {
    dir.Write("a.dat", "old");
    ASSERT_EQ(0, ::chmod((dir.path() + "/a.dat").c_str(), c.before));
    ASSERT_EQ(ModeOf(dir.path() + "/a.dat"), c.before) << "the file system keeps the bits to test with";
    ASSERT_TRUE(platform::WriteFileAtomic("a.dat", "brand new", 9));
    EXPECT_EQ(dir.Read("a.dat"), "brand new");
    EXPECT_EQ(ModeOf(dir.path() + "/a.dat"), c.after) << std::oct << c.before;
  }
  ASSERT_TRUE(platform::WriteFileAtomic("empty.dat", "", 0));
  EXPECT_EQ(dir.Read("empty.dat"), "");
}

// A new file is made as any program makes one: 0666 less the user's umask,
// so that under umask 077 no one else can read the saves.
TEST(AtomicWrite, ANewFileGetsWhatTheUmaskAllows) {
  qmtest::TempDir dir;
  const mode_t before = ::umask(022);
  const struct {
    mode_t umask, mode;
  } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {027, 0640}, {0, 0666}, {0777, 0}};
  for (const auto& c : cases) {
    ::umask(c.umask);
    const std::string name = "new" + std::to_string(c.umask) + ".dat";
    EXPECT_TRUE(platform::WriteFileAtomic(name, "x", 1)) << std::oct << c.umask;
    EXPECT_EQ(ModeOf(dir.path() + "/" + name), c.mode) << std::oct << c.umask;
    // The umask is for new files only: a replaced one keeps its bits.
    ASSERT_EQ(0, ::chmod((dir.path() + "/" + name).c_str(), 0604));
    EXPECT_TRUE(platform::WriteFileAtomic(name, "y", 1)) << std::oct << c.umask;
    EXPECT_EQ(ModeOf(dir.path() + "/" + name), 0604u) << std::oct << c.umask;
  }
  ::umask(before);
}

TEST(AtomicWrite, AWriteInterruptedBeforeTheRenameLeavesTheOldFile) {
  qmtest::TempDir dir;
  dir.Write("user_data/Option.dat", "old contents");
  platform::SetAtomicWriteHookForTest(AbandonBeforeRename);
  EXPECT_FALSE(platform::WriteFileAtomic("user_data\\Option.dat", "new", 3));
  platform::SetAtomicWriteHookForTest(nullptr);
  EXPECT_EQ(dir.Read("user_data/Option.dat"), "old contents");
}

// A process about to end at once (its display lost) waits for a save under
// way, which then lands whole; the wait ends as the save does.
std::atomic<bool> saveMayRename{false};
std::atomic<bool> saveAtRename{false};
bool HoldBeforeRename(const char*) {
  saveAtRename = true;
  while (!saveMayRename) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

TEST(AtomicWrite, TheWaitForWritesEndsWhenTheSaveUnderWayHasLanded) {
  qmtest::TempDir dir;
  dir.Write("user_data/Option.dat", "old contents");
  saveMayRename = false;
  saveAtRename = false;
  EXPECT_TRUE(platform::WaitForAtomicWrites(0));
  platform::SetAtomicWriteHookForTest(HoldBeforeRename);
  std::thread save([] { EXPECT_TRUE(platform::WriteFileAtomic("user_data\\Option.dat", "new contents", 12)); });
  while (!saveAtRename) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(platform::WaitForAtomicWrites(20)) << "a save is under way";
  saveMayRename = true;
  EXPECT_TRUE(platform::WaitForAtomicWrites(60000));
  EXPECT_EQ(dir.Read("user_data/Option.dat"), "new contents");
  save.join();
  platform::SetAtomicWriteHookForTest(nullptr);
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

// A game folder whose bmp\ is a link to the user's pictures: a folder on the
// way that is a link gets nothing made through it, and names that link.
TEST(HostPaths, AFolderIsMadeWithoutLinksOnlyInsideTheFolderItsPathStartsIn) {
  qmtest::TempDir dir;
  dir.Write("pictures/cat.bmp", "BM");
  dir.Write("game/Data/System.dat", "sys");
  const std::string base = dir.path();
  ASSERT_EQ(0, ::symlink((base + "/pictures").c_str(), (base + "/game/bmp").c_str()));
  ASSERT_EQ(0, ::symlink((base + "/pictures").c_str(), (base + "/game/Data/stg4").c_str()));
  ASSERT_EQ(0, ::symlink((base + "/missing").c_str(), (base + "/game/bgm").c_str()));
  qmtest::CurrentFolder inGame("game");
  const struct {
    const char* folder;
    bool exists;
    const char* link;  // the link named, "" for none
  } cases[] = {
      {"bmp\\back", false, "bmp"},
      {"data\\stg4\\old_ver", false, "Data/stg4"},
      {"bmp", true, ""},  // a link to a folder is a folder: nothing to make
      {"bgm", false, ""},
      {"wave", true, ""},
      {"DATA\\work", true, ""},
      {"wave\\..\\data\\plt4", true, ""},
  };
  for (const auto& c : cases) {
    std::string link;
    EXPECT_EQ(platform::MakeDirectoryWithoutLinks(c.folder, &link), c.exists) << c.folder;
    EXPECT_EQ(link, c.link) << c.folder;
  }
  EXPECT_EQ(Names(base + "/pictures"), std::vector<std::string>{"cat.bmp"});
  EXPECT_FALSE(fs::exists(fs::symlink_status(base + "/missing")));
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(base + "/game/Data/work")));
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(base + "/game/Data/plt4")));
  EXPECT_TRUE(platform::DirectoryExists("data\\WORK")) << "the folder cache knows the new folder";
}

TEST(AtomicCopy, CopiesAWholeFolderOrLeavesNoTarget) {
  qmtest::TempDir dir;
  dir.Write("default/System.dat", "sys");
  dir.Write("default/stg4/a.stg4_000", "stage");
  ASSERT_TRUE(platform::CopyFolderAtomic("default", "data"));
  EXPECT_EQ(Names(dir.path() + "/data"), (std::vector<std::string>{"System.dat", "stg4"})) << "nothing but the copy";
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

// A link in the folder copied must not bring in what it points to: a note
// of the user's readable by them alone, or a whole tree (a link to the home
// or to / would fill the disk). It is left out and named.
TEST(AtomicCopy, CopiesPlainFilesAndFoldersOnlyAndNamesWhatItLeftOut) {
  qmtest::TempDir dir;
  dir.Write("outside/note.txt", "private note");
  ASSERT_EQ(0, ::chmod((dir.path() + "/outside/note.txt").c_str(), 0600));
  dir.Write("outside/tree/deep/file.bmp", "outside bytes");
  dir.Write("game/default/System.dat", "sys");
  dir.Write("game/default/stg4/a.stg4_000", "stage");
  dir.Write("game/default/bmp/Title.bmp", "title");
  const std::string game = dir.path() + "/game";
  ASSERT_EQ(0, ::symlink((dir.path() + "/outside/note.txt").c_str(), (game + "/default/note.txt").c_str()));
  ASSERT_EQ(0, ::symlink((dir.path() + "/outside/tree").c_str(), (game + "/default/bmp/tree").c_str()));
  ASSERT_EQ(0, ::symlink("../System.dat", (game + "/default/stg4/System.dat").c_str()));
  ASSERT_EQ(0, ::chmod((game + "/default/System.dat").c_str(), 04755));
  ASSERT_EQ(0, ::chmod((game + "/default/stg4").c_str(), 0555));
  qmtest::CurrentFolder inGame("game");

  std::vector<std::string> leftOut;
  ASSERT_TRUE(platform::CopyFolderAtomic("default", "data", &leftOut));
  std::sort(leftOut.begin(), leftOut.end());
  EXPECT_EQ(leftOut, (std::vector<std::string>{"default/bmp/tree is a symbolic link",
                                               "default/note.txt is a symbolic link",
                                               "default/stg4/System.dat is a symbolic link"}));
  EXPECT_EQ(Names(game + "/data"), (std::vector<std::string>{"System.dat", "bmp", "stg4"}));
  EXPECT_EQ(Names(game + "/data/bmp"), std::vector<std::string>{"Title.bmp"});
  EXPECT_EQ(Names(game + "/data/stg4"), std::vector<std::string>{"a.stg4_000"});
  EXPECT_EQ(dir.Read("game/data/stg4/a.stg4_000"), "stage");
  EXPECT_EQ(ModeOf(game + "/data/System.dat"), 0644u);
  EXPECT_EQ(ModeOf(game + "/data/stg4"), 0755u) << "a read-only folder copies, open to its owner";
  ::chmod((game + "/default/stg4").c_str(), 0755);

  // A default\ that is itself a link copies nothing.
  fs::rename(game + "/default", game + "/real");
  ASSERT_EQ(0, ::symlink((dir.path() + "/outside").c_str(), (game + "/default").c_str()));
  leftOut.clear();
  EXPECT_FALSE(platform::CopyFolderAtomic("default", "copy", &leftOut));
  EXPECT_EQ(leftOut, std::vector<std::string>{"default is a symbolic link"});
  EXPECT_FALSE(fs::exists(game + "/copy"));
}

bool EndsInDat(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".dat") == 0; }
bool IsOptionFile(const std::string& name) { return name == "Option.dat"; }

// The first-run copy of default\ to data\, cut short before its rename as
// by a kill; the name of the temporary folder it left.
std::string InterruptedCopy(const qmtest::TempDir& dir) {
  dir.Write("default/System.dat", "sys");
  platform::SetAtomicWriteHookForTest(AbandonBeforeRename);
  EXPECT_FALSE(platform::CopyFolderAtomic("default", "data"));
  platform::SetAtomicWriteHookForTest(nullptr);
  for (const std::string& name : Names(dir.path()))
    if (name.rfind(".data.tmp-", 0) == 0) return name;
  ADD_FAILURE() << "no temporary folder left";
  return "";
}

// Only what the player's own writes leave is removed: the first-run copy's
// folder beside data\ (marked by the copy), and plain files
// ".NAME.tmp-XXXXXX" of the files it writes, by each folder's own names, in
// user_data\ and the folders inside it that the player writes into, never
// below those nor through a link inside user_data\.
TEST(AtomicWrite, LeftoversOfInterruptedWritesAreRemovedAndNothingElse) {
  qmtest::TempDir dir;
  const std::string copy = InterruptedCopy(dir);
  const std::vector<std::string> copyNames = Names(dir.path() + "/" + copy);
  ASSERT_EQ(copyNames.size(), 2u) << "the copied file and the copy's marker";
  const std::string marker = copyNames[0] == "System.dat" ? copyNames[1] : copyNames[0];
  const std::vector<std::string> leftovers = {"user_data/.Option.dat.tmp-XyZ789", "user_data/story/.Story01.dat.tmp-000000",
                                              "user_data/Free/.Stage1.dat.tmp-Qw3Er4"};
  const std::vector<std::string> kept = {
      // Below the player's folders, or in a folder the player does not write into.
      "user_data/story/deep/.Story02.dat.tmp-Ab12Cd", "user_data/deep/er/.index.dat.tmp-Ab12Cd",
      "user_data/pictures/.thumbs.dat.tmp-Zz99Yy",
      // Not the temporary form of a name the player writes in that folder.
      "user_data/Option.dat", "user_data/Option.dat.tmp-a1B2c3", "user_data/.Option.dat.tmp-a1B2c",
      "user_data/.Option.dat.tmp-a1B2c!", "user_data/.tmp-a1B2c3", "user_data/.Option.dat.tmp-a1B2\xc3\xa9",
      "user_data/.places.dat.tmp-Ab12Cd", "user_data/.x.rkg.tmp-Ab12Cd", "user_data/story/.notes.txt.tmp-Ab12Cd",
      ".hidden", ".other.tmp-a1B2c3/file", ".data.tmp-a1B2c3.txt", ".Option.dat.tmp-a1B2c3",
      // The user's own folder named like the copy's, and one with a link for the marker.
      ".data.tmp-backup/notes.txt", ".data.tmp-Qq1Ww2/System.dat",
      // Another program's temporary folder and file, in a folder the user shares.
      "user_data/.draft.tmp-Ab12Cd/chapter1.txt", "user_data/.notes.tmp-Zx9Yw8",
      "user_data/.Option.dat.tmp-Ab12Cd/inside.dat", "outside/.Option.dat.tmp-Qq1Ww2", "outside/tree/.a.dat.tmp-Rr2Tt3",
      "outside/marker"};
  for (const std::string& f : leftovers) dir.Write(f, "x");
  for (const std::string& f : kept) dir.Write(f, "x");
  const std::string base = dir.path();
  ASSERT_TRUE(fs::copy_file(base + "/" + copy + "/" + marker, base + "/outside/marker",
                            fs::copy_options::overwrite_existing));
  ASSERT_EQ(0, ::symlink((base + "/outside/marker").c_str(), (base + "/.data.tmp-Qq1Ww2/" + marker).c_str()));
  ASSERT_EQ(0, ::symlink((base + "/outside/tree").c_str(), (base + "/.data.tmp-Zz9Yy8").c_str()));
  ASSERT_EQ(0, ::symlink((base + "/outside/.Option.dat.tmp-Qq1Ww2").c_str(),
                         (base + "/user_data/.Option.dat.tmp-Pp0Oo9").c_str()));
  ASSERT_EQ(0, ::symlink((base + "/outside/tree").c_str(), (base + "/user_data/story/linked").c_str()));
  ASSERT_EQ(0, ::symlink((base + "/outside/tree").c_str(), (base + "/user_data/rpl4").c_str()));

  EXPECT_EQ(platform::RemoveInterruptedCopies("data\\"), std::vector<std::string>{"./" + copy});
  const std::vector<platform::WrittenFolder> written = {
      {"", IsOptionFile}, {"story", EndsInDat}, {"free", EndsInDat}, {"rpl4", EndsInDat}, {"missing", EndsInDat}};
  std::vector<std::string> removed = platform::RemoveInterruptedWrites("user_data", written);
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{"user_data/.Option.dat.tmp-XyZ789",
                                               "user_data/Free/.Stage1.dat.tmp-Qw3Er4",
                                               "user_data/story/.Story01.dat.tmp-000000"}));
  EXPECT_FALSE(fs::exists(fs::path(base) / copy));
  for (const std::string& f : leftovers) EXPECT_FALSE(fs::exists(fs::path(base) / f)) << f;
  for (const std::string& f : kept) EXPECT_TRUE(fs::exists(fs::path(base) / f)) << f;
  const std::vector<std::string> links = {".data.tmp-Zz9Yy8", "user_data/.Option.dat.tmp-Pp0Oo9",
                                          "user_data/story/linked", "user_data/rpl4", ".data.tmp-Qq1Ww2/" + marker};
  for (const std::string& link : links)
    EXPECT_TRUE(fs::is_symlink(fs::path(base) / link)) << link;

  // A user_data\ that is itself a link (the user keeps the saves elsewhere)
  // is cleaned as the folder it is.
  dir.Write("saves/.Option.dat.tmp-Mm3Nn4", "x");
  dir.Write("saves/.notes.tmp-Zx9Yw8", "x");
  fs::rename(base + "/user_data", base + "/old_user_data");
  ASSERT_EQ(0, ::symlink((base + "/saves").c_str(), (base + "/user_data").c_str()));
  EXPECT_EQ(platform::RemoveInterruptedWrites("user_data\\", written),
            std::vector<std::string>{"user_data/.Option.dat.tmp-Mm3Nn4"});
  EXPECT_TRUE(fs::exists(base + "/saves/.notes.tmp-Zx9Yw8"));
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
