// Process-wide state of the shell that every subsystem reads.
#pragma once

#include <atomic>

#include "platform/os/win_types.h"

extern std::atomic<HWND> g_hwnd;      // the main window; null before it exists and after WM_DESTROY
extern std::atomic<int> AppActive;    // 1 while the application is active
extern std::atomic<int> TestPlay;     // 1 when started by the editor
extern int StartupStage;              // a stage file given at start is being played
// What a worker's request to the main window waits on: the window thread
// sets the flag once the dialog has ended.
extern std::atomic<int> NameEntryDone;
extern std::atomic<int> DialogDone;
extern std::atomic<int> DialogResult;
