/*
 * Checks the data layer's fixed lookup tables: name lists end in an empty-string sentinel, the two
 * command-kind tables agree over a shared range, and effect parameter descriptors are laid out
 * five per kind. It checks KindToCode, whose rule for kind 9 follows the replay version reported
 * through callbacks the test installs. It also runs CreateDefaultData in a temporary directory,
 * where a data folder appears only when the whole default tree was copied, and cCmd::GetCmdNum
 * over a menu with one disabled entry. Tests that install hooks or change the global FileVersion
 * restore them before returning, so later tests see the defaults.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

#include <filesystem>

#include "base/record_file.h"
#include "data/data_hooks.h"
#include "data/system/menu_entry.h"
#include "data/tables/cmd_tables.h"
#include "data/tables/name_tables.h"
#include "data/tables/path_table.h"
#include "platform/os/text.h"
#include "platform/os/files.h"
#include "support/temp_dir.h"

namespace {

// Taking the array by reference makes N its declared length. The function expects the last slot to
// be the empty sentinel and returns the count before it, so a 24-slot table gives 23.
template <size_t N>
size_t ValuesBeforeEnd(const char* const (&table)[N]) {
  EXPECT_STREQ(table[N - 1], "");
  return N - 1;
}

TEST(NameTables, ListsEndWithAnEmptyEntry) {
  // The counts leave out the sentinel, so TriggerTable holds 23 names and its last real index is
  // 22, which is read below.
  EXPECT_EQ(ValuesBeforeEnd(TriggerTable), 23u);
  EXPECT_EQ(ValuesBeforeEnd(CharaEffectNameTable), 16u);
  EXPECT_EQ(ValuesBeforeEnd(ScrEffectNameTable), 13u);
  EXPECT_EQ(ValuesBeforeEnd(DirectionTable), 13u);
  EXPECT_EQ(ValuesBeforeEnd(FlowSelectNameTable), 27u);
  EXPECT_EQ(ValuesBeforeEnd(ColourNameTable), 10u);
  // Both sides pass through Sjis, so the table entry is compared in the same encoding as the
  // literal.
  EXPECT_EQ(Sjis(TriggerTable[22]), Sjis("なし（フローの操作コマンドで実行）"));
  EXPECT_EQ(Sjis(CharaEffectNoteTable[6]),
            Sjis("Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：巨大キャラには実行速度重視"));
}

TEST(NameTables, CommandKindsOfBothFamilies) {
  // Parameter counts differ per kind: entry 19 takes 18 while entries 0 and 11 take none.
  EXPECT_EQ(CmdKindTable[19].paramCount, 18);
  EXPECT_EQ(CmdKindTable[0].paramCount, 0);
  EXPECT_EQ(CmdKindTable[11].paramCount, 0);
  EXPECT_STREQ(CmdKindTable2[1].label, "フローの変更");
  // Entries 2..24 of CmdKindTable2 mirror CmdKindTable from index 17 on, so k = 2 pairs with 17
  // and k = 24 with 39. The streamed k names the failing index.
  for (int k = 2; k < 25; ++k) {
    EXPECT_STREQ(CmdKindTable2[k].label, CmdKindTable[k + 15].label) << k;
    EXPECT_EQ(CmdKindTable2[k].paramCount, CmdKindTable[k + 15].paramCount) << k;
  }
}

TEST(NameTables, EffectDescriptors) {
  // Descriptors sit five per effect kind, so 5 * 4 + 4 is slot 4 of kind 4.
  const cParamInfo& waveRoughness = CharaEffectParamTable[5 * 4 + 4];
  EXPECT_STREQ(waveRoughness.label, "波の粗さ(dot)");
  EXPECT_EQ(waveRoughness.defaultValue, 2);
  EXPECT_EQ(ScrEffectParamTable[5 * 7 + 4].defaultValue, 10);
  EXPECT_EQ(ScrEffectParamTable[5 * 10 + 3].defaultValue, 8);
  EXPECT_EQ(ScrEffectParamTable[5 * 12 + 3].minimum, -320);
  // Slot 0 of each kind from 1 up is the running-time descriptor, while kind 0's slot 0 has an
  // empty label.
  for (int k = 1; k < kCharaEffectKinds; ++k)
    EXPECT_STREQ(CharaEffectParamTable[5 * k].label, "実行時間(1/10s)");
  EXPECT_STREQ(CharaEffectParamTable[0].label, "");
}

// KindToCode reads these globals back through the callbacks installed below, so the test can flip
// playback state and replay version between calls.
bool replaying = false;
bool ReadPlayback() { return replaying; }
std::uint32_t replayVersion = 0;
std::uint32_t ReadReplayVersion() { return replayVersion; }

TEST(NameTables, KindToCode) {
  // With no playback callback only the arguments decide: kind 0 gives 2 or 3 depending on which
  // flag is set, and kind 9 gives 0 or 3.
  SetKindToCodePlayback(nullptr);
  EXPECT_EQ(KindToCode(0, 1, 0), 2);
  EXPECT_EQ(KindToCode(0, 0, 1), 3);
  EXPECT_EQ(KindToCode(9, 1, 0), 0);
  EXPECT_EQ(KindToCode(9, 0, 1), 3);
  // codes[kind] is the expected result for kinds 1..8 with both flags clear; the loop never reads
  // index 0.
  const int codes[] = {0, 2, 3, 6, 7, 8, 9, 10, 11};
  for (int kind = 1; kind <= 8; ++kind) EXPECT_EQ(KindToCode(kind, 0, 0), codes[kind]);

  // The rule follows the version of the replay played, never the version of
  // the last file opened (stage play reads its ranking file afterwards).
  SetKindToCodePlayback(ReadPlayback);
  SetKindToCodeReplayVersion(ReadReplayVersion);
  replaying = true;
  // The global is saved and restored at the end. It is set to a later value here to show that the
  // rule does not read it.
  const std::uint32_t saved = FileVersion;
  FileVersion = 829;
  struct Case {
    std::uint32_t version;
    int keepNine;
    int expected;
  } cases[] = {{777, 0, 0}, {777, 1, 0}, {778, 1, 2}, {779, 1, 2}, {780, 1, 0}, {780, 0, 2}, {0, 1, 0}, {0, 0, 2}};
  for (const Case& c : cases) {
    replayVersion = c.version;
    EXPECT_EQ(KindToCode(9, c.keepNine, 0), c.expected) << c.version;
  }
  replayVersion = 829;
  FileVersion = 778;  // a ranking file of its time opened last: no old rule
  EXPECT_EQ(KindToCode(9, 1, 0), 0);
  replaying = false;
  replayVersion = 778;
  EXPECT_EQ(KindToCode(9, 1, 0), 0);  // not during playback
  FileVersion = saved;
  // Clearing both hooks returns KindToCode to its argument-only rule for later tests.
  SetKindToCodePlayback(nullptr);
  SetKindToCodeReplayVersion(nullptr);
}

TEST(PathTable, Entries) {
  // Paths are stored with backslash separators whatever the host.
  EXPECT_STREQ(PathTable[kPathSystem], "data\\System.dat");
  EXPECT_STREQ(PathTable[kPathBgm], "data\\database\\Bgm.dat");
  EXPECT_STREQ(PathTable[kPathWindow], "user_data\\Window.dat");
  // Each odd entry from 5 to 35 pairs with the next even one. The twin swaps the leading four
  // characters, data, for default.
  for (int i = 5; i <= 35; i += 2) {
    std::string data = PathTable[i], twin = PathTable[i + 1];
    EXPECT_EQ("default" + data.substr(4), twin) << i;
  }
  EXPECT_STREQ(FileExtTable[3], "rkg");
}

TEST(PathTable, CreateDefaultData) {
  qmtest::TempDir dir;
  EXPECT_FALSE(CreateDefaultData(nullptr));  // neither folder
  EXPECT_FALSE(std::filesystem::exists("data"));

  dir.Write("default/database/Bgm.dat", "bgm");
  dir.Write("default/System.dat", "sys");
  EXPECT_TRUE(CreateDefaultData(nullptr));  // the headless box answers yes
  EXPECT_EQ(dir.Read("data/database/Bgm.dat"), "bgm");
  EXPECT_EQ(dir.Read("data/System.dat"), "sys");

  std::filesystem::remove_all("default");
  EXPECT_TRUE(CreateDefaultData(nullptr));  // data present: nothing asked
}

TEST(PathTable, FailedCopyLeavesNoDataFolder) {
  qmtest::TempDir dir;
  dir.Write("default/System.dat", "sys");
  // A named pipe cannot be copied as a file.
  ASSERT_EQ(::mkfifo("default/pipe", 0600), 0);
  EXPECT_FALSE(CreateDefaultData(nullptr));
  EXPECT_FALSE(std::filesystem::exists("data"));
  // After the failed copy only the default folder is left: no data folder and no partial entry.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

// A copy killed before it is whole leaves no data\ (every later start would
// fail on it), and the next start's copy is whole.
TEST(PathTable, AnInterruptedCopyLeavesNoDataFolder) {
  qmtest::TempDir dir;
  dir.Write("default/System.dat", "sys");
  dir.Write("default/database/Bgm.dat", "bgm");
  // A hook that returns false makes every atomic write fail, so the copy stops partway.
  platform::SetAtomicWriteHookForTest([](const char*) { return false; });
  EXPECT_FALSE(CreateDefaultData(nullptr));
  // The hook is cleared before the retry so the second copy runs normally.
  platform::SetAtomicWriteHookForTest(nullptr);
  EXPECT_FALSE(std::filesystem::exists("data"));
  // The retry succeeds and copies the nested file too, so the failed attempt left nothing that
  // blocks it.
  EXPECT_TRUE(CreateDefaultData(nullptr));
  EXPECT_EQ(dir.Read("data/database/Bgm.dat"), "bgm");
}

TEST(Cmd, GetCmdNumSkipsDisabledEntries) {
  // The middle entry is built with 0 and is the one the counts below skip.
  std::vector<cCmd> menu = {cCmd(1, "a"), cCmd(0, "b"), cCmd(1, "c")};
  // GetCmdNum maps a position among enabled entries to a menu index. Position 1 lands on index 2
  // because b is skipped, and positions past the enabled ones, or negative, give 0.
  EXPECT_EQ(cCmd::GetCmdNum(0, menu), 0);
  EXPECT_EQ(cCmd::GetCmdNum(1, menu), 2);
  EXPECT_EQ(cCmd::GetCmdNum(2, menu), 0);
  EXPECT_EQ(cCmd::GetCmdNum(-1, menu), 0);
}

}  // namespace
