// The flow pass of a character, once per sub-step: every running flow is
// stepped once, flows that finished end, flows deleted by their own
// commands are removed and the switches of ended flows are released.
#include "chara/chara.h"
#include "chara/cmd_dispatch.h"
#include "chara/cpu_chara.h"
#include "chara/flow_context.h"
#include "chara/hero.h"
#include "chara/run_flow.h"
#include "data/event/flow.h"
#include "data/event/flow_trigger.h"

// A bare character runs no flows of its own.
int cChara::RunFlows(int /*dying*/) { return 0; }

int cChara::StepFlows(int dying, bool stopOnRemoval) {
  // Flows are addressed by index: commands never add or remove flows of a
  // character while its pass runs (such changes wait for the pass's end).
  for (std::size_t i = 0; i < runFlows.size(); ++i) {
    cRunFlow& flow = runFlows[i];
    if (!flow.bRun) continue;
    if (flow.vecCmd.empty()) {
      flow.End(*this);
      continue;
    }
    if (flow.bPause || flow.bDelete) continue;
    const int trigger = flow.lpFlow ? flow.nTrigger : kTriggerAlways;
    if (dying && trigger != kTriggerDied) continue;
    if (runFlows[i].Step()) runFlows[i].End(*this);
    if (stopOnRemoval && removalRequest) return 1;
    if (!dying && trigger != kTriggerDied && hp <= 0) return 1;
  }
  return 0;
}

void cChara::FinishFlowPass() {
  if (bFlowRemove) {
    for (std::size_t i = 0; i < runFlows.size();) {
      if (runFlows[i].bRemove) {
        RemoveFlow(static_cast<int>(i));
        continue;
      }
      ++i;
    }
    bFlowRemove = 0;
  }
  if (bSwitchEnd) {
    for (std::size_t n = 0; n < vecSwitchEnd.size(); ++n) {
      if (!vecSwitchEnd[n]) continue;
      if (n < vecSwitchRun.size()) vecSwitchRun[n] = 0;
      vecSwitchEnd[n] = 0;
    }
    bSwitchEnd = 0;
  }
}

int cCpuChara::RunFlows(int dying) {
  FlowContextSave saved;
  BeginFlowStep();
  ++flowBusy;
  const int stopped = StepFlows(dying, true);
  --flowBusy;
  if (stopped) return 1;
  ClearFlowContext();
  FinishFlowPass();
  return EndFlowStep();
}

int cHero::RunFlows(int dying) {
  FlowContextSave saved;
  BeginFlowStep();
  ++flowBusy;
  const int stopped = StepFlows(dying, false);
  --flowBusy;
  if (stopped) return 1;
  ClearFlowContext();
  RunPendingFlowChanges();
  FinishFlowPass();
  return EndFlowStep();
}

void cHero::RunPendingFlowChanges() {
  // A change may queue nothing further (the hero's pass is over), but take
  // the queue first so that the loop walks a list nobody changes.
  std::vector<cEdCmd> queue;
  queue.swap(pendingFlowChanges);
  for (cEdCmd& cmd : queue) ChangeFlowCmd(*this, cmd, true);
}
