// Triggers: which flows of a character a trigger starts (the once-per-frame
// rule, switches, flow IDs, start and key conditions), and the key tests.
#include "kit/input.h"
#include "base/checked_at.h"
#include "chara/chara.h"
#include "chara/conditions.h"
#include "chara/flow_context.h"
#include "chara/flow_settings.h"
#include "chara/hero.h"
#include "chara/key_sequence.h"
#include "chara/run_flow.h"
#include "chara/status_fields.h"
#include "data/event/flow.h"
#include "data/event/flow_trigger.h"

namespace {

// Switch 0 or negative means no switch and is never read.
bool SwitchSet(const std::vector<std::uint8_t>& flags, int n) {
  return n > 0 && CheckedAt(flags, n) != 0;
}

// The input device a character reads: its own for a player-controlled
// one, device 0 for the others.
const cInput& InputOf(const cChara& chara) {
  // Returned when no input devices exist.
  static const cInput none;
  // Only controlKind 0 reads its own slot.
  const int device = chara.controlKind == 0 ? chara.inputSlot : 0;
  if (InputVector.empty()) return none;
  return CheckedAt(InputVector, device);
}

// The flow's start conditions; a true verdict latches for a checked-once flow.
bool FlowCondHolds(cRunFlow& flow, cChara& chara) {
  // Flows without conditions pass without setting the latch; a latched checked-once flow skips its
  // conditions from then on.
  const cEdFlow& def = *flow.lpFlow;
  if (def.conds.empty()) return true;
  if (def.checkOnce && flow.bCondLatch) return true;
  if (!CheckCondList(def.conds, def.condRule, chara)) return false;
  flow.bCondLatch = 1;
  return true;
}

}  // namespace

// With keyMode nonzero the previous result bKeyOn is passed back into the match and stored again.
// With keyMode 0, bKeyLatch makes a held match succeed only on the first call after a mismatch.
// For an always-trigger flow with a switch letter, a repeated match sets the running character's
// run switch and this character's end switch instead.
int cChara::TestKeyConds(cRunFlow& flow) {
  const cEdFlow& def = *flow.lpFlow;
  if (def.keyConds.empty()) return 1;
  const cChara* running = CurChara() ? CurChara() : this;
  const KeySequenceMatcher matcher(InputOf(*this), running->facing == 0, KeyCondsMayOverlap());
  if (def.keyMode != 0) {
    const int r = matcher.MatchKeySequence(def.keyConds, def.keyTolerance, flow.bKeyOn != 0) ? 1 : 0;
    flow.bKeyOn = r;
    return r;
  }
  flow.bKeyOn = 0;
  if (!matcher.MatchKeySequence(def.keyConds, def.keyTolerance, false)) {
    flow.bKeyLatch = 0;
    return 0;
  }
  int result = 1;
  if (flow.bKeyLatch) {
    result = 0;
    const int n = def.switchLetter;
    if (def.trigger == kTriggerAlways && n != 0) {
      cChara* actor = CurChara() ? CurChara() : this;
      CheckedAt(actor->vecSwitchRun, n) = 1;
      CheckedAt(vecSwitchEnd, n) = 1;
      bSwitchEnd = 1;
    }
  }
  flow.bKeyLatch = 1;
  return result;
}

// -1 when there is no flow or its last key condition is null; otherwise 1 or 0 for that condition
// on the device, or on an empty default device.
int RunningFlowKeyState(const cRunFlow* flow, const cInput* device) {
  if (!flow || flow->vecKeyCond.empty() || !flow->vecKeyCond.back()) return -1;
  static const cInput none;
  return KeyCondNow(device ? *device : none, *flow->vecKeyCond.back()) ? 1 : 0;
}

void cChara::FireTrigger(int trigger) { FireTriggerWith(trigger, nullptr, 0); }

void cChara::FireTriggerWith(int trigger, cStageObj* other, int subKey) {
  // The trigger bit mask skips characters with no flow on this trigger.
  if ((flowTriggers & FlowTriggerBit(trigger)) == 0) return;
  // The context is saved before CurChara is pointed at this character for the walk.
  FlowContextSave saved;
  CurChara() = this;
  const bool repeat = TriggersRepeat();
  const bool early = EarlyOnceRule();
  const std::int8_t key = static_cast<std::int8_t>(subKey);
  cChara* otherChara = dynamic_cast<cChara*>(other);
  ++flowBusy;
  // The size is read again on every pass.
  for (std::size_t i = 0; i < runFlows.size(); ++i) {
    cRunFlow& flow = runFlows[i];
    if (!flow.lpFlow || flow.nTrigger != trigger) continue;
    cEdFlow& def = *flow.lpFlow;
    // Under the early rule the once-per-frame mark is spent even by a flow that the run, pause,
    // switch or key checks then skip. Under the late rule it is spent only after those checks, but
    // still before conditions. The repeat setting turns off both.
    if (early && !repeat) {
      if (flow.bFired) continue;
      flow.bFired = 1;
    }
    if (flow.bRun || flow.bPause || flow.bDelete || flow.bStarted) continue;
    if (trigger == kTriggerAlways && (SwitchSet(vecSwitchRun, def.switchLetter) || SwitchSet(vecSwitchStart, def.switchLetter)))
      continue;
    // A positive subKey picks only the flow with that id.
    if (key > 0 && key != def.id) continue;
    if (!early && !repeat) {
      if (flow.bFired) continue;
      flow.bFired = 1;
    }
    // The other character is put in the target slot so that conditions and keys can test it; it is
    // taken back on failure and kept when the flow starts.
    if (def.takeOther && otherChara) {
      const int slot = def.targetSlot;
      cChara* remembered = TargetOf(*this, slot);
      SetTargetSlot(slot, otherChara, 1);
      if (!FlowCondHolds(flow, *this) || !TestKeyConds(flow)) {
        SetTargetSlot(slot, remembered, 1);
        continue;
      }
    } else if (!FlowCondHolds(flow, *this) || !TestKeyConds(flow)) {
      continue;
    }
    // The first held direction is recorded before the flow starts.
    flow.nInputDir = FirstDirectionHeld(InputOf(*this));
    flow.Start(*this);
  }
  --flowBusy;
}

// Clears the once-per-frame marks of every flow and every start switch.
void cChara::ResetTriggerOnce() {
  for (cRunFlow& flow : runFlows) {
    flow.bFired = 0;
    flow.bStarted = 0;
  }
  for (std::uint8_t& s : vecSwitchStart) s = 0;
}
