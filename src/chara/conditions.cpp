/*
 * Decides a character's conditions. CheckCondList walks a list under an all or any rule, and
 * CheckCond sends each condition by kind to a variable comparison, to the status comparison in
 * EvalCondition, or to the status, state and distance tests. Subjects 1 to 4 name the character's
 * target slots through TargetOf, and subject 5 names the system. ReadRightValue supplies the
 * right-hand value of a status comparison and is also declared for the status operation.
 * Comparisons on narrow status fields are made at the field's own width.
 */
#include "chara/conditions.h"

#include <cmath>

#include "base/checked_at.h"
#include "base/string_helpers.h"
#include "chara/chara.h"
#include "chara/distance_span.h"
#include "chara/flow_settings.h"
#include "chara/hero.h"
#include "chara/stage_services.h"
#include "chara/status_fields.h"
#include "chara/var_ops.h"
#include "data/event/condition.h"

namespace {

// This subject number selects the system's values in place of a character.
constexpr int kSystemSubject = 5;

// The character a subject names: 1..4 the target slots (null when empty),
// anything else the condition's character.
cChara* SubjectChara(int subject, cChara& chara) {
  if (subject >= 1 && subject <= 4) return TargetOf(chara, subject - 1);
  return &chara;
}

// A system value as a comparison value: no time limit reads 0, lives by
// their rule. False for a property outside the table.
bool SystemValue(int property, bool timeAsLimit, std::int32_t& out) {
  StatusSlot slot;
  if (!SystemStatusSlot(property, slot)) {
    // Without a stage the stage's values read 0.
    if (property < 0 || property >= kSystemProperties) return false;
    out = 0;
    return true;
  }
  out = slot.value;
  // Only with timeAsLimit, and a stage reporting no time limit, is the counter replaced by 0; with
  // no stage the value read stays.
  if (property == kSysTime && timeAsLimit) {
    if (const StageServices* stage = Stage(); stage && stage->NoTimeLimit()) out = 0;
  }
  if (property == kSysLives) out = LivesAsValue(out);
  return true;
}

std::int32_t* VariableAt(int store, int index) {
  std::vector<std::int32_t>* vars = VariableStore(store);
  static std::vector<std::int32_t> none;
  if (!vars) return nullptr;
  // A missing store gives null. CheckCond and EvalCondition then fail, while ReadRightValue reads
  // 0.
  return &CheckedAt(*vars, index);
}

bool Compare(const StatusSlot& slot, std::int32_t right, int op) {
  // The right value is cut to the slot's width before comparing, so against a 1-byte slot 300
  // compares as 44, with both sides signed.
  switch (slot.width) {
    case 1: return CompareBytes(static_cast<std::int8_t>(slot.value), static_cast<std::int8_t>(right), op);
    case 2: return CompareShorts(static_cast<std::int16_t>(slot.value), static_cast<std::int16_t>(right), op);
    default: return CompareValues(slot.value, right, op);
  }
}

}  // namespace

bool ReadRightValue(int source, std::int32_t constant, std::int32_t low, std::int32_t high, int subject,
                    int property, int store, int index, cChara& chara, std::int32_t& out) {
  // Setting out first means that every path not writing it, the false ones included, leaves 0.
  out = 0;
  switch (source) {
    case 0: out = constant; return true;
    // A new random value is drawn each time the condition is evaluated.
    case 1: out = RandRange(low, high); return true;
    case 2: {
      if (subject == kSystemSubject) {
        if (!SystemValue(property, true, out)) out = 0;
        return true;
      }
      cChara* who = SubjectChara(subject, chara);
      if (!who) return false;
      // Sight cannot be read from a character whose controlKind is 1, and the read fails.
      if (property == kPropSight && who->controlKind == 1) return false;
      StatusSlot slot;
      // A property CharaStatusSlot does not know still counts as read, with 0.
      if (!CharaStatusSlot(*who, property, index, slot)) return true;
      out = slot.value;
      // Reading stop has a side effect: ApplyStopChange runs on the character read, every time.
      if (property == kPropStop) ApplyStopChange(*who);
      return true;
    }
    case 3:
      // A missing store reads 0 and still counts as read.
      if (std::int32_t* v = VariableAt(store, index)) out = *v;
      return true;
    default: return true;
  }
}

