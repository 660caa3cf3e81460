/*
 * Serves timeGetTime from a steady clock counted from its first reading, or, while the virtual
 * clock is on, from a stored count. On the virtual clock only frame steps, idle pauses and test
 * setters move that count. The virtual state (base, frame count, fps) sits under one mutex. Each
 * change recomputes the reading and publishes it through an atomic, so timeGetTime reads without
 * locking.
 */
#include "platform/os/clock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

bool VirtualFromEnvironment() {
  const char* value = std::getenv("QUILLMOTH_CLOCK");
  return value && std::strcmp(value, "virtual") == 0;
}

std::atomic<bool>& VirtualOn() {
  // Read from the environment once, on the first call; only the test setter changes it afterwards.
  static std::atomic<bool> on{VirtualFromEnvironment()};
  return on;
}

// Virtual time = base + ceil(frames * 1000 / fps): the frames since `base`
// sit on an exact grid; after fps frames the base moves on by one second.
struct VirtualClock {
  std::mutex mutex;
  std::uint64_t baseMs = 0;
  std::uint64_t frames = 0;
  UINT fps = 0;
  std::atomic<std::uint64_t> nowMs{0};

  std::uint64_t GridTime() const {
    if (fps == 0) return baseMs;
    // Rounds up to whole milliseconds, e.g. with base 0 at 60 fps, frame 1 gives (1000+59)/60 = 17
    // and frame 3 gives 3059/60 = 50.
    return baseMs + (frames * 1000 + fps - 1) / fps;
  }
};

VirtualClock& Virtual() {
  static VirtualClock clock;
  return clock;
}

std::uint64_t RealMilliseconds() {
  using namespace std::chrono;
  // Fixed at the first call, so real readings count from that moment.
  static const auto start = steady_clock::now();
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

}  // namespace

DWORD timeGetTime() {
  if (VirtualOn().load(std::memory_order_relaxed)) {
    // The 64-bit count is cut to 32 bits, so the reading wraps after 2^32 ms, about 49.7 days.
    return static_cast<DWORD>(Virtual().nowMs.load());
  }
  return static_cast<DWORD>(RealMilliseconds());
}

MMRESULT timeBeginPeriod(UINT) { return MMSYSERR_NOERROR; }
MMRESULT timeEndPeriod(UINT) { return MMSYSERR_NOERROR; }

void Sleep(DWORD milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace platform {

bool IsVirtualClock() { return VirtualOn().load(std::memory_order_relaxed); }

static void StepVirtualFrame(UINT fps);

static std::atomic<bool> frameStepsHeld{false};

static std::atomic<void (*)(UINT)>& VirtualFrameListener() {
  static std::atomic<void (*)(UINT)> listener{nullptr};
  return listener;
}

void SetVirtualFrameListener(void (*listener)(UINT fps)) { VirtualFrameListener().store(listener); }

void AdvanceVirtualFrame(UINT fps) {
  // Held steps skip both the clock and the listener.
  if (!IsVirtualClock() || frameStepsHeld.load()) return;
  StepVirtualFrame(fps);
  // The listener runs after the step has released the clock's mutex and sees the new reading.
  if (auto listener = VirtualFrameListener().load()) listener(fps);
}

static void StepVirtualFrame(UINT fps) {
  VirtualClock& v = Virtual();
  std::lock_guard<std::mutex> lock(v.mutex);
  if (fps == 0) {
    // A step at fps 0 moves the clock one millisecond off the grid, and the next nonzero step
    // starts a fresh grid from there.
    v.baseMs = v.nowMs.load() + 1;
    v.frames = 0;
    v.fps = 0;
  } else {
    // A change of rate restarts the grid at the current reading, so frames counted at the old rate
    // are not rescaled.
    if (fps != v.fps) {
      v.baseMs = v.nowMs.load();
      v.frames = 0;
      v.fps = fps;
    }
    ++v.frames;
    // After fps frames, the grid's second is folded into the base and the count resets, which
    // keeps frames*1000 small; at 60 fps the 60th frame lands exactly on base+1000.
    if (v.frames == fps) {
      v.baseMs += 1000;
      v.frames = 0;
    }
  }
  v.nowMs.store(v.GridTime());
}

void FrameWaitIdle() {
  if (!IsVirtualClock()) {
    Sleep(1);
    return;
  }
  VirtualClock& v = Virtual();
  std::lock_guard<std::mutex> lock(v.mutex);
  // Off the grid now: the next frame step starts a new grid from here.
  v.baseMs = v.nowMs.load() + 1;
  v.frames = 0;
  v.fps = 0;
  v.nowMs.store(v.baseMs);
}

void SetVirtualClockForTest(bool on) { VirtualOn().store(on); }

void HoldVirtualFrameStepsForTest(bool hold) { frameStepsHeld.store(hold); }

// Also resets the grid, so the next frame step counts from exactly this time.
void SetVirtualTimeForTest(std::uint64_t milliseconds) {
  VirtualClock& v = Virtual();
  std::lock_guard<std::mutex> lock(v.mutex);
  v.baseMs = milliseconds;
  v.frames = 0;
  v.fps = 0;
  v.nowMs.store(milliseconds);
}

}  // namespace platform
