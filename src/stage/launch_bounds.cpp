#include "stage/launch_bounds.h"

#include "base/attempt_notices.h"

namespace {

std::size_t boundForTest = 0;

struct KindBound {
  std::size_t bound;
  const char* what;
};

KindBound BoundOf(LaunchedKind kind) {
  switch (kind) {
    case LaunchedKind::kChara: return {kMaxStageCharas, "characters"};
    case LaunchedKind::kShot: return {kMaxStageShots, "shots"};
    default: return {kMaxStageItems, "items"};
  }
}

}  // namespace

bool RoomToLaunch(LaunchedKind kind, std::size_t held) {
  KindBound b = BoundOf(kind);
  if (boundForTest != 0) b.bound = boundForTest;
  if (held < b.bound) return true;
  AttemptNotice("launch refused: the stage holds %zu %s, its most", held, b.what);
  return false;
}

void SetLaunchBoundForTest(std::size_t bound) { boundForTest = bound; }