bool CheckCondList(const std::vector<cEdCond>& conds, int rule, cChara& chara) {
  switch (rule) {
    case 0:
      for (const cEdCond& cond : conds)
        if (!CheckCond(cond, chara)) return false;
      return true;
    case 1:
      for (const cEdCond& cond : conds)
        if (CheckCond(cond, chara)) return true;
      return false;
    default: return false;
  }
}

bool CheckCond(const cEdCond& cond, cChara& chara) {
  switch (cond.kind) {
    case 1:
    case 2: {
      // Kinds 1 and 2 pick stores 0 and 1; a missing store makes the condition false.
      const std::int32_t* v = VariableAt(cond.kind - 1, cond.varIndex);
      return v && CompareValues(*v, cond.value, cond.op);
    }
    // Kind 3 reads the condition character's own variables, never a target's.
    case 3: return CompareValues(CheckedAt(chara.variables, cond.varIndex), cond.value, cond.op);
    case 4: return EvalCondition(cond, chara);
    case 5: return TestStatusCond(cond, chara);
    case 6: return TestStateCond(cond, chara);
    case 7: return TestDistanceCond(cond, chara);
    default: return false;
  }
}

bool EvalCondition(const cEdCond& cond, cChara& chara) {
  std::int32_t right = 0;
  // The right side is read first, so its random draw or stop change happens even when the left
  // side then fails.
  if (!ReadRightValue(cond.valueSource, cond.value, cond.randomLow, cond.randomHigh, cond.sourceSubject,
                      cond.sourceStatus, cond.sourceVarScope, cond.sourceVarIndex, chara, right))
    return false;
  StatusSlot left;
  bool hpOrSp = false;       // the left side is a character's HP or SP
  std::int32_t maximum = 0;  // its maximum, for the percent flag
  if (cond.compared == 1) {
    std::int32_t* v = VariableAt(cond.varScope, cond.varIndex);
    if (!v) return false;
    left.value = *v;
  } else if (cond.compared == 0) {
    if (cond.subject == kSystemSubject) {
      if (!SystemStatusSlot(cond.item, left)) return false;
      // Unlimited lives on the left under the old lives rule: false.
      if (cond.item == kSysLives && left.value == kUnlimitedLives && UnlimitedLivesReadZero()) return false;
    } else {
      cChara* who = SubjectChara(cond.subject, chara);
      if (!who || !CharaStatusSlot(*who, cond.item, cond.varIndex, left)) return false;
      hpOrSp = cond.item == kPropHp || cond.item == kPropSp;
      // The percent base is the definition's maxHp or maxSp of the character read, not of the
      // condition's character.
      if (hpOrSp) maximum = cond.item == kPropHp ? who->def.maxHp : who->def.maxSp;
    }
  } else {
    return false;
  }
  // A percentage of the maximum for HP and SP; every other left side,
  // variables and system values included, compares with 0.
  if (cond.percent) {
    right = PercentOf(maximum, right);
    // Only an HP or SP comparison clamps the percentage, into 0 to kVarHigh.
    if (hpOrSp) ClampInt(right, 0, kVarHigh);
  }
  return Compare(left, right, cond.op);
}

bool TestStatusCond(const cEdCond& cond, cChara& chara) {
  std::int32_t state = 0;
  if (cond.subject == kSystemSubject) {
    // For the system subject only items 0 and 1, the two auto-scroll switches, are tested.
    switch (cond.item) {
      case 0: state = AutoScrollSwitch(0); break;
      case 1: state = AutoScrollSwitch(1); break;
      default: return false;
    }
  } else {
    cChara* who = SubjectChara(cond.subject, chara);
    if (!who) return false;
    const cEdChara& d = who->def;
    // A character has no item 0 here, so item 0 is false, like any item past 6.
    switch (cond.item) {
      case 1: state = d.transparent; break;
      // Byte flags go through int8_t, so a stored 255 compares as -1.
      case 2: state = static_cast<std::int8_t>(d.fixedFacing); break;
      case 3: state = static_cast<std::int8_t>(d.flying); break;
      case 4: state = static_cast<std::int8_t>(d.invincible); break;
      case 5: state = d.size; break;
      case 6: state = d.scrollSync; break;
      default: return false;
    }
  }
  // The state is compared with cond.varIndex, not cond.value.
  return CompareValues(state, cond.varIndex, cond.op);
}

