// The status operation "ステータスの操作" (flow kind 22, event kind 7) and
// the code command "コードの実行" (flow kind 37, event kind 22).
#include <cstdint>

#include "base/checked_at.h"
#include "chara/chara.h"
#include "chara/cmd_handlers.h"
#include "chara/code_cmd.h"
#include "chara/conditions.h"
#include "chara/run_flow.h"
#include "chara/status_fields.h"
#include "chara/var_ops.h"
#include "data/event/command.h"

namespace {

// Subject 5 changes a system value instead of a character.
constexpr int kSystemSubject = 5;

// A negative or past-the-end index reads as 0, so a short parameter list acts as zeros.
std::int32_t Param(const cEdCmd& cmd, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < cmd.params.size() ? cmd.params[static_cast<std::size_t>(i)] : 0;
}

struct Range {
  std::int32_t low, high;
};

// The bounds handed to the operator for each character property; unlisted properties take the full
// variable range.
Range CharaRange(int property) {
  switch (property) {
    case kPropMaxHp:
    case kPropMaxSp:
    case kPropDefence: return {0, kVarHigh};
    case kPropId: return {0, 99};
    case kPropDepth: return {0, 7};
    case kPropMark: return {0, 119};
    case kPropSight: return {0, 40};
    case kPropImpact: return {-20, 20};
    case kPropImpactResist: return {0, 20};
    case kPropStop: return {0, 200};
    default: return {kVarLow, kVarHigh};
  }
}

// The operator at the slot's width: R cut to that width first, then the
// percentage of the current value when asked, then the operator.
template <class T>
void ApplyNarrow(const StatusSlot& slot, std::int32_t r, int op, bool percent, Range range,
                 void (*apply)(T&, T, int, std::int32_t, std::int32_t)) {
  // The current value and R are both cut to the slot width first: at width 1, an R of 300 becomes
  // 44. The percentage is then taken of the narrowed current value.
  T v = static_cast<T>(slot.value);
  T rr = static_cast<T>(r);
  if (percent) rr = static_cast<T>(PercentOf(v, rr));
  apply(v, rr, op, range.low, range.high);
  StoreStatus(slot, v);
}

// Slot widths 1 and 2 take the byte and short operators; any other width uses 32 bits.
void ApplyAtWidth(const StatusSlot& slot, std::int32_t r, int op, bool percent, Range range) {
  switch (slot.width) {
    case 1: ApplyNarrow<std::int8_t>(slot, r, op, percent, range, ApplyVarOpByte); break;
    case 2: ApplyNarrow<std::int16_t>(slot, r, op, percent, range, ApplyVarOpShort); break;
    default: ApplyNarrow<std::int32_t>(slot, r, op, percent, range, ApplyVarOp); break;
  }
}

// A property without a slot, or not listed below, changes nothing, and unlimited lives are left
// untouched. After a scroll speed change, that axis's auto scroll is set again from the live stage
// values.
void ChangeSystem(int property, std::int32_t r, int op, bool percent) {
  StatusSlot slot;
  if (!SystemStatusSlot(property, slot)) return;
  Range range{};
  switch (property) {
    case kSysTime: range = {0, 999}; break;
    case kSysScrollX:
    case kSysScrollY: range = {-480, 480}; break;
    case kSysScore: range = {0, kVarHigh}; break;
    case kSysLives:
      if (slot.value == kUnlimitedLives) return;
      range = {0, 99};
      break;
    default: return;
  }
  ApplyAtWidth(slot, r, op, percent, range);
  if (property == kSysScrollX) ResetAutoScroll(0);
  if (property == kSysScrollY) ResetAutoScroll(1);
}

// HP or SP: a working copy takes the operator, the difference goes through
// the character's own change (HP ignoring invincibility).
void ChangePoints(cChara& who, bool isHp, std::int32_t r, int op, int mode, int gauge) {
  // Mode 0 uses R as it is, mode 1 as a percentage of the maximum and mode 2 as a percentage of
  // the current value; any other mode changes nothing.
  const std::int32_t current = isHp ? who.hp : who.sp;
  const std::int32_t maximum = isHp ? who.def.maxHp : who.def.maxSp;
  switch (mode) {
    case 0: break;
    case 1: r = PercentOf(maximum, r); break;
    case 2: r = PercentOf(current, r); break;
    default: return;
  }
  std::int32_t copy = current;
  ApplyVarOp(copy, r, op, 0, kVarHigh);
  // Only the difference reaches AddHp or AddSp. Example: HP 80 and the operator leaves the copy at
  // 30, so the delta is -50. The subtraction is done in 64 bits and then wrapped.
  const std::int32_t delta = Wrap32(std::int64_t{copy} - current);
  if (isHp) who.AddHp(delta, 1, gauge);
  else who.AddSp(delta, gauge);
}

}  // namespace

