/*
 * Tests the path helpers on CP932 names, with backslash and slash separators: cutting off the
 * folder, extensions, numbered names, searches for the newest numbered file, absolute and relative
 * forms, and the check that game data names stay inside the game folder. Most helpers have a
 * std::string form and a char buffer form, and the tests expect both to agree. A double-byte
 * character whose trail byte equals a separator or a dot must never be split there.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/log.h"
#include "base/path_helpers.h"
#include "platform/os/text.h"
#include "support/game_log.h"
#include "support/temp_dir.h"

namespace {

// "表" (0x95 0x5C) and "ソ" (0x83 0x5C) end in the byte of a backslash;
// "ぁ" (0x82 0x9F) has a trail byte that is also a lead-byte value.
const std::string kHyou = "\x95\x5C";
const std::string kSo = "\x83\x5C";
const std::string kSmallA = "\x82\x9F";

TEST(PathHelpers, StripDirectoryKeepsNamesEndingInA5CTrailByte) {
  struct Case {
    std::string in;
    std::string out;
  };
  // A name ending in kHyou or kSo would lose its last byte if that trail byte were read as a
  // backslash; "ends\\" leaves an empty name.
  const Case cases[] = {
      {"data\\stg4\\a.stg4", "a.stg4"},
      {"data\\" + kHyou, kHyou},
      {"data\\" + kSo + kHyou, kSo + kHyou},
      {kHyou + "\\" + kSo, kSo},
      {"dir\\" + kSmallA + kHyou, kSmallA + kHyou},
      {"dir\\" + kSmallA + "\\x", "x"},
      {"/home/u/save.dat", "save.dat"},
      {"plain", "plain"},
      {"ends\\", ""},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    StripDirectory(s);
    EXPECT_EQ(s, c.out) << c.in;
    // 260 bytes is the MAX_PATH size used for the buffer form.
    char buffer[260];
    std::strcpy(buffer, c.in.c_str());
    StripDirectory(buffer);
    EXPECT_EQ(std::string(buffer), c.out) << c.in;
  }
}

TEST(PathHelpers, ExtensionsTakeOnlyADotInTheLastComponent) {
  struct Case {
    std::string in;
    const char* ext;
    bool found;
    std::string changed;
    std::string extension;
  };
  // When the last component has no dot, found is false, the changed name equals the input and
  // GetExtension leaves its output alone. A null extension drops the dot too ("a.b.c" gives
  // "a.b"), while "" keeps it (kSo + ".").
  const Case cases[] = {
      {"data\\stg4\\a.stg4_001", "stg4", true, "data\\stg4\\a.stg4", "stg4_001"},
      {"a.b.c", "x", true, "a.b.x", "c"},
      {"a.b.c", nullptr, true, "a.b", "c"},
      {"/home/u/.local/save", "dat", false, "/home/u/.local/save", ""},
      {"data.old\\" + kHyou, "dat", false, "data.old\\" + kHyou, ""},
      {kSo + ".txt", "", true, kSo + ".", "txt"},
      {"noext", "x", false, "noext", ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(ChangeExtension(out, c.in, c.ext), c.found) << c.in;
    EXPECT_EQ(out, c.changed) << c.in;
    std::string ext = "unchanged";
    EXPECT_EQ(GetExtension(ext, c.in), c.found) << c.in;
    EXPECT_EQ(ext, c.found ? c.extension : "unchanged") << c.in;
    std::string stripped = c.in;
    EXPECT_EQ(StripExtension(stripped), c.found) << c.in;
    // Stripping removes exactly the dot and the extension, so putting them back gives the input.
    if (c.found) EXPECT_EQ(stripped + "." + c.extension, c.in);
  }
}

TEST(PathHelpers, NumberedNames) {
  std::string out;
  EXPECT_TRUE(MakeNumberedName(out, "a.b.c", 2));
  EXPECT_EQ(out, "a.b (2).c");
  EXPECT_TRUE(MakeNumberedName(out, "user_data\\rpl4\\" + kHyou + ".rpl4_829", 12));
  EXPECT_EQ(out, "user_data\\rpl4\\" + kHyou + " (12).rpl4_829");
  // A dot only in the folder part is no extension: the call fails and the output is the input
  // unchanged.
  EXPECT_FALSE(MakeNumberedName(out, "the.folder\\name", 2));
  EXPECT_EQ(out, "the.folder\\name");
  // A long extension is no longer limited by a fixed buffer.
  EXPECT_TRUE(MakeNumberedName(out, "x." + std::string(40, 'e'), 3));
  EXPECT_EQ(out, "x (3)." + std::string(40, 'e'));
}

TEST(PathHelpers, FindLatestNumberedTakesTheHighestSuffix) {
  qmtest::TempDir dir;
  std::string out = "untouched";
  EXPECT_FALSE(FindLatestNumbered(out, "data\\stg4\\x.stg4", "stg4"));
  EXPECT_EQ(out, "untouched");
  // Files are written with slashes while the names searched use backslashes, so the search maps
  // one to the other.
  dir.Write("data/stg4/x.stg4_000", "");
  EXPECT_TRUE(FindLatestNumbered(out, "data\\stg4\\x.stg4", "stg4"));
  EXPECT_EQ(out, "data\\stg4\\x.stg4_000");
  // X.STG4_003 is found despite its case. x.stg4_1000 is never chosen, so only a three-digit
  // suffix counts.
  dir.Write("data/stg4/X.STG4_003", "");
  dir.Write("data/stg4/x.stg4_1000", "");
  // A name that carries a number itself is replaced at its extension first.
  EXPECT_TRUE(FindLatestNumbered(out, "data\\stg4\\x.stg4_000", "stg4"));
  EXPECT_EQ(out, "data\\stg4\\x.stg4_003");
  dir.Write("data/stg4/x.stg4_999", "");
  // The result keeps the caller's spelling of folder and base, here "DATA", and only the number
  // comes from the file found.
  EXPECT_TRUE(FindLatestNumbered(out, "DATA\\stg4\\x.stg4", "stg4"));
  EXPECT_EQ(out, "DATA\\stg4\\x.stg4_999");
  // Without a dot the name itself is the base; a dot in a folder is no extension.
  dir.Write("the.dir/free_042", "");
  // The base has no dot, so the stg4 extension is not used and the suffix goes straight after the
  // name.
  EXPECT_TRUE(FindLatestNumbered(out, "the.dir\\free", "stg4"));
  EXPECT_EQ(out, "the.dir\\free_042");
  char buffer[260];
  EXPECT_TRUE(FindLatestNumbered(buffer, "the.dir\\free", "stg4"));
  EXPECT_STREQ(buffer, "the.dir\\free_042");
}

TEST(PathHelpers, AbsoluteAndRelativePaths) {
  qmtest::TempDir dir;
  // The temp folder path is UTF-8 and the helpers work in CP932, so it is converted before
  // comparing.
  const std::string cwd = platform::Utf8ToCp932(dir.path());
  std::string p = "data\\..\\user_data\\" + kHyou;
  // "data\\.." collapses, and the absolute form uses slashes.
  EXPECT_TRUE(ToAbsolutePath(p));
  EXPECT_EQ(p, cwd + "/user_data/" + kHyou);
  // A path under the current folder becomes ".\\" plus the rest, with backslashes.
  EXPECT_TRUE(ToRelativePath(p));
  EXPECT_EQ(p, ".\\user_data\\" + kHyou);
  std::string already = "data\\a";
  EXPECT_TRUE(ToRelativePath(already));
  EXPECT_EQ(already, "data\\a");
  // A path beside the current folder is reached by going up with "..".
  std::string beside = cwd + "/../other/x.stg4";
  EXPECT_TRUE(ToRelativePath(beside));
  EXPECT_EQ(beside, "..\\other\\x.stg4");
  std::string root = "/";
  EXPECT_TRUE(ToAbsolutePath(root));
  EXPECT_EQ(root, "/");
}

TEST(PathHelpers, GameDataNamesStayInsideTheGameFolder) {
  struct Case {
    std::string name;
    bool inside;
  };
  const Case cases[] = {
      {"data\\stg4\\chain-2.stg4", true},
      {"bmp/picture/a.bmp", true},
      {"a..b.stg4", true},
      {".\\bgm\\x.mid", true},
      {"", true},  // no file at all
      {"bmp\\" + kSo + "..\\x.bmp", true},  // "..": not a component after a 0x5C trail byte
      {"..\\outside\\x.bmp", false},
      {"bgm\\..\\..\\x.mid", false},
      {"wave/../../x.wav", false},
      {"..", false},
      {"/etc/passwd", false},
      {"\\\\server\\share\\x.bmp", false},
      {"C:\\x.stg4", false},
      {"c:x.bmp", false},
  };
  for (const Case& c : cases) EXPECT_EQ(GameDataNameInside(c.name), c.inside) << c.name;
  qmtest::TempDir dir;
  // AcceptGameDataName writes each refusal to the game log, so a fresh log is made first.
  ASSERT_TRUE(qmtest::CreateFreshGameLog("Report_Game.txt"));
  EXPECT_FALSE(AcceptGameDataName("..\\x.bmp"));
  EXPECT_TRUE(AcceptGameDataName("bmp\\x.bmp"));
  EXPECT_NE(dir.Read("Report_Game.txt").find("..\\x.bmp : outside the game folder"), std::string::npos);
}

TEST(PathHelpers, BufferFormsNeverGrowPastMaxPath) {
  char buffer[260];
  std::string longName(250, 'n');
  std::strcpy(buffer, (longName + ".ext").c_str());
  char out[260] = "kept";
  EXPECT_FALSE(MakeNumberedName(out, buffer, 123456));  // would need 267 bytes
  // A refused name leaves the output buffer as it was.
  EXPECT_STREQ(out, "kept");
  EXPECT_TRUE(MakeNumberedName(out, "a.b", 2));
  EXPECT_STREQ(out, "a (2).b");
  EXPECT_TRUE(ChangeExtension(out, "a.stg4_001", "stg4"));
  EXPECT_STREQ(out, "a.stg4");
  // Even with no extension, the buffer form copies the input, as the string form does.
  EXPECT_FALSE(ChangeExtension(out, "noext", "x"));
  EXPECT_STREQ(out, "noext");
  EXPECT_TRUE(GetExtension(out, "x.y"));
  EXPECT_STREQ(out, "y");
  std::strcpy(buffer, "x.y");
  EXPECT_TRUE(StripExtension(buffer));
  EXPECT_STREQ(buffer, "x");
}

}  // namespace
