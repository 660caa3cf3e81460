#include "records/shell_queries.h"

#include "kit/game.h"
#include "base/game_messages.h"
#include "base/shell_state.h"
#include "kit/system_ini.h"
#include "platform/os/clock.h"
#include "platform/window/keyboard.h"
#include "platform/os/messages.h"

int CurrentPlayMode() { return Game.m_nPlayMode; }
bool IsPlayback() { return CurrentPlayMode() == 3; }
bool IsStageFilePlay() { return CurrentPlayMode() == 2; }
bool StartedWithStageFile() { return StartupStage != 0; }
bool KeyHeld(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }
bool EnglishCaptions() { return SystemIni.English != 0; }

void RequestFixedSound(int n) { SendMessageA(g_hwnd, WM_GAME_PLAYSOUND, static_cast<WPARAM>(n), 0); }

namespace {

// Sends a dialog request to the main window and waits until the window
// thread sets `done`. The handler sets it before its answer, so an answer of
// 0 with the flag still clear is a refused send (the program is closing):
// nothing will ever set it. A window that is gone, or a quit asked of this
// thread, ends the wait too; the dialog then counts as not run.
bool SendAndWaitUntilDone(UINT msg, WPARAM wParam, std::atomic<int>& done) {
  done = 0;
  HWND window = g_hwnd;
  if (SendMessageA(window, msg, wParam, 0) == 0) return done != 0;
  MSG quit{};
  while (!done && IsWindow(window)) {
    // Asked to quit: the dialog's answer would never be used.
    if (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) return false;
    Sleep(1);
  }
  return done != 0;
}

}  // namespace

bool RequestDialogAndWait(UINT msg, WPARAM wParam) {
  return SendAndWaitUntilDone(msg, wParam, DialogDone) && DialogResult != 0;
}

// The handler answers 1 once the dialog has run.
bool RequestNameEntry() { return SendAndWaitUntilDone(WM_GAME_NAMEENTRY, 0, NameEntryDone); }
