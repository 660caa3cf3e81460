/*
 * Defines the one world record and the idle axes that the characters read. Derives per-frame stage
 * values from the live stage, or from a default stage while the data context has none.
 */
#include "chara/chara_world.h"

#include "data/data_context.h"
#include "data/stage/stage_data.h"

namespace chara_world_detail {
CharaWorld world;
cScrollAxis idleAxis[2];
}  // namespace chara_world_detail

namespace {
// Built once, with the hit check level passed back through its setter.
const cStageData defaultStage = [] {
  cStageData s;
  s.SetHitCheckLevel(s.hitCheckLevel);
  return s;
}();
}  // namespace


const cStageData& LiveStageValues() {
  const cStageData* s = CurrentData().liveStage;
  return s ? *s : defaultStage;
}

// Clamped to at least 1, so divisions by the sub-step count never divide by zero.
int SubSteps() {
  const int s = LiveStageValues().subSteps;
  return s < 1 ? 1 : s;
}
double GravityPerSubStep() { return LiveStageValues().gravityPerSubStep; }
double SpeedLimit() { return LiveStageValues().limitPerSubStep; }
double GravityPerFrame() { return LiveStageValues().gravity; }

// An axis at its edge reports 0 even with a speed set.
double ScrollingSpeed(const cScrollAxis& axis) {
  return axis.autoSpeed != 0 && !axis.atEdge ? axis.autoSpeed : 0.0;
}
