// A message box in a small window of its own, for the times when the
// program's window cannot hold it (before it runs its pump, after it is
// gone): drawn as the in-window boxes are, answered with the keyboard (see
// message_dialog.h) or the mouse, with its own event loop. Events of other
// windows that arrive meanwhile are put back into SDL's queue afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/os/win_types.h"

namespace platform {

// Texts CP932; returns the answer (the default button when SDL cannot make the window).
// owner: centred over it and kept above it while it is shown (may be null).
int ShowMessageBoxWindow(std::string_view text, std::string_view caption, UINT type, HWND owner = nullptr);

// Tests: called with the SDL window id once the box is shown and drawn.
void SetMessageBoxWindowShownHookForTest(std::function<void(std::uint32_t windowId)> hook);
// Tests: queues a key press and release (virtual-key code) for an SDL window.
void PushWindowKeyForTest(std::uint32_t windowId, int virtualKey);

}  // namespace platform
