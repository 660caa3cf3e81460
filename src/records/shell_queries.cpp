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

bool RequestDialogAndWait(UINT msg, WPARAM wParam) {
  DialogDone = 0;
  HWND window = g_hwnd;
  SendMessageA(window, msg, wParam, 0);
  // A window that is gone cannot answer; do not wait for it.
  while (!DialogDone && IsWindow(window)) Sleep(1);
  return DialogDone && DialogResult != 0;
}

bool RequestNameEntry() {
  NameEntryDone = 0;
  HWND window = g_hwnd;
  // The handler answers 1 once the dialog has run; a refused send (the
  // program is closing) never sets the flag, so nothing is waited for.
  if (SendMessageA(window, WM_GAME_NAMEENTRY, 0, 0) == 0) return NameEntryDone != 0;
  MSG msg{};
  while (!NameEntryDone && IsWindow(window)) {
    // Asked to quit: the dialog's answer would never be used.
    if (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) return false;
    Sleep(1);
  }
  return NameEntryDone != 0;
}
