// The multimedia clock: a 32-bit millisecond count from a monotonic clock.
//
// With QUILLMOTH_CLOCK=virtual the clock stands still except where the frame
// pacing moves it, so that a run of N frames is the same every time:
// - AdvanceVirtualFrame(fps) moves it by one frame; the frame wait calls it
//   once per wait, before it polls its limiter. The frames of one second lie
//   on a grid rounded up to whole milliseconds (17, 33, 50, ... at 60 fps),
//   so fps frames take exactly one second and a limiter polled after the
//   step finds its frame due.
// - FrameWaitIdle() is the pause between two polls of a limiter: Sleep(1) on
//   the real clock, one millisecond of virtual time (no sleeping) on the
//   virtual clock.
// Sleep never moves the virtual clock. On the real clock both calls above
// are cheap no-ops or a plain 1 ms sleep.
#pragma once

#include <cstdint>

#include "platform/os/win_types.h"

DWORD timeGetTime();
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
void Sleep(DWORD milliseconds);

namespace platform {

// True when QUILLMOTH_CLOCK=virtual was set at start (or a test switched it on).
bool IsVirtualClock();

// One frame of virtual time at `fps` (fps 0 counts as one millisecond).
// Does nothing on the real clock.
void AdvanceVirtualFrame(UINT fps);

// Called after every virtual frame step with its fps (the offline audio
// mixer renders that frame's samples), whichever frame wait made the step.
void SetVirtualFrameListener(void (*listener)(UINT fps));

// The pause of a frame wait between two limiter polls.
void FrameWaitIdle();

// Test seams: switch the virtual clock on or off, and set its reading
// (the 64-bit count behind timeGetTime, so a test can start just before
// the 32-bit wrap).
void SetVirtualClockForTest(bool on);
void SetVirtualTimeForTest(std::uint64_t milliseconds);
// Test seam: with frame steps held, AdvanceVirtualFrame leaves the virtual
// clock alone, so it moves only while a wait idles (1 ms a poll) or a test
// sets it: a real clock that the test drives.
void HoldVirtualFrameStepsForTest(bool hold);

}  // namespace platform
