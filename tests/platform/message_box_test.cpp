/*
 * Checks the message-box layer in three forms. Headless, MessageBox answers with the box's default
 * button or with the next line of a scripted answers file, and writes each box to standard error.
 * MessageBoxTemplate builds a dialog layout with the text, one button per answer, and a size that
 * grows with the text. Two key tests drive a box through test hooks that run once the box is up:
 * one box is drawn by the dialog manager, the other runs in its own window.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/dialog/answers.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/message_box_window.h"
#include "platform/dialog/message_dialog.h"
#include "platform/window/virtual_keys.h"

#include <vector>
#include "platform/os/text.h"
#include "support/temp_dir.h"

namespace {

class MessageBoxes : public ::testing::Test {
 protected:
  // Clears the answers file after each test, so a script that is not used up does not answer boxes
  // in later tests.
  void TearDown() override { platform::SetAnswersFileForTest(""); }
};

// With no answers file, each box returns its default button: the first one, or the second when
// MB_DEFBUTTON2 is set.
TEST_F(MessageBoxes, HeadlessBoxesTakeTheirDefaultButton) {
  struct Case {
    UINT type;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::MessageBox("t", "c", c.type), c.answer) << c.type;
}

TEST_F(MessageBoxes, ScriptedAnswersAreTakenInOrderAndEveryBoxIsWrittenToStandardError) {
  qmtest::TempDir dir;
  // Answers are matched in any case and a CRLF ending is accepted: "no" gives IDNO for the first
  // box, "Cancel" gives IDCANCEL for the second, "yes" does not fit the OK/Cancel third box so its
  // default (Cancel) is taken, and "ok" answers the fourth box.
  dir.Write("answers.txt", "no\r\nCancel\nyes\nok\n");
  platform::SetAnswersFileForTest(dir.path() + "/answers.txt");
  ::testing::internal::CaptureStderr();
  // Line breaks join the lines with a space; one at the end adds nothing.
  EXPECT_EQ(platform::MessageBox(Sjis("既に起動しています。\n\n再起動しますか？\n"), Sjis("二重起動"), MB_YESNO), IDNO);
  EXPECT_EQ(platform::MessageBox("a", "b", MB_OKCANCEL), IDCANCEL);
  // An answer that does not fit the buttons takes the default.
  EXPECT_EQ(platform::MessageBox("a", "b", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  EXPECT_EQ(platform::MessageBox("100%", Sjis("エラー"), MB_OK), IDOK);
  // The answers are used up: the default again.
  EXPECT_EQ(platform::MessageBox("a", "b", MB_YESNO), IDYES);
  // Each box writes one line: "messagebox: ", caption, ": ", text with its line breaks joined, "
  // -> ", and the answer in lower case. The "100%" text shows that a percent sign comes out as
  // written.
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "messagebox: 二重起動: 既に起動しています。 再起動しますか？ -> no\n"
            "messagebox: b: a -> cancel\n"
            "messagebox: b: a -> cancel\n"
            "messagebox: エラー: 100% -> ok\n"
            "messagebox: b: a -> yes\n");
}

// The template holds the static text first, then the buttons in order (OK before Cancel, Yes
// before No), and exactly one default push button, chosen by MB_DEFBUTTON2.
TEST(MessageBoxLook, ButtonsCaptionsAndDefaultFollowTheType) {
  struct Case {
    UINT type;
    std::vector<int> ids;
    std::vector<std::string> captions;
    int defaultId;
  };
  const Case cases[] = {
      {MB_OK | MB_ICONERROR, {IDOK}, {"OK"}, IDOK},
      {MB_OKCANCEL, {IDOK, IDCANCEL}, {"OK", Sjis("キャンセル")}, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, {"OK", Sjis("キャンセル")}, IDCANCEL},
      {MB_YESNO, {IDYES, IDNO}, {Sjis("はい"), Sjis("いいえ")}, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, {Sjis("はい"), Sjis("いいえ")}, IDNO},
  };
  const std::string text = Sjis("データが存在しません！デフォルトデータを作成しますか？\n");
  for (const Case& c : cases) {
    const platform::DialogTemplate t = platform::MessageBoxTemplate(text, Sjis("エラー"), c.type);
    EXPECT_EQ(t.caption, Sjis("エラー"));
    // One static text item plus one item per button.
    ASSERT_EQ(t.items.size(), c.ids.size() + 1) << c.type;
    EXPECT_EQ(t.items[0].kind, platform::ControlKind::kStatic);
    EXPECT_EQ(t.items[0].caption, text);
    int defaults = 0;
    for (size_t i = 0; i < c.ids.size(); ++i) {
      const platform::DialogItem& b = t.items[i + 1];
      EXPECT_EQ(b.id, c.ids[i]);
      EXPECT_EQ(b.caption, c.captions[i]);
      const bool isDefault = b.kind == platform::ControlKind::kDefPushButton;
      defaults += isDefault;
      EXPECT_EQ(isDefault, b.id == c.defaultId) << c.type;
      // Buttons sit below the text and inside the box.
      EXPECT_GE(b.y, t.items[0].y + t.items[0].height);
      // Each button's right and bottom edges must stay within the template's width and height.
      EXPECT_LE(b.x + b.width, t.width);
      EXPECT_LE(b.y + b.height, t.height);
    }
    EXPECT_EQ(defaults, 1);
  }
}

// The four-line text (one line is empty) must make the box wider and its text area more than three
// times as tall as a one-character box.
TEST(MessageBoxLook, TheBoxGrowsWithTheTextAndKeepsItsLineFeeds) {
  const platform::DialogTemplate oneLine = platform::MessageBoxTemplate("a", "c", MB_OK);
  const std::string lines = Sjis("既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\nRunning this program now. Restart?");
  const platform::DialogTemplate threeLines = platform::MessageBoxTemplate(lines, Sjis("二重起動"), MB_YESNO);
  EXPECT_GT(threeLines.width, oneLine.width);
  EXPECT_GT(threeLines.items[0].height, oneLine.items[0].height * 3);
  // A line far wider than the screen wraps instead of widening the box past it.
  const platform::DialogTemplate wide = platform::MessageBoxTemplate(std::string(400, 'W'), "c", MB_OK);
  // DialogUnitsToPixels turns the template width into pixels; 400 'W's wrap into several lines and
  // keep the box under 640 pixels wide.
  EXPECT_LT(platform::DialogUnitsToPixels(wide.width), 640);
  EXPECT_GT(wide.items[0].height, oneLine.items[0].height * 3);
}

// Each case: the keys pressed in the box and the answer they give (0: none,
// the box stays open).
struct KeyCase {
  // Button flags of the box.
  UINT type;
  // Virtual keys, each pressed and released in turn.
  std::vector<int> keys;
  // The expected answer; 0 means the keys leave the box open.
  int answer;
};

// Arrows move between the two buttons and Tab moves on, wrapping (two Tabs return to Yes). Space
// or Return presses the focused button. Escape gives No, Cancel, or OK in an OK-only box, and 'Y'
// and 'N' act only in Yes/No boxes.
const KeyCase kKeyCases[] = {
    {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
    {MB_YESNO, {VK_RIGHT, VK_RETURN}, IDNO},
    {MB_YESNO | MB_DEFBUTTON2, {VK_LEFT, VK_RETURN}, IDYES},
    {MB_YESNO, {VK_TAB, VK_TAB, VK_SPACE}, IDYES},
    {MB_YESNO, {VK_ESCAPE}, IDNO},
    {MB_YESNO, {'N'}, IDNO},
    {MB_YESNO | MB_DEFBUTTON2, {'Y'}, IDYES},
    {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
    {MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
    {MB_OKCANCEL, {'N', 'Y'}, 0},  // shortcuts belong to Yes/No boxes only
    {MB_OK, {VK_ESCAPE}, IDOK},
};

// The hook runs once the dialog has started; each key goes in as a press followed by a release.
TEST(MessageBoxKeys, AnswerTheBoxDrawnByTheDialogManager) {
  for (const KeyCase& c : kKeyCases) {
    platform::SetDialogStartedHookForTest([&](HWND) {
      for (int key : c.keys) {
        platform::InjectDialogKey(key, true);
        platform::InjectDialogKey(key, false);
      }
    });
    // Headless, a box the keys left open takes its default button.
    const int expected = c.answer ? c.answer : platform::DefaultButton(c.type);
    EXPECT_EQ(platform::RunMessageBoxDialog(nullptr, "text", "caption", c.type), expected) << c.type;
  }
  // Clears the hook so later dialogs get no injected keys.
  platform::SetDialogStartedHookForTest(nullptr);
}

// A Return pushed for window id + 1000 comes first and must be ignored; only keys for this box's
// id may answer it.
TEST(MessageBoxKeys, AnswerTheBoxInItsOwnWindowAndKeysOfOtherWindowsAreLeftAlone) {
  for (const KeyCase& c : kKeyCases) {
    if (!c.answer) continue;  // that box would wait for more keys
    platform::SetMessageBoxWindowShownHookForTest([&](std::uint32_t id) {
      // Enter for another window must not answer this box.
      platform::PushWindowKeyForTest(id + 1000, VK_RETURN);
      for (int key : c.keys) platform::PushWindowKeyForTest(id, key);
    });
    EXPECT_EQ(platform::ShowMessageBoxWindow(Sjis("既に起動しています。\n再起動しますか？"), Sjis("二重起動"), c.type),
              c.answer)
        << c.type;
  }
  // Clears the hook so later boxes get no pushed keys.
  platform::SetMessageBoxWindowShownHookForTest(nullptr);
}

}  // namespace

