// Applying a recorded parameter change to the next command. The arithmetic
// is signed 32-bit: sums and products wrap (computed without overflow), and
// the quotients that do not fit are given their nearest value.
#include <climits>
#include <cmath>
#include <cstdint>

#include "base/checked_at.h"
#include "chara/chara.h"
#include "chara/hero.h"
#include "chara/run_flow.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/event/command.h"
#include "data/event/event_limits.h"
#include "chara/param_apply.h"
#include "data/event/shot_tables.h"

namespace {

enum Operation { kSet, kAdd, kSubtract, kMultiply, kDivide, kRemainder, kPercent };

std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// The operand variable: sources 0 and 1 count from 1, source 2 from 0.
// False when the index is outside the variables or the source is unknown.
bool ReadOperand(int source, std::int32_t index, const cChara& chara, std::int32_t& operand) {
  const DataContext& data = CurrentData();
  const std::vector<std::int32_t>* vars = nullptr;
  std::int32_t first = 1;
  switch (source) {
    case 0: vars = data.commonVariables; break;
    case 1: vars = data.stageVariables; break;
    case 2:
      vars = &chara.variables;
      first = 0;
      break;
    default: return false;
  }
  if (!vars || index < first || static_cast<std::size_t>(index) >= vars->size()) return false;
  operand = (*vars)[static_cast<std::size_t>(index)];
  return true;
}

// The limits of the pattern and motion rows come from the shot engine's
// descriptors for the command's own formation or movement type; a value
// outside those tables keeps the catalogue's limits.
void DescriptorLimits(int kind, int row, const cEdCmd& cmd, std::int32_t& lower, std::int32_t& upper) {
  if (!cmd.shot) return;
  int firstFormationRow = -1;
  switch (kind) {
    case 11: firstFormationRow = 2; break;
    case 13: firstFormationRow = 0; break;
    case 14: firstFormationRow = 2; break;
    case 15: firstFormationRow = 1; break;
    default: return;
  }
  const cParamInfo* info = nullptr;
  if (row >= firstFormationRow && row < firstFormationRow + 3) {
    const int formation = cmd.shot->nLaunchKind;
    if (formation >= 0 && formation < kLaunchKinds) info = &FormationParamTable[formation * 3 + (row - firstFormationRow)];
  } else if (kind == 11 && row >= 15 && row <= 17) {
    const int motion = cmd.shot->nMotion;
    if (motion >= 0 && motion < kMotionKinds) info = &MoveTypeParamTable[motion * 3 + (row - 15)];
  }
  if (info) {
    lower = info->minimum;
    upper = info->maximum;
  }
}

}  // namespace

void ApplyParamChange(cEdCmd& cmd, const ParamChangeRecord& record, cChara& chara) {
  const int kind = cmd.MainKind();
  if (record[0] != kind || kind < 0 || kind >= kParamCatalogueKinds) return;
  const ParamSetter set = ParamSetTable[static_cast<std::size_t>(kind)];
  const ParamGetter get = ParamGetTable[static_cast<std::size_t>(kind)];
  if (!set || !get) return;
  const int row = record[1];

  std::int32_t current = 0;
  get(current, row, cmd);
  std::int32_t operand = 0;
  if (!ReadOperand(record[3], record[4], chara, operand)) return;

  // Kinds with accessors but no rows change nothing.
  if (static_cast<std::size_t>(kind) >= ParamCatalogue.size() || ParamCatalogue[static_cast<std::size_t>(kind)].empty())
    return;
  const cParamLimit& limit = CheckedAt(ParamCatalogue[static_cast<std::size_t>(kind)], row);
  std::int32_t lower = limit.lower;
  std::int32_t upper = limit.upper;
  DescriptorLimits(kind, row, cmd, lower, upper);

  std::int32_t value = current;
  bool testLowerLimit = true;
  switch (record[2]) {
    case kSet: value = operand; break;
    case kAdd: value = Wrap(std::int64_t{current} + operand); break;
    case kSubtract: value = Wrap(std::int64_t{current} - operand); break;
    case kMultiply: {
      value = Wrap(std::int64_t{current} * operand);
      // Zero counts as positive. A product whose sign the wrap turned over
      // takes the limit on the side it should have had.
      const bool sameSign = (current >= 0) == (operand >= 0);
      if (sameSign && value < 0) {
        value = upper;
      } else if (!sameSign && value > 0) {
        value = lower;
        testLowerLimit = false;
      }
      break;
    }
    case kDivide:
      if (operand == 0) break;
      value = (current == INT_MIN && operand == -1) ? INT_MAX : current / operand;
      break;
    case kRemainder:
      if (operand == 0) break;
      value = (operand == -1) ? 0 : current % operand;
      break;
    case kPercent: {
      const double scaled = Wrap(std::int64_t{current} * operand) * 0.01;
      value = static_cast<std::int32_t>(std::round(scaled));
      break;
    }
    default: break;
  }

  if (testLowerLimit && value < lower) value = lower;
  if (value > upper) value = upper;

  if (kind == 26 && row == 0 && !cmd.params.empty() && cmd.params[0] == 4) {
    const cDatabase* db = CurrentData().database;
    if (OutsideList(value, db ? db->bmpCharaExc.size() : 0)) value = 1;
  }
  set(value, row, cmd);
}

void ApplyParamChangeList(cEdCmd& cmd, cChara& chara, cRunFlow* flow) {
  if (!flow) return;
  for (const ParamChangeRecord& record : flow->paramChanges) ApplyParamChange(cmd, record, chara);
}

void ApplyParamChangeChara(cEdCmd& cmd, cHero& hero) {
  for (const ParamChangeRecord& record : hero.paramChanges) ApplyParamChange(cmd, record, hero);
}
