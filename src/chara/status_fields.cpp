/*
 * Maps status property numbers to the memory they change, and reads and writes that memory at its
 * own width, alongside small helpers for the status and code commands. CharaStatusSlot and
 * SystemStatusSlot fill a StatusSlot with the field's address, its size in bytes and its value
 * sign-extended to 32 bits. StoreStatus writes a value back cut to that size. Lookups return false
 * for unknown properties and for system values whose owner is absent, so callers change nothing
 * then.
 */
#include "chara/status_fields.h"

#include <cstring>

#include "base/checked_at.h"
#include "chara/chara.h"
#include "chara/chara_world.h"
#include "chara/flow_settings.h"
#include "chara/hero.h"
#include "chara/stage_services.h"
#include "data/data_context.h"
#include "data/stage/stage_data.h"
#include "records/progress.h"

namespace {

// The width comes from sizeof(T), and the value is read as signed at that width: a one-byte field
// holding 200 reads as -56.
template <class T>
void Bind(StatusSlot& slot, T& field) {
  slot.target = &field;
  slot.width = static_cast<int>(sizeof(T));
  switch (slot.width) {
    case 1: slot.value = static_cast<std::int8_t>(field); break;
    case 2: slot.value = static_cast<std::int16_t>(field); break;
    default: slot.value = static_cast<std::int32_t>(field); break;
  }
}

}  // namespace

bool CharaStatusSlot(cChara& chara, int property, int varIndex, StatusSlot& slot) {
  cEdChara& def = chara.def;
  switch (property) {
    case kPropVariable: Bind(slot, CheckedAt(chara.variables, varIndex)); return true;
    case kPropHp: Bind(slot, chara.hp); return true;
    case kPropSp: Bind(slot, chara.sp); return true;
    case kPropMaxHp: Bind(slot, def.maxHp); return true;
    case kPropMaxSp: Bind(slot, def.maxSp); return true;
    case kPropId: Bind(slot, def.charaId); return true;
    case kPropDepth: Bind(slot, def.z); return true;
    case kPropMark: Bind(slot, def.markNumber); return true;
    case kPropSight: Bind(slot, def.sightRange); return true;
    case kPropPower: Bind(slot, def.bodyPower); return true;
    case kPropImpact: Bind(slot, def.bodyImpact); return true;
    case kPropDefence: Bind(slot, def.defence); return true;
    case kPropImpactResist: Bind(slot, def.impactResist); return true;
    case kPropStop: Bind(slot, def.stopEase); return true;
    case kPropScore: Bind(slot, def.score); return true;
    default: return false;
  }
}

bool SystemStatusSlot(int property, StatusSlot& slot) {
  StageServices* play = Stage();
  cStageData* stage = CurrentData().liveStage;
  switch (property) {
    case kSysTime:
      // With no stage being played, the time has no slot.
      if (!play) return false;
      Bind(slot, play->TimeLeft());
      return true;
    case kSysScrollX:
      if (!stage) return false;
      Bind(slot, stage->xAutoSpeed);
      return true;
    case kSysScrollY:
      if (!stage) return false;
      Bind(slot, stage->yAutoSpeed);
      return true;
    // Score and lives are always bound, stage or not.
    case kSysScore: Bind(slot, Progress.m_nPartScore); return true;
    case kSysLives: Bind(slot, Progress.m_nLivesLeft); return true;
    default: return false;
  }
}

// A null target is ignored. Widths 1 and 2 keep only the low bytes, so 300 stored at width 1
// becomes 44; any other width writes 4 bytes.
void StoreStatus(const StatusSlot& slot, std::int32_t value) {
  if (!slot.target) return;
  switch (slot.width) {
    case 1: {
      const std::int8_t v = static_cast<std::int8_t>(value);
      std::memcpy(slot.target, &v, 1);
      break;
    }
    case 2: {
      const std::int16_t v = static_cast<std::int16_t>(value);
      std::memcpy(slot.target, &v, 2);
      break;
    }
    default: std::memcpy(slot.target, &value, 4); break;
  }
}

// Store 0 is the common variables and 1 the stage variables; any other number gives null.
std::vector<std::int32_t>* VariableStore(int store) {
  switch (store) {
    case 0: return CurrentData().commonVariables;
    case 1: return CurrentData().stageVariables;
    default: return nullptr;
  }
}

// An index outside the target list gives null; an entry inside it may itself be null.
cChara* TargetOf(cChara& chara, int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= chara.targets.size()) return nullptr;
  return chara.targets[static_cast<std::size_t>(slot)];
}

// The first hero, or null when the world has no hero list or it is empty.
cHero* StageHero() {
  std::vector<cHero>* heroes = World().heroes;
  return heroes && !heroes->empty() ? &heroes->front() : nullptr;
}

// Unlimited lives read as 0 or 100, depending on UnlimitedLivesReadZero.
std::int32_t LivesAsValue(std::int32_t stored) {
  if (stored != kUnlimitedLives) return stored;
  return UnlimitedLivesReadZero() ? 0 : 100;
}

std::int32_t CharaHp(const cChara& chara) { return chara.hp; }
std::int32_t CharaSp(const cChara& chara) { return chara.sp; }
std::int32_t CharaMaxHp(const cChara& chara) { return chara.def.maxHp; }
std::int32_t CharaMaxSp(const cChara& chara) { return chara.def.maxSp; }

// low is applied before high, so if low exceeds high the result is high.
void ClampCharaHp(cChara& chara, std::int32_t low, std::int32_t high) {
  if (chara.hp < low) chara.hp = low;
  if (chara.hp > high) chara.hp = high;
}

void ClampCharaSp(cChara& chara, std::int32_t low, std::int32_t high) {
  if (chara.sp < low) chara.sp = low;
  if (chara.sp > high) chara.sp = high;
}

void StartCharaHpGauge(cChara& chara, std::int32_t delta) { chara.StartHpGauge(delta); }
void StartCharaSpGauge(cChara& chara, std::int32_t delta) { chara.StartSpGauge(delta); }

void RequestDefeatCheck() {
  if (StageServices* stage = Stage()) stage->RequestDefeatCheck();
}

// Only characters with controlKind 0 change. The range is read as a signed byte and multiplied by
// 16, so range 5 gives distance 80; the hero's sight mask is then rebuilt.
void ApplySightChange(cChara& chara) {
  if (chara.controlKind != 0) return;
  chara.sightDistance = static_cast<std::int8_t>(chara.def.sightRange) * 16;
  if (StageServices* stage = Stage()) stage->CreateHeroSightMask();
}

std::int32_t AutoScrollSwitch(int axis) { return (axis == 0 ? AxisX() : AxisY()).autoScroll != 0 ? 1 : 0; }

void ResetAutoScroll(int axis) {
  const cStageData& stage = LiveStageValues();
  if (axis == 0) AxisX().SetAutoScroll(stage.xScroll, stage.xAutoSpeed);
  else AxisY().SetAutoScroll(stage.yScroll, stage.yAutoSpeed);
}

// Spreads stopEase over the squared sub-step count: stopEase 50 with 4 sub-steps gives 0.5 / 16 =
// 0.03125.
void ApplyStopChange(cChara& chara) {
  const double s = SubSteps();
  chara.deceleration = chara.def.stopEase * 0.01 / (s * s);
}
