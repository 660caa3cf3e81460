/*
 * Counts presented frames in an atomic; the window thread reports true only when the count moved
 * since its last look, so bursts collapse.
 */
#include "platform/black_frame.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<std::uint64_t> presented{0};
std::uint64_t shown = 0;  // window thread only
}  // namespace

void PresentBlackFrame() { presented.fetch_add(1); }

bool TakePresentedFrame() {
  std::uint64_t now = presented.load();
  if (now == shown) return false;
  shown = now;
  return true;
}

}  // namespace platform
