/*
 * Shares the first frame's stage and a failure flag between the game and window threads through
 * atomics; a failed frame, or a close arriving during it, marks the start failed.
 */
#include "app/start_outcome.h"

#include <atomic>

namespace {
enum FirstFrame { kNotYet, kRunning, kDone };
std::atomic<int> firstFrame{kNotYet};
std::atomic<bool> startFailed{false};
}  // namespace

void BeginFirstFrame() { firstFrame = kRunning; }

void EndFirstFrame(bool ran, bool postedClose) {
  if (!ran || postedClose) startFailed = true;
  firstFrame = kDone;
}

void NoteCloseArrived() {
  if (firstFrame.load() == kRunning) startFailed = true;
}

bool FirstFrameEndedTheStart() { return startFailed.load(); }
