// Which path paces the frames. A present that blocks until the display has
// shown the frame (vertical sync) paces the game only while the display
// holds the frame rate: a display that never blocks, or one that refreshes
// at 75 or 144 Hz, would let the game run fast. So the blocking presents
// are timed over windows of one second's frames, and once a window comes
// in clearly faster than the frame rate the frames are paced by the clock
// (the frame limiter) for the rest of the run. The game log names the path
// at the start and at the switch.
//
// Used by the thread that draws frames (one at a time) after the window
// thread has started the device.
#pragma once

#include <atomic>

#include "platform/os/win_types.h"

class cFramePacing {
 public:
  // The start of the device: whether frames are paced by blocking presents.
  // Logs the path and forgets any earlier measurement.
  void Start(bool presentsBlock);
  bool ByClock() const { return byClock_.load(); }
  // After each blocking present, with the frame rate it was meant to hold.
  void NotePresent(int fps);

 private:
  std::atomic<bool> byClock_{false};
  int windowFps_ = 0;
  int windowCount_ = 0;
  DWORD windowStart_ = 0;
};

cFramePacing& FramePacing();
