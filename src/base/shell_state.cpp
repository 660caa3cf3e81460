/*
 * Defines the process-wide shell state, each value starting zero or null.
 */
#include "base/shell_state.h"

std::atomic<HWND> g_hwnd{nullptr};
std::atomic<int> AppActive{0};
std::atomic<int> TestPlay{0};
int StartupStage = 0;
std::atomic<int> NameEntryDone{0};
std::atomic<int> DialogDone{0};
std::atomic<int> DialogResult{0};