bool TestStateCond(const cEdCond& cond, cChara& chara) {
  bool test = false;
  // Item 4 holds when the target slot has a character not yet defeated; for any subject outside 1
  // to 4 it always holds before negation.
  if (cond.item == 4) {
    if (cond.subject >= 1 && cond.subject <= 4) {
      const cChara* who = TargetOf(chara, cond.subject - 1);
      test = who && !who->defeated;
    } else {
      test = true;
    }
  } else {
    cChara* who = SubjectChara(cond.subject, chara);
    if (!who) return false;
    switch (cond.item) {
      case 0: test = who->facing == 0; break;
      case 1: test = who->facing == 1; break;
      case 2:
        // The order decides: a floating character is never grounded, even when riding, and a
        // riding one is grounded even while jumping or falling.
        if (who->Floats()) test = false;
        else if (who->riding) test = true;
        else test = !(who->motion.jumping || who->motion.falling);
        break;
      // A character with controlKind 1 uses its stored onScreen flag instead of a fresh IsOnScreen
      // test.
      case 3: test = who->controlKind == 1 ? who->onScreen != 0 : who->IsOnScreen(); break;
      default: test = false; break;
    }
  }
  // Op 1 negates the test; any other op keeps it as it is.
  return cond.op == 1 ? !test : test;
}

bool TestDistanceCond(const cEdCond& cond, cChara& chara) {
  const int d = ConditionDistance(cond);
  cChara* subject = nullptr;
  // Subject 0 is the stage's hero and 1 to 4 the target slots; every other subject, the system
  // included, finds no one and fails.
  if (cond.subject == 0) subject = StageHero();
  else if (cond.subject >= 1 && cond.subject <= 4) subject = TargetOf(chara, cond.subject - 1);
  if (!subject) return false;
  chara.UpdateScreenBox();
  // The subject's box is refreshed too, unless either setting keeps its earlier box.
  if (!DistanceKeepsSubjectBox() && !ReplayBefore782()) subject->UpdateScreenBox();
  bool test = false;
  // The one-sided shapes turn with the condition character's facing: facing 0 puts d on the first
  // side and 0 on the second, and facing 1 swaps them. Shapes 3 to 5 repeat 0 to 2 with the flag
  // true.
  const bool left = chara.facing == 0;
  switch (cond.shape) {
    case 0: test = JudgeSubjectSpan(chara, *subject, false, d, d, true); break;
    case 1: test = JudgeSubjectSpan(chara, *subject, false, left ? d : 0, left ? 0 : d, false); break;
    case 2: test = JudgeSubjectSpan(chara, *subject, false, left ? 0 : d, left ? d : 0, false); break;
    case 3: test = JudgeSubjectSpan(chara, *subject, true, d, d, true); break;
    case 4: test = JudgeSubjectSpan(chara, *subject, true, left ? d : 0, left ? 0 : d, false); break;
    case 5: test = JudgeSubjectSpan(chara, *subject, true, left ? 0 : d, left ? d : 0, false); break;
    case 6: {
      // Shape 6 measures between the centres of the two judge boxes. Centres 30 across and 40 down
      // apart give 50, which is true for d of 50 or more.
      const double ax = chara.x + chara.judgeWidth / 2, ay = chara.y + chara.judgeHeight / 2;
      const double bx = subject->x + subject->judgeWidth / 2, by = subject->y + subject->judgeHeight / 2;
      test = std::hypot(ax - bx, ay - by) <= d;
      break;
    }
    default: return false;
  }
  // Unlike TestStateCond, this test is false for an op other than 0 or 1.
  switch (cond.op) {
    case 0: return test;
    case 1: return !test;
    default: return false;
  }
}
