// The program's clock helpers, all in whole milliseconds of timeGetTime:
// a stopwatch with one global start, the frame time, a tick counter, the
// frames-per-second counter and the two frame limiters. Their state is
// process-wide and used by one thread at a time (the thread that runs
// frames: the game thread, or a modal loop while the game thread waits).
// The limiters compare signed differences, so they keep running when the
// 32-bit clock wraps after 49.7 days.
#pragma once

#include "platform/os/win_types.h"

void ResetStopwatch();
// Now minus the stopwatch start; with restart, the start is then taken again.
DWORD Stopwatch(bool restart);
// With measure: FrameTimeValue := now minus the stopwatch start. Returns FrameTimeValue.
DWORD FrameTime(bool measure);
// Mode 0 resets and returns 0; mode 2 returns 1 when the count is 0; any
// other mode counts and returns 1 (resetting) when the count reaches n.
int TickCounter(int mode, DWORD n);
// The tick counter's count so far (the state hash reads it).
DWORD TickCounterCount();
// With count non-zero counts this call; returns the last published rate
// (the count of the last closed one-second window).
int FpsCounter(int count);

// True when the next DirectDraw frame may start (frames 1000 / fps apart,
// counted from the grant). fps 0 always grants.
bool FrameLimiter(int fps);
// True when the next Direct3D frame may start: frames on an exact
// 1000.0 / fps grid that restarts every fps frames, one second after the
// previous run's start (or at the grant, when that came later). Always true while no
// Direct3D back end is active, or at fps 0.
bool D3DFrameLimiter(int fps);

// The graphics layer registers the question "is the Direct3D back end
// live?"; the frame clock asks it (no answer counts as no).
using BackEndQuery = bool (*)();
void SetDirect3DQuery(BackEndQuery query);
bool IsD3DBackEndActive();

// The frame wait: polls `limiter` until it grants, pausing with
// platform::FrameWaitIdle between polls. On the virtual clock the wait
// first advances the clock by one frame (platform::AdvanceVirtualFrame).
// The graphics layer's Direct3D present paces through this with
// D3DFrameLimiter.
void WaitForLimiter(bool (*limiter)(int fps), int fps);

// The frame step's wait: passes the suspend gate, then, with no Direct3D
// back end, WaitForLimiter(FrameLimiter, fps).
void WaitFrame(int fps);

// Test seam: every clock helper back to its state at start.
void ResetClockHelpersForTest();
