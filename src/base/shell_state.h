// Process-wide state of the shell that every subsystem reads.
#pragma once

#include <atomic>

#include "platform/os/win_types.h"

extern std::atomic<HWND> g_hwnd;      // the main window; null before it exists and after WM_DESTROY
extern std::atomic<int> AppActive;    // 1 while the application is active
extern std::atomic<int> TestPlay;     // 1 when started by the editor
