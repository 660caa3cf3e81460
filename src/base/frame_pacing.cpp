#include "base/frame_pacing.h"

#include "base/log.h"
#include "platform/os/clock.h"

namespace {
// A window of fps presents that takes under 97% of a second runs fast: a
// 60 Hz display (59.94 included) never does, 62.5 presents a second do.
constexpr DWORD kFastWindowMs = 970;
}  // namespace

cFramePacing& FramePacing() {
  static cFramePacing pacing;
  return pacing;
}

void cFramePacing::Start(bool presentsBlock) {
  byClock_.store(!presentsBlock);
  windowFps_ = 0;
  windowCount_ = 0;
  GameLog("Pacing : %s", presentsBlock ? "display (vertical sync)" : "clock");
}

void cFramePacing::NotePresent(int fps) {
  if (byClock_.load() || fps <= 0) return;
  const DWORD now = timeGetTime();
  if (fps != windowFps_ || windowCount_ == 0) {
    windowFps_ = fps;
    windowCount_ = 1;
    windowStart_ = now;
    return;
  }
  if (windowCount_++ < fps) return;
  const DWORD elapsed = now - windowStart_;
  windowCount_ = 1;
  windowStart_ = now;
  if (elapsed >= kFastWindowMs) return;
  byClock_.store(true);
  GameLog("Pacing : clock (%d presents in %lu ms: the display does not hold %d frames a second)", fps,
          static_cast<unsigned long>(elapsed), fps);
}
