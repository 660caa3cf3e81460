// The global keyboard state, read by virtual-key code from any thread as
// GetAsyncKeyState does. The window thread feeds it from SDL key events;
// scripted input (QUILLMOTH_INPUT) adds its held keys on top.
#pragma once

#include "platform/os/win_types.h"

// High bit set while the key is held. The generic VK_SHIFT, VK_CONTROL and
// VK_MENU are held when either side is. Codes outside 0..255 are never held.
SHORT GetAsyncKeyState(int virtualKey);

namespace platform {

// The Windows virtual-key code of an SDL scancode; 0 when it has none.
int VirtualKeyFromScancode(int scancode);

// A physical key went down or up (SDL scancode). Keys that share a
// virtual-key code (Enter and keypad Enter) count as held while either is.
void SetScancodeDown(int scancode, bool down);

// A mouse button (VK_LBUTTON or VK_RBUTTON) went down or up.
void SetMouseButtonDown(int virtualKey, bool down);

// Releases every physical key (the window lost the keyboard).
void ReleaseAllKeys();

// The keys held by scripted input, replacing the previous set.
void SetScriptedKeys(const bool (&held)[256]);

// Tests: one key held (or not) as scripted input holds it.
void SetKeyDownForTest(int virtualKey, bool down);

}  // namespace platform
