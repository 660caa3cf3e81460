/*
 * Maps each launched kind to a row of the stage's holdings account and asks that account whether
 * one more fits. Characters and items must also fit a byte bound they share, and shots must fit a
 * byte bound of their own. Sizes count the object, its definition by what that definition holds,
 * and a character's run flows.
 */
#include "stage/launch_bounds.h"

#include "base/stage_holdings.h"
#include "chara/cpu_chara.h"
#include "chara/item.h"
#include "chara/shot.h"
#include "data/defs/held_bytes.h"

namespace {

Held HeldOf(LaunchedKind kind) {
  switch (kind) {
    case LaunchedKind::kChara: return Held::kCharas;
    case LaunchedKind::kShot: return Held::kShots;
    default: return Held::kItems;
  }
}

}  // namespace

bool RoomToLaunch(LaunchedKind kind, std::size_t held) { return RoomToHold(HeldOf(kind), held); }

bool RoomToLaunchHolding(LaunchedKind kind, std::size_t held, std::size_t launchedBytes) {
  return RoomToLaunch(kind, held) && RoomToHold(Held::kLaunchedBytes, launchedBytes);
}

std::size_t LaunchedCharaBytes(const cCpuChara& chara) {
  // The embedded definition counts by HeldBytes rather than by its fixed size.
  std::size_t bytes = sizeof(chara) - sizeof(chara.def) + HeldBytes(chara.def);
  bytes += chara.variables.size() * sizeof(std::int32_t);
  for (const cRunFlow& run : chara.runFlows)
    bytes += sizeof(run) + run.vecCmd.size() * sizeof(cRunCmd) + run.vecKeyCond.size() * sizeof(cEdKeyCond*) +
             run.vecAnimSched.size() * sizeof(AnimSchedule);
  return bytes;
}

std::size_t LaunchedItemBytes(const cItem& item) { return sizeof(item) - sizeof(item.def) + HeldBytes(item.def); }

bool RoomToFire(std::size_t held, std::size_t shotBytes) {
  return RoomToLaunch(LaunchedKind::kShot, held) && RoomToHold(Held::kShotBytes, shotBytes);
}

void ChargeShotBytes(cShot& shot, std::size_t& total) {
  const std::size_t bytes = sizeof(shot) + shot.hitList.capacity() * sizeof(std::int32_t);
  // Swaps the shot's earlier charge for its present size: a total of 1000 with 100 charged and 140
  // held now gives 1040.
  total = total - shot.heldBytes + bytes;
  shot.heldBytes = bytes;
}

void SetLaunchBoundForTest(std::size_t bound) {
  for (Held kind : {Held::kCharas, Held::kShots, Held::kItems}) SetHeldBoundForTest(kind, bound);
}

void SetLaunchBytesBoundForTest(std::size_t bytes) { SetHeldBoundForTest(Held::kLaunchedBytes, bytes); }
