// The keyboard hook of the dialogs: while a dialog window is the active
// window, every key it gets is copied to the dialog itself (posted), so the
// dialog sees keys even while one of its controls has the focus. Tab is
// never copied; Space, the arrows, Delete and F1 to F8 arrive as
// WM_GAME_DIALOGKEY; Enter is left to the input method while it composes.
#pragma once

#include "platform/dialog/keyboard_hook.h"
#include "platform/os/win_types.h"

class cHook {
 public:
  // Links the window to this holder (window property "cHook") and installs
  // the program's one hook if there is none yet; false when it cannot be.
  bool Attach(HWND hwnd, int suppress);

  HWND m_hWnd = nullptr;
  int m_nSuppress = 0;  // 1: keys typed with Ctrl held are not copied
};

// Space, Left, Up, Right, Down, Delete, F1 to F8.
bool IsDialogKey(WPARAM virtualKey);
LRESULT KeyboardProc(int code, WPARAM wParam, LPARAM lParam);
// Removes the hook, if any (shutdown).
void UnhookKeyboard();
bool KeyboardHooked();

// Set while Ctrl is held, as the hook saw it.
extern int CtrlHeld;
