#include "base/shell_state.h"

std::atomic<HWND> g_hwnd{nullptr};
std::atomic<int> AppActive{0};
std::atomic<int> TestPlay{0};
