#include "stage/play_registration.h"

#include "chara/chara_world.h"
#include "data/defs/block.h"
#include "stage/cond_check.h"
#include "stage/live_map.h"
#include "stage/play_objects.h"

namespace {
// The block's conditions against the hero.
bool EvaluateBlockConds(const cEdBlock& block) { return StageCondsHold(block.conds, block.condMode, StageHero()); }

// Solid for the group: hit kind 1, or 2 (solid and deadly); the cell's
// conditions honoured.
bool MapCellSolid(int index, int group) {
  if (index < 0 || index >= LiveMap.CellCount()) return false;
  const int kind = LiveMap.HitState(index, group);
  return kind == 1 || kind == 2;
}
}  // namespace

void RegisterPlayFrame() {
  SetBlockCondEvaluator(EvaluateBlockConds);
  World().cellSolid = MapCellSolid;
}
