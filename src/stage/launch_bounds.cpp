#include "stage/launch_bounds.h"

#include "base/attempt_notices.h"
#include "chara/cpu_chara.h"
#include "chara/item.h"
#include "data/defs/held_bytes.h"

namespace {

std::size_t boundForTest = 0;
std::size_t bytesBoundForTest = 0;

struct KindBound {
  std::size_t bound;
  const char* what;
  FrequentNotice& refused;
};

KindBound BoundOf(LaunchedKind kind) {
  static FrequentNotice charas, shots, items;
  switch (kind) {
    case LaunchedKind::kChara: return {kMaxStageCharas, "characters", charas};
    case LaunchedKind::kShot: return {kMaxStageShots, "shots", shots};
    default: return {kMaxStageItems, "items", items};
  }
}

}  // namespace

bool RoomToLaunch(LaunchedKind kind, std::size_t held) {
  KindBound b = BoundOf(kind);
  if (boundForTest != 0) b.bound = boundForTest;
  if (held < b.bound) return true;
  b.refused("launch refused: the stage holds %zu %s, its most", held, b.what);
  return false;
}

bool RoomToLaunchHolding(LaunchedKind kind, std::size_t held, std::size_t launchedBytes) {
  if (!RoomToLaunch(kind, held)) return false;
  const std::size_t bound = bytesBoundForTest != 0 ? bytesBoundForTest : kMaxLaunchedBytes;
  if (launchedBytes < bound) return true;
  static FrequentNotice refused;
  refused("launch refused: the stage's launched characters and items hold %zu MB, their most", launchedBytes >> 20);
  return false;
}

std::size_t LaunchedCharaBytes(const cCpuChara& chara) {
  std::size_t bytes = sizeof(chara) - sizeof(chara.def) + HeldBytes(chara.def);
  bytes += chara.variables.size() * sizeof(std::int32_t);
  for (const cRunFlow& run : chara.runFlows)
    bytes += sizeof(run) + run.vecCmd.size() * sizeof(cRunCmd) + run.vecKeyCond.size() * sizeof(cEdKeyCond*) +
             run.vecAnimSched.size() * sizeof(AnimSchedule);
  return bytes;
}

std::size_t LaunchedItemBytes(const cItem& item) { return sizeof(item) - sizeof(item.def) + HeldBytes(item.def); }

void SetLaunchBoundForTest(std::size_t bound) { boundForTest = bound; }

void SetLaunchBytesBoundForTest(std::size_t bytes) { bytesBoundForTest = bytes; }
