// The thread keyboard hook and the input-method context, in place of
// user32's SetWindowsHookEx (WH_KEYBOARD) and imm32. The dialog manager
// calls the hook for every key it receives, before the focused control
// handles the key; the composition string is the text that SDL's text
// editing reports while an input method composes.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/win_types.h"

using HHOOK = void*;
using HIMC = void*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

constexpr int WH_KEYBOARD = 2;
constexpr int HC_ACTION = 0;
constexpr int HC_NOREMOVE = 3;
constexpr DWORD GCS_COMPSTR = 0x0008;

// threadId must be the calling (window) thread's; null when it is not, or
// when a test made installing fail.
HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, void* instance, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// Null for a window that takes no text (or when a test says so).
HIMC ImmGetContext(HWND hwnd);
// GCS_COMPSTR: the byte length of the composition string in CP932 (and the
// bytes, when a buffer is given).
LONG ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD bufferLength);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);

namespace platform {

// Runs the installed hooks for one key (lParam as WM_KEYDOWN's, bit 31 set
// for a release); true when a hook swallowed it (returned non-zero).
bool CallKeyboardHooks(WPARAM virtualKey, LPARAM flags);
bool KeyboardHookInstalled();

// The input method's composition string (UTF-8 from SDL); "" when none.
void SetCompositionText(std::string_view utf8);
const std::string& CompositionTextCp932();

// Tests: make the next hook installation fail; make ImmGetContext fail.
void SetHookInstallFailsForTest(bool fails);
void SetImmContextFailsForTest(bool fails);

}  // namespace platform
