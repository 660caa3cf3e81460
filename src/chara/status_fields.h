// Where the status values that conditions, the status operation and the
// expression language read and write are kept: character values by their
// number in the status table, system values of the stage and the progress,
// and the follow-ups of a write (defeat check, sight, auto-scroll).
#pragma once

#include <cstdint>
#include <vector>

#include "records/progress.h"  // kUnlimitedLives

class cChara;
class cHero;

// A stored value: its place, width in bytes (1, 2 or 4, signed) and the
// value read now.
struct StatusSlot {
  void* target = nullptr;
  int width = 4;
  std::int32_t value = 0;
};

// Character properties: 0 variable (at varIndex), 1 HP, 2 SP, 3 max HP,
// 4 max SP, 5 ID, 6 drawing depth, 7 emblem, 8 sight, 9 power, 10 impact,
// 11 defence, 12 impact resistance, 13 stopping strength, 14 score.
enum CharaProperty {
  kPropVariable, kPropHp, kPropSp, kPropMaxHp, kPropMaxSp, kPropId, kPropDepth, kPropMark, kPropSight,
  kPropPower, kPropImpact, kPropDefence, kPropImpactResist, kPropStop, kPropScore, kCharaProperties
};
// System properties: 0 time, 1 horizontal and 2 vertical auto-scroll speed,
// 3 total score, 4 lives.
enum SystemProperty { kSysTime, kSysScrollX, kSysScrollY, kSysScore, kSysLives, kSystemProperties };

constexpr std::int32_t kVarLow = -999999;
constexpr std::int32_t kVarHigh = 999999;

// False for a property outside the table. A variable index outside the
// character's variables takes CheckedAt's orderly path.
bool CharaStatusSlot(cChara& chara, int property, int varIndex, StatusSlot& slot);
// The stored system value (time 999 without a limit, lives 999999 when
// unlimited); false for a property outside the table or without a stage.
bool SystemStatusSlot(int property, StatusSlot& slot);
// Stores the value at the slot's width (two's complement cut).
void StoreStatus(const StatusSlot& slot, std::int32_t value);

// The common (store 0) or stage (store 1) variables; null for another store
// or while nothing publishes them.
std::vector<std::int32_t>* VariableStore(int store);

// The character's target slot 0..3 (null when empty or out of range).
cChara* TargetOf(cChara& chara, int slot);
// The hero of the stage being played, or null: the one lookup for stage
// play and the flows alike.
cHero* StageHero();
// The lives as a value to compare or compute with: unlimited reads as 100,
// or 0 in projects before the lives rule.
std::int32_t LivesAsValue(std::int32_t stored);

// The character's HP and SP with their maxima, and the gauges of a change.
std::int32_t CharaHp(const cChara& chara);
std::int32_t CharaSp(const cChara& chara);
std::int32_t CharaMaxHp(const cChara& chara);
std::int32_t CharaMaxSp(const cChara& chara);
void ClampCharaHp(cChara& chara, std::int32_t low, std::int32_t high);
void ClampCharaSp(cChara& chara, std::int32_t low, std::int32_t high);
void StartCharaHpGauge(cChara& chara, std::int32_t delta);
void StartCharaSpGauge(cChara& chara, std::int32_t delta);

// The stage's auto-scroll switch of axis 0 (horizontal) or 1: 1 on, 0 off.
std::int32_t AutoScrollSwitch(int axis);

// Follow-ups of writes.
void RequestDefeatCheck();
// A player-controlled character's sight radius, and the stage's sight mask
// built again around the hero.
void ApplySightChange(cChara& chara);
// The auto-scroll of axis 0 (horizontal) or 1 again from its switch and speed.
void ResetAutoScroll(int axis);
// The deceleration derived again from the stopping strength.
void ApplyStopChange(cChara& chara);
