// The name-entry and file-selection dialogs answered through the scripted
// answers: the name's length limit and binding, the filters of the three
// modes, a cancelled save, and a replay file taken as a stage file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/game.h"
#include "app/main_window.h"
#include "kit/scene.h"
#include "data/stage/stage_loader.h"
#include "front/file_select_dialog.h"
#include "records/records_fixture.h"
#include "front/name_entry_dialog.h"
#include "kit/shell_hooks.h"
#include "records/option_data.h"
#include "kit/system_ini.h"
#include "platform/dialog/answers.h"
#include "platform/dialog/dialog_box.h"
#include "platform/dialog/file_browser.h"
#include "platform/os/files.h"
#include "platform/os/messages.h"
#include "platform/os/text.h"

namespace {

// Each test gets an owner message window set as MainWindow's handle, and the options name and
// shell hooks are saved. TearDown restores them in reverse order and points the scripted answers
// back at "".
struct DialogTest : FrontTest {
  HWND owner = nullptr;
  std::string savedName;
  ShellHooks savedHooks;
  void SetUp() override {
    FrontTest::SetUp();
    owner = platform::CreateMessageWindow(WindowProcThunk);
    MainWindow.SetHandle(owner);
    savedName = OptionData.m_strName;
    savedHooks = RegisteredShellHooks();
  }
  void TearDown() override {
    platform::SetAnswersFileForTest("");
    RegisteredShellHooks() = savedHooks;
    OptionData.m_strName = savedName;
    MainWindow.SetHandle(nullptr);
    DestroyWindow(owner);
    FrontTest::TearDown();
  }
  // Writes the scripted replies into the temp folder and makes the dialogs read them, one line per
  // dialog.
  void Answers(const std::string& lines) {
    dir.Write("answers.txt", lines);
    platform::SetAnswersFileForTest(dir.path() + "/answers.txt");
  }
};

// The ranking name handed to the stage-ranking hook by RankingName.
std::string rankingName;
std::string* RankingName() { return &rankingName; }

// Title choice 5 edits the options name: the answer "wxyz" is cut to three characters. A cancel
// returns 0 and leaves "wxy"; with English set, the logged label changes.
TEST_F(DialogTest, NameEntryKeepsThreeCharactersOfTheOptionsName) {
  Game.m_nTitleChoice = 5;
  OptionData.m_strName = "aaa";
  Answers("wxyz\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunNameEntryDialogNow(&MainWindow), 1);
  EXPECT_EQ(OptionData.m_strName, "wxy");
  Answers("cancel\n");
  SystemIni.English = 1;
  EXPECT_EQ(RunNameEntryDialogNow(&MainWindow), 0);
  SystemIni.English = 0;
  EXPECT_EQ(OptionData.m_strName, "wxy");
  // The box has no caption: its line is named by the label it shows.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "dialog: 登録名(3文字まで) -> 1\ndialog: Name -> 0\n");
}

// Outside the options, with a stage scene current, the name goes through the registered hook into
// rankingName. g_pSceneStage is cleared before the checks so that it never points at the destroyed
// local scene.
TEST_F(DialogTest, NameEntryOutsideTheOptionsEditsTheStagesRankingName) {
  Game.m_nTitleChoice = 0;
  OptionData.m_strName = "aaa";
  rankingName = "bbb";
  RegisteredShellHooks().stageRankingName = &RankingName;
  cScene stage;
  g_pSceneStage = &stage;
  Answers("qrs\n");
  EXPECT_EQ(RunNameEntryDialogNow(&MainWindow), 1);
  g_pSceneStage = nullptr;
  EXPECT_EQ(rankingName, "qrs");
  EXPECT_EQ(OptionData.m_strName, "aaa");
}

// Mode 0 lists stage and replay files, mode 1 replays only, and mode 2 only the .rpl4_829 kind.
TEST_F(DialogTest, FiltersListStageAndReplayFiles) {
  struct Case {
    int mode;
    const char* name;
    bool listed;
  } cases[] = {
      {0, "field.stg4_000", true}, {0, "run.rpl4_829", true},  {0, "stg4_000", false}, {0, "a.txt", false},
      {1, "run.rpl4_829", true},   {1, "field.stg4_000", false}, {2, "run.rpl4_829", true}, {2, "run.rpl4_700", false},
  };
  for (const Case& c : cases) {
    const std::string filter = FileSelectFilter(c.mode);
    // The filter is a description, a '\0', then the patterns; starting one past the first '\0'
    // takes the pattern text alone.
    const std::string patterns = filter.c_str() + filter.find('\0') + 1;
    EXPECT_EQ(platform::MatchesFilePatterns(c.name, patterns), c.listed) << c.mode << " " << c.name;
  }
  const std::string save = FileSelectFilter(2);
  // The length 38 keeps the embedded zeros: 25 characters of description, a zero, 10 of pattern,
  // then two zeros.
  EXPECT_EQ(save, std::string("ReplayFile ( *.rpl4_829 )\0*.rpl4_829\0\0", 38));
}

// The answer picks the file in data\stg4 and its path comes back. A cancelled save (mode 2)
// returns 0, empties the proposed path and writes no replay file.
TEST_F(DialogTest, FileDialogsHandBackThePathOrNothing) {
  platform::MakeDirectory("data");
  platform::MakeDirectory("data\\stg4");
  dir.Write("data/stg4/field.stg4_000", "x");
  std::string path;
  Answers("field.stg4_000\n");
  EXPECT_EQ(RunFileSelectDialogNow(&MainWindow, 0, path), 1);
  EXPECT_NE(path.find("field.stg4_000"), std::string::npos);

  path = "proposed";
  Answers("cancel\n");
  EXPECT_EQ(RunFileSelectDialogNow(&MainWindow, 2, path), 0);
  EXPECT_EQ(path, "");
  EXPECT_FALSE(platform::FileExists("user_data\\rpl4\\proposed.rpl4_829"));
}

// The browser speaks the game's language: Japanese words unless English is
// set; the line on standard error names the caption the user saw, never
// the host's, which is not shown.
TEST_F(DialogTest, FileDialogsSpeakTheGamesLanguageAndLogWhatTheyShow) {
  struct Case {
    int english, mode;
    const char* caption;  // UTF-8
    const char* name;
    const char* ok;
    const char* cancel;
  } cases[] = {
      {0, 0, "ステージファイルの読み込み", "ファイル名:", "開く", "キャンセル"},
      {0, 2, "リプレイファイルの保存", "ファイル名:", "保存", "キャンセル"},
      {1, 1, "load replay file", "File name:", "Open", "Cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    SystemIni.English = c.english;
    std::vector<std::string> words;
    platform::SetDialogStartedHookForTest([&](HWND hwnd) {
      // Only a window with an OK control is the browser itself; the host window that opens first
      // is skipped.
      if (!platform::GetDlgItem(hwnd, IDOK)) return;  // the host
      // The words read are the caption, control 1090, OK and Cancel, each converted from CP932 to
      // UTF-8 for the comparison.
      for (HWND item : {hwnd, platform::GetDlgItem(hwnd, 1090), platform::GetDlgItem(hwnd, IDOK),
                        platform::GetDlgItem(hwnd, IDCANCEL)}) {
        std::string text;
        platform::GetControlText(item, text);
        words.push_back(platform::Cp932ToUtf8(text));
      }
    });
    Answers("cancel\n");
    std::string path;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunFileSelectDialogNow(&MainWindow, c.mode, path), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    // The hook and the language are reset after each case so that the next case starts from
    // Japanese with no hook.
    platform::SetDialogStartedHookForTest(nullptr);
    SystemIni.English = 0;
    EXPECT_EQ(words, (std::vector<std::string>{c.caption, c.name, c.ok, c.cancel}));
    EXPECT_NE(err.find(std::string("dialog: ") + c.caption + " -> 0"), std::string::npos) << err;
    EXPECT_EQ(err.find("ファイルの選択"), std::string::npos) << err;
  }
}

// Both files hold the same eight bytes. The replay test matches the extension without regard to
// case, a folder named rpl4_dir does not make a replay, and the trailer check on the replay passes
// without a message box.
TEST_F(DialogTest, ReplayFilesAreNotJudgedByTheirLastWord) {
  dir.Write("user_data/rpl4/a.rpl4_829", std::string("\x3d\x03\x00\x00\x01\x02\x03\x04", 8));
  dir.Write("data.stg4_000", std::string("\x3d\x03\x00\x00\x01\x02\x03\x04", 8));
  EXPECT_TRUE(IsReplayFileName("user_data\\rpl4\\a.RPL4_829"));
  EXPECT_FALSE(IsReplayFileName("data\\rpl4_dir\\a.stg4_000"));
  EXPECT_EQ(BoxesDuring([] { EXPECT_EQ(CheckStageTrailer("user_data\\rpl4\\a.rpl4_829"), 1); }), 0);
}

}  // namespace
