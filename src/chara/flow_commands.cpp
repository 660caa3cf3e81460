// The commands that act on flows: the flow operation (start, end, pause,
// resume, delete, stop for good) and the flow change of event lists (add,
// replace, delete flows by ID); and the hero's event lists.
#include <cstdint>
#include <functional>

#include "chara/chara.h"
#include "chara/cmd_dispatch.h"
#include "chara/cmd_handlers.h"
#include "chara/conditions.h"
#include "chara/flow_context.h"
#include "chara/hero.h"
#include "chara/param_apply.h"
#include "chara/run_flow.h"
#include "chara/status_fields.h"
#include "data/event/command.h"
#include "data/event/cond_list.h"
#include "data/event/flow.h"

namespace {

enum FlowOp { kStart, kEnd, kPause, kResume, kDelete, kStop };
enum FlowScope { kThisFlow, kOtherFlows, kFlowsWithId };

std::int32_t Param(const cEdCmd& cmd, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < cmd.params.size() ? cmd.params[static_cast<std::size_t>(i)] : 0;
}

// Removes a flow of another character at once, unless that character is in
// a flow pass or a firing right now: then the removal waits for the end of
// its pass, like a flow deleting itself.
void RemoveOtherFlow(cChara& owner, int index) {
  if (owner.flowBusy > 0) {
    cRunFlow& flow = owner.runFlows[static_cast<std::size_t>(index)];
    flow.End(owner);
    owner.RemoveFlowAnimes(flow.nKey);
    flow.bRemove = 1;
    owner.bFlowRemove = 1;
    return;
  }
  owner.RemoveFlow(index);
}

// One operation on flow `index` of `owner`; false when the flow was removed
// from the list at once (the caller's walk stays at the same index).
bool Operate(int op, cChara& owner, int index, cChara& actor) {
  cRunFlow& flow = owner.runFlows[static_cast<std::size_t>(index)];
  switch (op) {
    case kStart:
      flow.End(owner);
      owner.RemoveFlowAnimes(flow.nKey);
      flow.Start(owner);
      flow.bBreak = 1;
      return true;
    case kEnd:
      flow.End(owner);
      owner.RemoveFlowAnimes(flow.nKey);
      flow.bBreak = 1;
      return true;
    case kPause:
      flow.Pause();
      owner.PauseFlowAnimes(flow.nKey);
      flow.bBreak = 1;
      return true;
    case kResume:
      flow.Resume();
      owner.ResumeFlowAnimes(flow.nKey);
      return true;
    case kDelete:
      if (&owner == &actor) {
        owner.bFlowRemove = 1;
        flow.bRemove = 1;
        flow.bBreak = 1;
        return true;
      }
      RemoveOtherFlow(owner, index);
      return owner.flowBusy > 0;
    case kStop:
      flow.Delete(owner);
      owner.RemoveFlowAnimes(flow.nKey);
      flow.bBreak = 1;
      return true;
    default: return true;
  }
}

}  // namespace

void FlowOperationCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  if (cmd.Guarded()) {
    const cCondList& conds = *cmd.Def().condList;
    if (!CheckCondList(conds.conds, conds.rule, chara)) return;
  }
  const FlowOperationParams& params = cmd.FlowOperation();
  const int op = params.op;
  const int scope = params.scope;
  const int id = params.id;
  const int subject = params.subject;
  if (op < kStart || op > kStop) return;
  cChara* owner = &chara;
  if (subject >= 1 && subject <= 4) {
    owner = TargetOf(chara, subject - 1);
    if (!owner) return;
  }
  cRunFlow* running = ctx.flow;
  switch (scope) {
    case kThisFlow: {
      // Only a flow of the character's own list qualifies.
      const auto& flows = chara.runFlows;
      if (running && !flows.empty() && std::less_equal<>()(flows.data(), running) &&
          std::less<>()(running, flows.data() + flows.size()))
        Operate(op, chara, static_cast<int>(running - flows.data()), chara);
      break;
    }
    case kOtherFlows:
      for (std::size_t i = 0; i < chara.runFlows.size();) {
        if (&chara.runFlows[i] == running || Operate(op, chara, static_cast<int>(i), chara)) ++i;
      }
      break;
    case kFlowsWithId:
      for (std::size_t i = 0; i < owner->runFlows.size();) {
        const cEdFlow* flow = owner->runFlows[i].lpFlow;
        if (id == 0 || !flow || flow->id != id || Operate(op, *owner, static_cast<int>(i), chara)) ++i;
      }
      break;
    default: break;
  }
}

void ChangeFlowCmd(cChara& chara, cEdCmd& cmd, bool fromQueue) {
  if (!fromQueue) {
    if (auto* hero = dynamic_cast<cHero*>(&chara); hero && (CurChara() == hero || hero->flowBusy > 0)) {
      hero->pendingFlowChanges.push_back(cmd);
      return;
    }
  }
  const int id = Param(cmd, 1);
  // The command's flows are copied: unrolling and the character's copy must
  // leave the command as it is.
  std::vector<cEdFlow> flows = cmd.flows;
  switch (Param(cmd, 0)) {
    case 0: chara.AddFlows(flows, 1, -1); break;
    case 1: chara.AddFlows(flows, 1, chara.RemoveFlowsById(id)); break;
    case 2: chara.RemoveFlowsById(id); break;
    default: break;
  }
}

int cHero::RunEventCmds(std::vector<cEdCmd>& cmds) {
  g_nEventListMessage = 0;
  for (cEdCmd& cmd : cmds) {
    if (cmd.family == cEdCmd::kEventFamily && cmd.IsArrange()) {
      RecordParamChange(cmd, paramChanges);
    } else {
      ApplyParamChangeChara(cmd, *this);
      paramChanges.clear();
      const int result = DispatchEventCmd({*this, CurFlow(), cmd});
      if (hp <= 0) return 2;
      if (result != 0) return result;
      continue;
    }
    if (hp <= 0) return 2;
  }
  return hp <= 0 ? 2 : 0;
}
