/*
 * Keeps an in-process list of thread keyboard hook procedures and one input-method composition
 * string, and answers the Win32-style hook and IMM calls from them. Handles are consecutive
 * integers cast to HHOOK, starting at 1, so null stays the failure value. Hooks are stored oldest
 * first: CallKeyboardHooks starts the chain at the newest one, and each hook reaches older ones
 * through CallNextHookEx. The composition text is stored already converted to CP932, and every
 * context handle is the address of one shared token.
 */
#include "platform/dialog/keyboard_hook.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/os/messages.h"
#include "platform/os/text.h"

namespace {

// Window thread only.
struct HookEntry {
  HOOKPROC proc;
  int handle;
};
// Ordered by installation, so back() is the newest hook.
std::vector<HookEntry> hooks;
int nextHookHandle = 1;
bool installFails = false;
bool immFails = false;
std::string compositionCp932;
int immContextToken = 0;

HHOOK ToHandle(int value) { return reinterpret_cast<HHOOK>(static_cast<std::intptr_t>(value)); }
int FromHandle(HHOOK hook) { return static_cast<int>(reinterpret_cast<std::intptr_t>(hook)); }

}  // namespace

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, void*, DWORD threadId) {
  if (idHook != WH_KEYBOARD || !proc || threadId != GetCurrentThreadId()) return nullptr;
  if (installFails) {
    // The failure flag clears itself, so only the next installation fails.
    installFails = false;
    return nullptr;
  }
  hooks.push_back(HookEntry{proc, nextHookHandle});
  return ToHandle(nextHookHandle++);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto it = std::find_if(hooks.begin(), hooks.end(),
                         [&](const HookEntry& e) { return e.handle == FromHandle(hook); });
  if (it == hooks.end()) return FALSE;
  hooks.erase(it);
  return TRUE;
}

// Hooks run newest first; the next one after `hook` gets the key.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  for (size_t i = hooks.size(); i-- > 0;) {
    if (hooks[i].handle != FromHandle(hook)) continue;
    // The oldest hook ends the chain with 0, which means the key was not swallowed.
    if (i == 0) return 0;
    return hooks[i - 1].proc(code, wParam, lParam);
  }
  return 0;
}

HIMC ImmGetContext(HWND hwnd) {
  if (!hwnd || immFails) return nullptr;
  return &immContextToken;
}

LONG ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD bufferLength) {
  if (!context || index != GCS_COMPSTR) return 0;
  const std::string& text = compositionCp932;
  if (buffer && bufferLength) {
    // Copies at most bufferLength bytes with no terminator but returns the full length, so a call
    // with a null buffer gives the size to allocate.
    std::memcpy(buffer, text.data(), std::min<size_t>(text.size(), bufferLength));
  }
  return static_cast<LONG>(text.size());
}

BOOL ImmReleaseContext(HWND, HIMC context) { return context ? TRUE : FALSE; }

namespace platform {

bool CallKeyboardHooks(WPARAM virtualKey, LPARAM flags) {
  if (hooks.empty()) return false;
  return hooks.back().proc(HC_ACTION, virtualKey, flags) != 0;
}

bool KeyboardHookInstalled() { return !hooks.empty(); }

void SetCompositionText(std::string_view utf8) { compositionCp932 = Utf8ToCp932(utf8); }
const std::string& CompositionTextCp932() { return compositionCp932; }

void SetHookInstallFailsForTest(bool fails) { installFails = fails; }
void SetImmContextFailsForTest(bool fails) { immFails = fails; }

}  // namespace platform