// Reads R from parameters 6 to 13 and stops if that fails. Parameter 0 picks the target: 1 means a
// variable store (store in parameter 1, index in parameter 2), 0 means a status value, and
// anything else does nothing.
void ChangeStatusCmd(cChara& chara, const cEdCmd& cmd) {
  std::int32_t r = 0;
  if (!ReadRightValue(Param(cmd, 6), Param(cmd, 7), Param(cmd, 8), Param(cmd, 9), Param(cmd, 12), Param(cmd, 13),
                      Param(cmd, 10), Param(cmd, 11), chara, r))
    return;
  const int op = Param(cmd, 5);
  const bool percent = Param(cmd, 14) != 0;
  switch (Param(cmd, 0)) {
    case 1: {
      std::vector<std::int32_t>* vars = VariableStore(Param(cmd, 1));
      if (!vars) return;
      std::int32_t& v = CheckedAt(*vars, Param(cmd, 2));
      if (percent) r = PercentOf(v, r);
      ApplyVarOp(v, r, op, kVarLow, kVarHigh);
      return;
    }
    case 0: break;
    default: return;
  }
  const int subject = Param(cmd, 3);
  const int property = Param(cmd, 4);
  if (subject == kSystemSubject) {
    ChangeSystem(property, r, op, percent);
    return;
  }
  // Subjects 1 to 4 pick target slots 0 to 3; every other subject except 5 means the running
  // character itself. A missing target changes nothing.
  cChara* who = subject >= 1 && subject <= 4 ? TargetOf(chara, subject - 1) : &chara;
  if (!who) return;
  // With parameter 17 set, invincible targets are skipped, whether invincible by definition or at
  // the moment.
  if (Param(cmd, 17) && (who->def.invincible != 0 || who->IsInvincible())) return;
  const bool other = who != &chara;
  switch (property) {
    case kPropHp:
    case kPropSp:
      ChangePoints(*who, property == kPropHp, r, op, Param(cmd, 15), Param(cmd, 16));
      // The defeat check is requested only when another character's HP falls to 0 or less.
      if (property == kPropHp && other && who->hp <= 0) RequestDefeatCheck();
      return;
    default: break;
  }
  StatusSlot slot;
  if (!CharaStatusSlot(*who, property, Param(cmd, 2), slot)) return;
  // Sight is never changed on computer-controlled characters.
  if (property == kPropSight && who->controlKind == 1) return;
  ApplyAtWidth(slot, r, op, percent, CharaRange(property));
  switch (property) {
    case kPropMaxHp:
      // Lowering a maximum pulls the current value down to it.
      if (who->hp > who->def.maxHp) who->hp = who->def.maxHp;
      if (other && who->hp <= 0) RequestDefeatCheck();
      break;
    case kPropMaxSp:
      if (who->sp > who->def.maxSp) who->sp = who->def.maxSp;
      break;
    case kPropSight: ApplySightChange(*who); break;
    case kPropStop: ApplyStopChange(*who); break;
    default: break;
  }
}

// A run command without a command record does nothing.
void StatusCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  if (cmd.lpCmd) ChangeStatusCmd(chara, *cmd.lpCmd);
}
void StatusCmdEvent(const EventCommandContext& ctx) { ChangeStatusCmd(ctx.chara, ctx.cmd); }

void CodeCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  if (cmd.lpCmd) RunCodeCmd(cmd.lpCmd->text, chara, cmd.code);
}
void CodeCmdEvent(const EventCommandContext& ctx) { RunCodeCmd(ctx.cmd.text, ctx.chara); }
