/*
 * Copies keys to dialogs. Attach marks a dialog window with its holder and installs one thread
 * keyboard hook shared by all dialogs. KeyboardProc finds the holder on the active window and
 * posts each key to it. It always passes the key on, so the focused control still gets it.
 */
#include "kit/dialog_key_hook.h"

#include "base/game_messages.h"
#include "base/log.h"
#include "platform/dialog/dialog_box.h"
#include "platform/os/messages.h"
#include "platform/window/virtual_keys.h"

int CtrlHeld = 0;

namespace {
HHOOK keyboardHook = nullptr;
constexpr const char* kHookProperty = "cHook";
}  // namespace

bool cHook::Attach(HWND hwnd, int suppress) {
  m_hWnd = hwnd;
  m_nSuppress = suppress;
  platform::SetPropA(hwnd, kHookProperty, this);
  if (!keyboardHook) keyboardHook = SetWindowsHookExA(WH_KEYBOARD, KeyboardProc, nullptr, GetCurrentThreadId());
  return keyboardHook != nullptr;
}

bool IsDialogKey(WPARAM vk) {
  switch (vk) {
    case VK_SPACE:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_DELETE:
      return true;
    default:
      // VK_F1 + 7 is F8.
      return vk >= VK_F1 && vk <= VK_F1 + 7;
  }
}

LRESULT KeyboardProc(int code, WPARAM wParam, LPARAM lParam) {
  // Negative codes and peeked keys go on untouched.
  if (code < 0 || code == HC_NOREMOVE) return CallNextHookEx(keyboardHook, code, wParam, lParam);
  HWND active = platform::GetActiveWindow();
  auto* hook = static_cast<cHook*>(platform::GetPropA(active, kHookProperty));
  if (!hook || hook->m_hWnd != active) return CallNextHookEx(keyboardHook, code, wParam, lParam);
  const bool copy = !(hook->m_nSuppress && CtrlHeld);

  // Bit 31 of lParam is set on a key release.
  if (static_cast<DWORD>(lParam) & 0x80000000u) {
    if (wParam == VK_CONTROL) CtrlHeld = 0;
    if (copy) PostMessageA(active, WM_KEYUP, wParam, lParam);
    return CallNextHookEx(keyboardHook, code, wParam, lParam);
  }

  HIMC context = ImmGetContext(active);
  if (!context) {
    // Without an input context the key is still copied as WM_KEYDOWN.
    DebugBoxF("Err ImmGetContext");
  } else {
    const bool composing = ImmGetCompositionStringA(context, GCS_COMPSTR, nullptr, 0) > 0;
    if (wParam == VK_RETURN && composing) {
      ImmReleaseContext(active, context);
      return CallNextHookEx(keyboardHook, code, wParam, lParam);
    }
    if (wParam == VK_TAB) {
      ImmReleaseContext(active, context);
      return CallNextHookEx(keyboardHook, code, wParam, lParam);
    }
    // A dialog key is posted only as WM_GAME_DIALOGKEY, never also as WM_KEYDOWN.
    if (!composing && IsDialogKey(wParam)) {
      ImmReleaseContext(active, context);
      PostMessageA(active, WM_GAME_DIALOGKEY, wParam, lParam);
      return CallNextHookEx(keyboardHook, code, wParam, lParam);
    }
    ImmReleaseContext(active, context);
  }
  // CtrlHeld is set after the copy decision was made, so the Ctrl press itself is still copied.
  if (wParam == VK_CONTROL) CtrlHeld = 1;
  if (copy) PostMessageA(active, WM_KEYDOWN, wParam, lParam);
  return CallNextHookEx(keyboardHook, code, wParam, lParam);
}

void UnhookKeyboard() {
  if (keyboardHook) UnhookWindowsHookEx(keyboardHook);
  keyboardHook = nullptr;
}

bool KeyboardHooked() { return keyboardHook != nullptr; }
