/*
 * Keeps all clock state in one process-wide struct that every helper reads and writes, timed with
 * timeGetTime. Stopwatch and FrameTime measure from the same start, so a restart of the stopwatch
 * also moves what the next measured frame time counts from. WaitFrame passes the suspend gate and,
 * with no Direct3D back end, polls FrameLimiter through WaitForLimiter. Each limiter takes its
 * starting point on its own first call.
 */
#include "base/timing.h"

#include <atomic>

#include "base/thread.h"
#include "platform/os/clock.h"

namespace {

// Fields are grouped by helper. frameTimeValue starts at 1, so FrameTime(false) before any measure
// returns 1.
struct ClockState {
  DWORD stopwatchStart = 0;
  DWORD frameTimeValue = 1;
  DWORD tickCount = 0;
  bool fpsStarted = false;
  DWORD fpsWindowStart = 0;
  int fpsCount = 0;
  int fpsValue = 0;
  bool limiterStarted = false;
  DWORD nextFrameTime = 0;
  bool d3dStarted = false;
  DWORD runStart = 0;
  int runFrameIndex = 0;
};

ClockState clockState;
std::atomic<BackEndQuery> direct3DQuery{nullptr};

// a - b as a signed distance, right across the 32-bit wrap.
LONG Elapsed(DWORD a, DWORD b) { return static_cast<LONG>(a - b); }

}  // namespace

void ResetStopwatch() { clockState.stopwatchStart = timeGetTime(); }

DWORD Stopwatch(bool restart) {
  DWORD elapsed = timeGetTime() - clockState.stopwatchStart;
  if (restart) clockState.stopwatchStart = timeGetTime();
  return elapsed;
}

DWORD FrameTime(bool measure) {
  // Reads the stopwatch start without restarting it.
  if (measure) clockState.frameTimeValue = timeGetTime() - clockState.stopwatchStart;
  return clockState.frameTimeValue;
}

int TickCounter(int mode, DWORD n) {
  if (mode == 0) {
    clockState.tickCount = 0;
    return 0;
  }
  // Mode 2 only looks at the count and does not advance it.
  if (mode == 2) return clockState.tickCount == 0 ? 1 : 0;
  ++clockState.tickCount;
  // With n = 3, calls one and two return 0 and the third returns 1 and starts over; with n = 0
  // every counting call returns 1.
  if (clockState.tickCount >= n) {
    clockState.tickCount = 0;
    return 1;
  }
  return 0;
}

DWORD TickCounterCount() { return clockState.tickCount; }

int FpsCounter(int count) {
  ClockState& c = clockState;
  if (!c.fpsStarted) {
    c.fpsStarted = true;
    c.fpsWindowStart = timeGetTime();
  }
  if (!count) return c.fpsValue;
  DWORD now = timeGetTime();
  // Unsigned subtraction keeps the window test right across the clock wrap. Example: 60 counted
  // calls inside a second publish 60 at the first call at least 1000 ms after the window start.
  if (now - c.fpsWindowStart >= 1000) {
    c.fpsWindowStart = now;
    c.fpsValue = c.fpsCount;
    c.fpsCount = 0;
    return c.fpsValue;
  }
  ++c.fpsCount;
  return c.fpsValue;
}

bool FrameLimiter(int fps) {
  ClockState& c = clockState;
  if (!c.limiterStarted) {
    c.limiterStarted = true;
    c.nextFrameTime = timeGetTime();
  }
  DWORD now = timeGetTime();
  // At fps 0 or below the start point is still taken, and the call grants at once.
  if (fps <= 0) return true;
  if (Elapsed(now, c.nextFrameTime) < 0) return false;
  // Integer division: at fps 60 frames come 16 ms apart. The next due time counts from this grant,
  // so a late frame is not made up.
  c.nextFrameTime = now + static_cast<DWORD>(1000 / fps);
  return true;
}

bool D3DFrameLimiter(int fps) {
  ClockState& c = clockState;
  if (!IsD3DBackEndActive() || fps <= 0) return true;
  DWORD now = timeGetTime();
  if (!c.d3dStarted) {
    c.d3dStarted = true;
    c.runStart = now;
  }
  // At fps 60, frame k is due k × 16.667 ms after runStart, so the 60th frame of a run (index 59)
  // is due at 983.3 ms.
  double due = c.runFrameIndex * (1000.0 / fps);
  if (due > static_cast<double>(Elapsed(now, c.runStart))) return false;
  if (++c.runFrameIndex >= fps) {
    // The next run starts where this one's second ends, so fps frames take a
    // second; a run that ended late starts from now (no burst to catch up).
    c.runFrameIndex = 0;
    // Example: runStart 5000 and the run's last grant at 5990 start the next run at 6000; a last
    // grant at 6020 starts it at 6020.
    const DWORD secondEnd = c.runStart + 1000;
    c.runStart = Elapsed(now, secondEnd) > 0 ? now : secondEnd;
  }
  return true;
}

void SetDirect3DQuery(BackEndQuery query) { direct3DQuery.store(query); }
bool IsD3DBackEndActive() {
  BackEndQuery query = direct3DQuery.load();
  return query != nullptr && query();
}

void WaitForLimiter(bool (*limiter)(int fps), int fps) {
  // A non-positive fps advances the virtual clock with 0.
  platform::AdvanceVirtualFrame(fps > 0 ? static_cast<UINT>(fps) : 0);
  while (!limiter(fps)) platform::FrameWaitIdle();
}

void WaitFrame(int fps) {
  // The gate comes first, so a suspended thread stops before its frame is timed.
  PassSuspendGate();
  if (!IsD3DBackEndActive()) WaitForLimiter(FrameLimiter, fps);
}

// direct3DQuery is outside ClockState and keeps its registered query.
void ResetClockHelpersForTest() { clockState = ClockState{}; }
