// What the characters reach of the live stage: the two scroll axes, the
// map's cell test, the object lists, the appearance switches and the flow
// context the scene publishes. The stage scene points it at its own members
// when it builds a stage; tests point it at their own.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "chara/object_lists.h"
#include "display/scroll_axis.h"

class cChara;
class cCpuChara;
class cHero;
class cRunFlow;
class cStageData;

struct CharaWorld {
  cScrollAxis* axisX = nullptr;
  cScrollAxis* axisY = nullptr;
  std::vector<cHero>* heroes = nullptr;
  CpuCharaList* charas = nullptr;
  // The cell test of the map collision: whether map cell `index` is solid
  // for collision group `group` (its appearance conditions honoured). The
  // index is inside the map when this is called. None: nothing is solid.
  bool (*cellSolid)(int index, int group) = nullptr;
  // The flow context: the character and flow that run now, and the
  // flag of a character defeated by a command.
  cChara** curChara = nullptr;
  cRunFlow** curFlow = nullptr;
  std::int32_t* defeatedByCommand = nullptr;
};

namespace chara_world_detail {
extern CharaWorld world;
extern cScrollAxis idleAxis[2];
}  // namespace chara_world_detail

// Inline: the motion steps read the axes several times per sub-step.
inline CharaWorld& World() { return chara_world_detail::world; }
// The axes, or an idle default axis while no stage is set.
inline cScrollAxis& AxisX() {
  cScrollAxis* a = chara_world_detail::world.axisX;
  return a ? *a : chara_world_detail::idleAxis[0];
}
inline cScrollAxis& AxisY() {
  cScrollAxis* a = chara_world_detail::world.axisY;
  return a ? *a : chara_world_detail::idleAxis[1];
}

// The stage values: the live stage of the data context (defaults without one).
const cStageData& LiveStageValues();
// Sub-steps per frame S (at least 1), gravity per sub-step, speed limit per
// sub-step, gravity per frame.
int SubSteps();
double GravityPerSubStep();
double SpeedLimit();
double GravityPerFrame();

// A scroll axis's speed when it scrolls (speed not 0 and not at its edge), else 0.
double ScrollingSpeed(const cScrollAxis& axis);
