// The multimedia clock: a 32-bit millisecond count from a monotonic clock.
// With QUILLMOTH_CLOCK=virtual only the frame pacing advances it (one frame
// per wait), so that a run of N frames is the same every time.
#pragma once

#include "platform/win_types.h"

DWORD timeGetTime();
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
void Sleep(DWORD milliseconds);
