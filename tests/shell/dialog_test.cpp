/*
 * Tests the game's dialog layer as it runs without a screen. In most tests a probe dialog on the
 * name-entry template records each key, dialog-key and scroll message that reaches it. Keys, text
 * and input-method compositions are injected from inside the modal loop through the dialog-started
 * hook. The Dialogs fixture makes a message window the main window's handle and clears the answers
 * file, the hook and the composition afterwards. Run installs the hook so that the injected
 * actions, and anything they post, are handled before RunModal returns. Other tests cover the
 * start-up dialog and its boot file, the name-entry layout, the scripted file browsers, file
 * patterns and the keyboard hook.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/boot_data.h"
#include "kit/ctrl_binding.h"
#include "kit/dialog_base.h"
#include "kit/file_dialogs.h"
#include "base/game_messages.h"
#include "kit/dialog_key_hook.h"
#include "kit/dialog_resources.h"
#include "app/main_window.h"
#include "app/start_dialog.h"
#include "kit/system_ini.h"
#include "kit/window_registry.h"
#include "platform/dialog/answers.h"
#include "platform/dialog/dialog_box.h"
#include "platform/dialog/dialog_canvas.h"
#include "platform/dialog/glyphs.h"
#include "platform/os/files.h"
#include "platform/dialog/keyboard_hook.h"
#include "platform/dialog/message_dialog.h"
#include "platform/os/messages.h"
#include "platform/os/text.h"
#include "platform/window/virtual_keys.h"
#include "support/temp_dir.h"

namespace {

// One recorded message: its id and wParam are enough to tell which key or scroll line arrived.
struct Seen {
  UINT msg;
  WPARAM wParam;
};

// A dialog on the name-entry template (edit 1003, OK 1000) that records
// what reaches it and binds its edit field to a string.
class ProbeDialog : public cDialogBase {
 public:
  // m_Param is set in the initializer list, so it already holds the binding when Create runs and
  // when OnInitDialog later reads it.
  explicit ProbeDialog(const BindingParam& param) : m_Param(param) {
    Create(102, &MainWindow, 1, &WindowRegistry);
    SetClientRect(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
  }
  // Only key, dialog-key and scroll messages are recorded, in arrival order, before DialogProc
  // handles them. A WM_CLOSE then ends the dialog with 0, the result the close tests expect from
  // RunModal.
  LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_GAME_DIALOGKEY || msg == WM_HSCROLL ||
        msg == WM_VSCROLL) {
      seen.push_back(Seen{msg, wParam});
    }
    const LRESULT r = DialogProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CLOSE) Close(0);
    return r;
  }
  // The binding and the probe are both added as controls, so every key handed to controls reaches
  // the probe. The probe needs its owner set before any key arrives. Focus goes to edit 1003 so
  // that injected keys and text land in the field.
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override {
    cDialogBase::OnInitDialog(wParam, lParam);
    m_Binding.AttachEdit(this, m_Param);
    AddCtrl(&m_Binding);
    AddCtrl(&m_KeyProbe);
    m_KeyProbe.m_lpOwner = this;
    platform::SetFocus(platform::GetDlgItem(m_hWnd, 1003));
  }
  // Only OK (1000) copies the field back into the bound string through StoreCtrls and then closes
  // with 1. Other commands reach only the base handler.
  void OnCommand(WPARAM wParam, LPARAM lParam) override {
    cDialogBase::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == 1000) {
      StoreCtrls();
      Close(1);
    }
  }
  // Reads the edit field's current text, up to 5120 bytes.
  std::string Text() {
    std::string text;
    GetDlgItemString(m_hWnd, 1003, text, 5120);
    return text;
  }
  // Returns the end of the edit's selection; with nothing selected this is the caret offset, which
  // the tests compare with byte counts.
  DWORD Caret() {
    DWORD start = 0, end = 0;
    SendMessageA(platform::GetDlgItem(m_hWnd, 1003), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return end;
  }

  // A control that only logs each key given to controls into its owner's keysToControls.
  struct KeyProbe : cCtrl {
    void OnKey(int key, LPARAM, int) override { m_lpOwner->keysToControls.push_back(key); }
    ProbeDialog* m_lpOwner = nullptr;
  };

  BindingParam m_Param;
  cCtrlBinding m_Binding;
  KeyProbe m_KeyProbe;
  std::vector<Seen> seen;
  std::vector<int> keysToControls;
};

// Drains this thread's queue without blocking, so messages posted by injected keys (scroll lines,
// closes) are handled before the test looks.
void DispatchPosted() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

class Dialogs : public ::testing::Test {
 protected:
  // The message window becomes MainWindow's handle so dialogs have an owner. The empty answers
  // path gives the headless default answers.
  void SetUp() override {
    owner = platform::CreateMessageWindow(WindowProcThunk);
    MainWindow.SetHandle(owner);
    platform::SetAnswersFileForTest("");
  }
  // Undoes each global test setting, the hook first, so no later dialog calls a lambda holding
  // this test's locals.
  void TearDown() override {
    platform::SetDialogStartedHookForTest(nullptr);
    platform::SetAnswersFileForTest("");
    platform::SetCompositionText("");
    MainWindow.SetHandle(nullptr);
    DestroyWindow(owner);
  }
  // Writes the scripted answers, one per line, and points the dialog layer at that file.
  void Answers(const std::string& lines) {
    dir.Write("answers.txt", lines);
    platform::SetAnswersFileForTest(dir.path() + "/answers.txt");
  }
  // Runs the dialog; `during` acts inside it, then it is closed with OK.
  INT_PTR Run(ProbeDialog& dialog, const std::function<void(HWND)>& during) {
    // Once `during` returns, the posted messages are dispatched inside the hook, so an injected
    // Enter or close takes effect while the dialog still runs.
    platform::SetDialogStartedHookForTest([&](HWND hwnd) {
      during(hwnd);
      DispatchPosted();
    });
    // Blocks until the dialog calls Close and returns the value given there: 1 from OK, 0 from
    // WM_CLOSE.
    return dialog.RunModal(0);
  }
  qmtest::TempDir dir;
  HWND owner = nullptr;
};

TEST_F(Dialogs, TheHookCopiesKeysToTheDialogAsTheFocusedControlGetsThem) {
  std::string name = "ab";
  ProbeDialog dialog(BindingParam{1003, &name, 0, 0, 0, 0});
  bool moved = false;
  Run(dialog, [&](HWND) {
    // With "ab" bound the caret starts at 0, so reading 1 proves the focused edit itself took the
    // Right key.
    platform::InjectDialogKey(VK_RIGHT, true);
    moved = dialog.Caret() == 1;
    platform::InjectDialogKey(VK_LEFT, true);
    platform::InjectDialogKey(VK_LEFT, false);
    // Tab and 'A' are not dialog keys (see the IsDialogKey test), so neither should yield
    // WM_GAME_DIALOGKEY.
    platform::InjectDialogKey(VK_TAB, true);
    platform::InjectDialogKey('A', true);
  });
  EXPECT_TRUE(moved) << "the focused edit moves its caret";
  // Right and Left: the dialog key first, then the key itself, which posts
  // a scroll line and reaches every control.
  std::vector<Seen> expected{
      {WM_GAME_DIALOGKEY, VK_RIGHT}, {WM_GAME_DIALOGKEY, VK_LEFT}, {WM_KEYUP, VK_LEFT},
      {WM_KEYDOWN, 'A'},             {WM_KEYDOWN, VK_RIGHT},       {WM_KEYDOWN, VK_LEFT},
      {WM_HSCROLL, 1},               {WM_HSCROLL, 0},
  };
  ASSERT_GE(dialog.seen.size(), 4u);
  std::vector<Seen> keysOnly;
  for (const Seen& s : dialog.seen) keysOnly.push_back(s);
  auto count = [&](UINT msg, WPARAM w) {
    int n = 0;
    for (const Seen& s : keysOnly) n += s.msg == msg && s.wParam == w;
    return n;
  };
  // Each expected message must arrive exactly once, so a duplicate fails just as a miss does.
  for (const Seen& e : expected) EXPECT_EQ(count(e.msg, e.wParam), 1) << e.msg << " " << e.wParam;
  EXPECT_EQ(count(WM_KEYDOWN, VK_TAB), 0) << "Tab is never copied";
  EXPECT_EQ(count(WM_GAME_DIALOGKEY, 'A'), 0);
  // The dialog key arrives before the key message it turns into.
  size_t dialogKey = 0, keyDown = 0;
  // The loop keeps the last index of each message; since each one was shown above to arrive once,
  // these are their only places.
  for (size_t i = 0; i < keysOnly.size(); ++i) {
    if (keysOnly[i].msg == WM_GAME_DIALOGKEY && keysOnly[i].wParam == VK_RIGHT) dialogKey = i;
    if (keysOnly[i].msg == WM_KEYDOWN && keysOnly[i].wParam == VK_RIGHT) keyDown = i;
  }
  EXPECT_LT(dialogKey, keyDown);
  // The probe control got Right too, so keys reach the controls as well as the dialog.
  EXPECT_NE(std::find(dialog.keysToControls.begin(), dialog.keysToControls.end(), VK_RIGHT),
            dialog.keysToControls.end());
}

TEST_F(Dialogs, EnterDuringACompositionGoesOnlyToTheInputMethod) {
  std::string name;
  ProbeDialog dialog(BindingParam{1003, &name, 0, 0, 0, 0});
  bool stillOpen = false;
  bool copied = true;
  const INT_PTR result = Run(dialog, [&](HWND hwnd) {
    // Starts a composition; while it is open, Enter belongs to the input method alone.
    platform::InjectDialogComposition("か");
    const size_t before = dialog.seen.size();
    platform::InjectDialogKey(VK_RETURN, true);
    DispatchPosted();
    // Any newly recorded message would mean the Enter leaked to the dialog.
    copied = dialog.seen.size() != before;
    stillOpen = platform::GetDlgItem(hwnd, 1003) != nullptr && dialog.Handle() != nullptr;
    platform::InjectDialogText("花");  // the composition is committed
    // With the composition committed, Enter presses OK: the result is 1 and the bound string holds
    // the committed character.
    platform::InjectDialogKey(VK_RETURN, true);  // now Enter presses OK
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(copied) << "the dialog receives nothing";
  EXPECT_EQ(result, 1);
  EXPECT_EQ(name, Sjis("花"));
}

// Each case runs its own dialog bound with a limit of three characters. "wxyz" typed one by one
// loses z. "ab" plus one double-byte character is three characters in four bytes and is kept.
// "abcdef" arrives in one paste, does not fit, and is undone whole, leaving "".
TEST_F(Dialogs, NameFieldKeepsThreeCharactersCountingDoubleBytesOnce) {
  struct Case {
    std::vector<const char*> typed;  // UTF-8, one entry per typing
    const char* expected;            // UTF-8
  } cases[] = {
      {{"w", "x", "y", "z"}, "wxy"},
      {{"a", "b", "花"}, "ab花"},
      {{"abcdef"}, ""},  // a paste that does not fit is undone
  };
  for (const Case& c : cases) {
    std::string name;
    ProbeDialog dialog(cCtrlBinding::Bind(1003, &name, 3, 1));
    // The 99 sentinel makes the check fail if the caret was never read.
    DWORD caret = 99;
    Run(dialog, [&](HWND) {
      for (const char* t : c.typed) platform::InjectDialogText(t);
      caret = dialog.Caret();
      platform::InjectDialogKey(VK_RETURN, true);
    });
    EXPECT_EQ(name, Sjis(c.expected)) << c.expected;
    // The caret sits at the end in bytes: for "ab花" that is 2 + 2 = 4 in CP932.
    EXPECT_EQ(caret, static_cast<DWORD>(Sjis(c.expected).size())) << "the caret stays at the end";
  }
}

// Byte limits (a line limit, the field's capacity) cut between characters:
// a double-byte character moves or goes whole, never leaving half of itself.
TEST_F(Dialogs, ByteLimitsNeverSplitADoubleByteCharacter) {
  struct Case {
    const char* what;
    // The 3 in the first case is its line limit, and the 3 in the second is the field's capacity.
    BindingParam param;  // the value pointer is filled in below
    const char* typed;     // UTF-8
    const char* expected;  // UTF-8
  } cases[] = {
      {"line limit of 3 bytes", {1003, nullptr, 0, 3, 2, 0}, "ab花", "ab\r\n花"},
      {"capacity of 3 bytes", {1003, nullptr, 3, 0, 0, 0}, "a花", "a"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    // The value pointer is set here because text is new in each iteration.
    c.param.value = &text;
    ProbeDialog dialog(c.param);
    Run(dialog, [&](HWND) {
      platform::InjectDialogText(c.typed);
      platform::InjectDialogKey(VK_RETURN, true);
    });
    EXPECT_EQ(text, Sjis(c.expected));
  }
}

// 1030 bytes typed on one line wrap after 1024, leaving 1024 'a', CRLF, and 6 'a'.
TEST_F(Dialogs, LongLinesWrapOntoTheNextLineAndBackspaceKeepsAFullLineBreak) {
  std::string text;
  ProbeDialog dialog(BindingParam{1003, &text, 0, 0, 0, 0});
  std::string afterJoin;
  Run(dialog, [&](HWND) {
    platform::InjectDialogText(std::string(1030, 'a'));
    // Backspace right after the break would join a full line with the next.
    SendMessageA(platform::GetDlgItem(dialog.Handle(), 1003), EM_SETSEL, 1026, 1026);
    platform::InjectDialogKey(VK_BACK, true);
    platform::InjectDialogKey(VK_BACK, false);
    afterJoin = dialog.Text();
    platform::InjectDialogKey(VK_RETURN, true);
  });
  const std::string wrapped = std::string(1024, 'a') + "\r\n" + std::string(6, 'a');
  EXPECT_EQ(text, wrapped);
  EXPECT_EQ(afterJoin, wrapped);
}

TEST_F(Dialogs, ClosingTheWindowClosesTheDialogWithZeroAndNothingRunsTwice) {
  std::string name;
  ProbeDialog dialog(BindingParam{1003, &name, 0, 0, 0, 0});
  INT_PTR nested = -5;
  const INT_PTR result = Run(dialog, [&](HWND hwnd) {
    // A second RunModal on a dialog that is already running returns 0 at once rather than running
    // it again.
    nested = dialog.RunModal(0);
    // The close reaches WindowProc, whose Close(0) makes the outer RunModal return 0.
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(result, 0);
  // Escape in the dialog is the dialog's (IDCANCEL), never the main window's close.
  ProbeDialog again(BindingParam{1003, &name, 0, 0, 0, 0});
  Run(again, [&](HWND hwnd) {
    platform::InjectDialogKey(VK_ESCAPE, true);
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
  });
  MSG msg;
  // No WM_CLOSE waits in the owner's queue, so the Escape was not turned into a close of the main
  // window.
  EXPECT_FALSE(PeekMessageA(&msg, owner, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
}

// A close posted to the window under a box over a dialog (the close of the
// program's window, whose handler may wait for the thread that asked for the
// dialog) ends the box, then the dialog, each as its own close does, and
// reaches the window once, after both.
TEST_F(Dialogs, AClosePostedToTheWindowEndsTheStackedDialogsThenReachesTheWindow) {
  // Statics, because the window procedure is a capture-free lambda; they are reset for each run.
  static int closes = 0;
  static bool closedUnderADialog = false;
  static std::vector<HWND> started;
  closes = 0;
  closedUnderADialog = false;
  started.clear();
  // Counts closes. A close handled while a dialog runs would post closes to every started dialog,
  // and the test expects that branch never to run.
  HWND window = platform::CreateMessageWindow([](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
    if (msg != WM_CLOSE) return 0;
    ++closes;
    if (platform::DialogRunning()) {
      closedUnderADialog = true;
      for (HWND dialog : started) PostMessageA(dialog, WM_CLOSE, 0, 0);  // nothing else would end them
    }
    return 0;
  });
  MainWindow.SetHandle(window);
  platform::SetHeadlessDialogsWaitForTest(true);
  int boxAnswer = 0;
  // The first start (the probe dialog) posts a close to the window and opens a yes/no box over the
  // dialog. The box's own start returns early.
  platform::SetDialogStartedHookForTest([&](HWND hwnd) {
    started.push_back(hwnd);
    if (started.size() > 1) return;  // the box's own start
    PostMessageA(window, WM_CLOSE, 0, 0);
    boxAnswer = platform::RunMessageBoxDialog(window, "?", "", MB_YESNO);
  });
  std::string name;
  ProbeDialog dialog(BindingParam{1003, &name, 0, 0, 0, 0});
  // The held close ends the box with IDNO first, then the dialog with 0, as each one's own close
  // does.
  EXPECT_EQ(dialog.RunModal(0), 0);
  platform::SetHeadlessDialogsWaitForTest(false);
  EXPECT_EQ(boxAnswer, IDNO);
  // The window has seen no close yet; it gets exactly one only when the queue is drained after
  // both dialogs ended.
  EXPECT_EQ(closes, 0);
  DispatchPosted();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(closedUnderADialog);
  MainWindow.SetHandle(owner);
  DestroyWindow(window);
}

// An empty answer takes the headless default. "cancel" must start nothing and write no file.
TEST_F(Dialogs, StartDialogAnswersSetBootDataAndItsFile) {
  struct Case {
    const char* answer;  // "" : headless default
    bool started;
    std::int32_t drawing, dontAsk;
  } cases[] = {
      {"", true, 1, 0},
      {"ok\n", true, 1, 0},
      {"DirectDraw|次回からこのダイアログを表示しない\n", true, 0, 1},
      {"cancel\n", false, 1, 0},
  };
  for (const Case& c : cases) {
    // The file is removed and the folder made again so each case reads only its own write;
    // failures of either are ignored.
    std::remove((dir.path() + "/user_data/Boot.dat").c_str());
    ::mkdir((dir.path() + "/user_data").c_str(), 0755);
    BootData = cBootData();
    if (*c.answer) {
      Answers(c.answer);
    } else {
      platform::SetAnswersFileForTest("");
    }
    EXPECT_EQ(RunStartDialog(), c.started) << c.answer;
    EXPECT_EQ(BootData.m_nDrawing, c.drawing) << c.answer;
    EXPECT_EQ(BootData.m_nDontAsk, c.dontAsk) << c.answer;
    const std::string file = dir.Read("user_data/Boot.dat");
    if (!c.started) {
      EXPECT_TRUE(file.empty()) << "a cancelled dialog writes nothing";
      continue;
    }
    // The file is five 32-bit words (20 bytes) read in host byte order. Words 2 and 3 mirror the
    // drawing choice and the don't-ask flag, and the others are fixed.
    ASSERT_EQ(file.size(), 20u);
    std::int32_t words[5];
    std::memcpy(words, file.data(), 20);
    EXPECT_EQ(words[0], 829);
    EXPECT_EQ(words[1], 2);
    EXPECT_EQ(words[2], c.drawing);
    EXPECT_EQ(words[3], c.dontAsk);
    EXPECT_EQ(words[4], 0);
  }
  BootData = cBootData();
}

// The start-up dialog by keyboard: arrows on a radio button stay inside its
// group (and go round it), on a push button they go to the other button;
// Tab moves between controls; Enter presses the button drawn as the
// default: the focused push button, else "ゲーム開始".
TEST_F(Dialogs, StartDialogByKeyboard) {
  ::mkdir((dir.path() + "/user_data").c_str(), 0755);
  // Traces: Right moves from Start (1000) to Cancel (1001), which becomes the default, so Enter
  // cancels. A following Down returns to Start. Two Tabs reach the radio group, where arrows
  // change the drawing choice to 0.
  struct Case {
    const char* name;
    std::vector<int> keys;
    bool started;
    std::int32_t drawing;
    WORD shownDefault;  // the button drawn as the default before Enter
  } cases[] = {
      {"arrows go from button to button", {VK_RIGHT, VK_DOWN}, true, 1, 1000},
      {"the button an arrow reaches is the default", {VK_RIGHT}, false, 1, 1001},
      {"arrows go round the radio group", {VK_TAB, VK_TAB, VK_RIGHT, VK_RIGHT, VK_DOWN}, true, 0, 1000},
      {"up from the first radio goes round too", {VK_TAB, VK_TAB, VK_UP}, true, 0, 1000},
      {"tab moves on without checking", {VK_TAB, VK_TAB, VK_TAB}, true, 1, 1000},
      {"a focused button is the default", {VK_TAB}, false, 1, 1001},
  };
  for (const Case& c : cases) {
    platform::SetAnswersFileForTest("");
    BootData = cBootData();
    WORD shown = 0;
    platform::SetDialogStartedHookForTest([&](HWND hwnd) {
      for (int key : c.keys) {
        // Each key is pressed and released, as a user would.
        platform::InjectDialogKey(key, true);
        platform::InjectDialogKey(key, false);
      }
      // Reads which button is drawn as the default before Enter presses it.
      shown = static_cast<WORD>(platform::GetDlgCtrlID(platform::ShownDefaultButton(hwnd)));
      platform::InjectDialogKey(VK_RETURN, true);
    });
    EXPECT_EQ(RunStartDialog(), c.started) << c.name;
    EXPECT_EQ(BootData.m_nDrawing, c.drawing) << c.name;
    EXPECT_EQ(shown, c.shownDefault) << c.name;
  }
  platform::SetDialogStartedHookForTest(nullptr);
  BootData = cBootData();
}

// The name entry's label stands on one line in its box, beside the field.
TEST(DialogTemplates, TheNameEntryLabelFitsOnOneLine) {
  const platform::DialogTemplate* t = DialogResource(kDialogNameEntry);
  ASSERT_NE(t, nullptr);
  // Converts the template's point size to pixels at 96 per inch, at least 8: 9 points gives
  // 9*96/72 = 12.
  auto face = platform::GlyphFace::Create(t->face, -std::max(8, t->pointSize * 96 / 72));
  const platform::DialogItem* label = nullptr;
  const platform::DialogItem* field = nullptr;
  for (const platform::DialogItem& item : t->items) {
    if (item.id == 1007) label = &item;
    if (item.id == 1003) field = &item;
  }
  ASSERT_TRUE(label && field);
  const int width = platform::DialogUnitsToPixels(label->width);
  // A wrapped height of exactly one line means the caption did not wrap at the label's width.
  EXPECT_EQ(platform::DialogCanvas::WrappedHeight(*face, width, label->caption), face->Metrics().height)
      << "the label wraps";
  // The label ends before the field starts, and the field ends inside the dialog.
  EXPECT_LE(label->x + label->width, field->x);
  EXPECT_LE(field->x + field->width, t->width);
}

TEST_F(Dialogs, StartDialogShowsEnglishCaptionsAndItsPlace) {
  SystemIni.English = 1;
  std::vector<std::string> captions;
  RECT rect{};
  platform::SetDialogStartedHookForTest([&](HWND hwnd) {
    for (int id : {1006, 1000, 1001, 1005, 1004, 1002}) {
      std::string text;
      platform::GetControlText(platform::GetDlgItem(hwnd, id), text);
      captions.push_back(text);
    }
    GetWindowRect(hwnd, &rect);
  });
  RunStartDialog();
  // Reset before the assertions so that a failing ASSERT cannot leave English set for later tests.
  SystemIni.English = 0;
  ASSERT_EQ(captions.size(), 6u);
  EXPECT_EQ(captions[0], "Drawing mode");
  EXPECT_EQ(captions[1], "Start");
  EXPECT_EQ(captions[2], "Cancel");
  EXPECT_EQ(captions[3], "Configure the detail settings at \"System.ini\".");
  EXPECT_EQ(captions[4], "Do not ask this dialog again");
  EXPECT_EQ(captions[5], "Direct3D");
  // The dialog's left edge is 133 pixels right of the main window's x, but never below 0.
  EXPECT_EQ(rect.left, std::max(0, MainWindow.PosX() + 133));
}

TEST_F(Dialogs, FileDialogsReturnWindowsPathsAndKeepTheWorkingFolder) {
  ::mkdir((dir.path() + "/data").c_str(), 0755);
  ::mkdir((dir.path() + "/data/stg4").c_str(), 0755);
  dir.Write("data/stg4/First.STG4_000", "x");
  dir.Write("data/stg4/second.stg4_001", "x");
  // The filter is a description and a pattern, each NUL-terminated, ending with an extra NUL.
  const char filter[] = "StageFile ( *.stg4_* )\0*.stg4_*\0";
  char file[MAX_PATH];
  std::vector<std::string> paths;

  // The name is typed in lowercase while the file on disk is "First.STG4_000"; the returned path
  // must still name an existing file.
  Answers("first.stg4_000\n");
  ASSERT_TRUE(OpenFileDialog(owner, file, sizeof file, "data\\stg4\\", "t", filter, nullptr, 0, &paths));
  const std::string expected = platform::WindowsFullPath(dir.path()) + "\\data\\stg4\\First.STG4_000";
  // The name field takes the name as typed; the file system finds the file whatever its case.
  EXPECT_TRUE(platform::FileExists(file));
  EXPECT_EQ(std::string(file).find('/'), std::string::npos);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], file);
  // Browsing must leave the process's working folder where it was.
  EXPECT_EQ(platform::Cp932ToUtf8(platform::CurrentDirectory()), dir.path());

  // With the multi-select flag set, quoted names give one full path each, in the order typed.
  Answers("\"First.STG4_000\" \"second.stg4_001\"\n");
  paths.clear();
  ASSERT_TRUE(OpenFileDialog(owner, file, sizeof file, "data\\stg4\\", "t", filter, nullptr, 1, &paths));
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0], expected);
  EXPECT_EQ(paths[1], platform::WindowsFullPath(dir.path()) + "\\data\\stg4\\second.stg4_001");

  // A missing name brings up a warning, which the second line cancels; the call fails and clears
  // the buffer.
  Answers("missing.stg4_000\ncancel\n");  // the warning takes the second line
  EXPECT_FALSE(OpenFileDialog(owner, file, sizeof file, "data\\stg4\\", "t", filter, nullptr, 0, nullptr));
  EXPECT_EQ(file[0], '\0');

  // Save: the default extension, the overwrite question.
  dir.Write("data/stg4/replay.stg4_001", "x");
  std::strcpy(file, "replay");
  // The empty line accepts "replay", which gets the default extension and so names an existing
  // file; "no" refuses the overwrite.
  Answers("\nno\n");
  EXPECT_FALSE(SaveFileDialog(owner, file, "data\\stg4\\", "t", filter, "stg4_001", 1)) << "replay.stg4_001 exists";
  std::strcpy(file, "replay");
  Answers("\nyes\n");
  ASSERT_TRUE(SaveFileDialog(owner, file, "data\\stg4\\", "t", filter, "stg4_001", 1));
  EXPECT_EQ(std::string(file), platform::WindowsFullPath(dir.path()) + "\\data\\stg4\\replay.stg4_001");
  Answers("cancel\n");
  EXPECT_FALSE(SaveFileDialog(owner, file, "data\\stg4\\", "t", filter, "stg4_001", 0));
}

// Under a folder shown with '?', the browser lists the real folder, names a
// file shown with '?' so, and what it returns opens that file.
TEST_F(Dialogs, FileDialogsListAndChooseUnderAFolderShownWithASubstitute) {
  dir.Write("café/data/stg4/ñ.stg4_000", "stage");
  // These name bytes are written as CP932, so the folder holds one file named in CP932 and one
  // whose name CP932 cannot show.
  dir.Write("café/data/stg4/" + Sjis("表") + ".stg4_001", "raw");  // CP932 bytes, not UTF-8
  // Makes café the working folder for the rest of this scope.
  qmtest::CurrentFolder inGame("café");
  const char filter[] = "StageFile ( *.stg4_* )\0*.stg4_*\0";
  char file[MAX_PATH];
  struct Case {
    const char* answer;  // UTF-8, typed into the name field
    const char* content;
  } cases[] = {{"?.stg4_000", "stage"}, {"表.stg4_001", "raw"}};
  std::string folderLine;
  LRESULT listed = 0;
  platform::SetDialogStartedHookForTest([&](HWND dialog) {
    platform::GetControlText(platform::GetDlgItem(dialog, 1091), folderLine);
    listed = SendMessageA(platform::GetDlgItem(dialog, 1120), LB_GETCOUNT, 0, 0);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Answers(std::string(c.answer) + "\n");
    ASSERT_TRUE(OpenFileDialog(owner, file, sizeof file, "data\\stg4\\", "t", filter, nullptr, 0, nullptr));
    // The folder line shows café as caf?, the name as CP932 can show it.
    EXPECT_EQ(folderLine, platform::WindowsFullPath(dir.path()) + "\\caf?\\data\\stg4");
    EXPECT_EQ(listed, 3) << "[..], both files";
    EXPECT_EQ(std::string(file), platform::WindowsFullPath(platform::CurrentDirectory()) + "\\data\\stg4\\" +
                                     platform::Utf8ToCp932(c.answer));
    std::vector<std::uint8_t> bytes;
    // Reading the returned path gets each file's own content, so the '?' name was resolved to the
    // real file.
    ASSERT_TRUE(platform::ReadWholeFile(file, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.content);
  }
}

// Patterns are split on ';' and matched ignoring case. '*' may match nothing, but the "_" after it
// must still be present, and '?' matches exactly one character.
TEST(FilePatterns, MatchIgnoringCaseAcrossTheList) {
  EXPECT_TRUE(platform::MatchesFilePatterns("A.STG4_003", "*.stg4_*;*.rpl4_*"));
  EXPECT_TRUE(platform::MatchesFilePatterns("x.rpl4_829", "*.stg4_*;*.rpl4_*"));
  EXPECT_FALSE(platform::MatchesFilePatterns("x.stg4", "*.stg4_*"));
  EXPECT_TRUE(platform::MatchesFilePatterns("abc", "a?c"));
}

TEST(KeyboardHook, FailureIsReportedAndDialogKeysAreTheDesignsOnes) {
  // Space, the arrows, Delete and F1 to F8 are dialog keys; F9, Enter, Tab and letters are not.
  for (int key : {VK_SPACE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_DELETE, VK_F1, VK_F1 + 7}) {
    EXPECT_TRUE(IsDialogKey(static_cast<WPARAM>(key))) << key;
  }
  for (int key : {VK_F1 + 8, VK_RETURN, VK_TAB, int{'A'}}) {
    EXPECT_FALSE(IsDialogKey(static_cast<WPARAM>(key))) << key;
  }
  // Unhooks first so that Attach starts with no hook installed.
  UnhookKeyboard();
  platform::SetHookInstallFailsForTest(true);
  cHook hook;
  HWND window = platform::CreateMessageWindow(DefWindowProcA);
  // With installs set to fail, this Attach reports false; the next Attach on the same window
  // succeeds.
  EXPECT_FALSE(hook.Attach(window, 0));
  EXPECT_TRUE(hook.Attach(window, 0));
  UnhookKeyboard();
  // After UnhookKeyboard no hook remains, whatever the earlier attaches did.
  EXPECT_FALSE(KeyboardHooked());
  DestroyWindow(window);
}

}  // namespace
