#include "chara/run_flow.h"

#include "base/checked_at.h"
#include "base/log.h"
#include "chara/chara.h"
#include "chara/cmd_dispatch.h"
#include "chara/flow_context.h"
#include "chara/param_apply.h"
#include "data/event/command.h"
#include "data/event/flow.h"
#include "data/event/flow_trigger.h"
#include "platform/os/text.h"

namespace {

constexpr int kFlowOpKind = 16;
constexpr int kMessageKind = 19;
// Stage-start runs that start further stage-start flows nest at most this deep.
constexpr int kMaxInstantNesting = 64;
int instantNesting = 0;
// Commands one outermost stage-start run may run in all, nested runs
// included: flows that start each other several times could otherwise grow
// without bound.
constexpr int kInstantCommandBudget = 100000;
int instantBudget = 0;

std::int32_t Param(const cEdCmd& cmd, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < cmd.params.size() ? cmd.params[static_cast<std::size_t>(i)] : 0;
}

// A message that waits for the advance key.
bool IsKeyWaitMessage(const cEdCmd& cmd) {
  return cmd.MainKind() == kMessageKind && Param(cmd, 15) == 0 && Param(cmd, 6) == 0;
}

bool Blocking(const cEdCmd& cmd) { return cmd.noWait != 1; }

void SetSwitchFlag(std::vector<std::uint8_t>& flags, int n) {
  if (n > 0) CheckedAt(flags, n) = 1;
}

}  // namespace

void cRunCmd::Reset() {
  nRest = nTime;
  bDone = 0;
  nCount = 0;
  bStarted = 0;
  nOffsetX = nOffsetY = 0;
  nAngle = 0;
  dVx = dVy = 0;
  nFaceResult = 0;
  dAngleAcc[0] = dAngleAcc[1] = 0;
  nPrevFacing = 0;
  trail.clear();
  if (!lpCmd || lpCmd->IsArrange()) return;
  cRunFlow* flow = CurFlow();
  cChara* chara = CurChara();
  if (!flow) return;
  if (chara) ApplyParamChangeList(*lpCmd, *chara, flow);
  flow->paramChanges.clear();
}

int cRunCmd::Run() {
  if (CurChara()) DispatchCmd({*CurChara(), CurFlow(), *this});
  --nRest;
  if (nRest > 0) return 0;
  nRest = 0;
  return 1;
}

void cRunFlow::Start(cChara& owner) {
  bRun = 1;
  nCmdPos = 0;
  nElapsed = 0;
  bAfterMsg = 0;
  for (cRunCmd& cmd : vecCmd) cmd.bDone = 0;
  bStarted = 1;
  if (!lpFlow) return;
  // The switch is taken on the flow's own character, the one whose pass
  // releases it when the flow ends.
  if (lpFlow->trigger == kTriggerAlways && lpFlow->switchLetter != 0) {
    SetSwitchFlag(owner.vecSwitchRun, lpFlow->switchLetter);
    SetSwitchFlag(owner.vecSwitchStart, lpFlow->switchLetter);
  }
  if (vecCmd.empty() || lpFlow->trigger != kTriggerStageStart) return;
  // A stage-start flow restarted from inside its own run (or a circle of
  // such flows) is started but not run again; its run stops there.
  if (bInstantRun) {
    bBreak = 1;
    return;
  }
  if (instantNesting >= kMaxInstantNesting) {
    GameLog("stage-start flows nested deeper than %d: the run stops", kMaxInstantNesting);
    return;
  }
  if (instantNesting == 0) instantBudget = kInstantCommandBudget;
  FlowContextSave saved;
  ++instantNesting;
  bInstantRun = 1;
  CurChara() = &owner;
  CurFlow() = this;
  bBreak = 0;
  // The instances are addressed by index: a command may add flows to
  // another character, never to this one while it runs.
  for (nCmdPos = 0; nCmdPos < static_cast<std::int32_t>(vecCmd.size()); ++nCmdPos) {
    cRunCmd& cmd = vecCmd[static_cast<std::size_t>(nCmdPos)];
    if (!cmd.lpCmd || cmd.lpCmd->MainKind() < kFlowOpKind || cmd.lpCmd->noWait != 1) continue;
    if (instantBudget <= 0) {
      if (instantBudget == 0) GameLog("stage-start flows ran %d commands: the run stops", kInstantCommandBudget);
      instantBudget = -1;
      break;
    }
    --instantBudget;
    cmd.Reset();
    if (!cmd.Run()) DebugBoxF("%s", Sjis("使用時間0なので、ここにくることはあり得ないはず！").c_str());
    if (bBreak) break;
    cmd.bDone = 1;
  }
  bInstantRun = 0;
  --instantNesting;
  End(owner);
}

void cRunFlow::End(cChara& chara) {
  if (!bRun) return;
  bRun = 0;
  paramChanges.clear();
  for (cRunCmd& cmd : vecCmd) cmd.nRest = 0;
  if (lpFlow && lpFlow->switchLetter != 0) {
    SetSwitchFlag(chara.vecSwitchEnd, lpFlow->switchLetter);
    chara.bSwitchEnd = 1;
  }
}

void cRunFlow::Delete(cChara& chara) {
  bDelete = 1;
  if (!bRun) return;
  for (cRunCmd& cmd : vecCmd) cmd.nRest = 0;
  if (lpFlow && lpFlow->switchLetter != 0) {
    SetSwitchFlag(chara.vecSwitchEnd, lpFlow->switchLetter);
    chara.bSwitchEnd = 1;
  }
}

int cRunFlow::Step() {
  CurFlow() = this;
  bBreak = 0;
  const int count = static_cast<int>(vecCmd.size());
  const int last = count - 1;
  for (int i = 0; i <= nCmdPos && i < count; ++i) {
    cRunCmd& cmd = vecCmd[static_cast<std::size_t>(i)];
    if (cmd.bDone) continue;
    if (!cmd.lpCmd) {
      cmd.bDone = 1;
      continue;
    }
    const cEdCmd& def = *cmd.lpCmd;
    if (cmd.nRest == 0) {
      cmd.Reset();
      if (Blocking(def) && !IsKeyWaitMessage(def)) bAfterMsg = 0;
    }
    if (!Blocking(def)) {
      if (cmd.Run()) {
        cmd.bDone = 1;
        if (i == last) return 1;
      }
      if (i == nCmdPos) ++nCmdPos;
      if (bBreak) return 0;
      continue;
    }
    if (!cmd.Run()) {
      if (bBreak) return 0;
      continue;
    }
    cmd.bDone = 1;
    if (IsKeyWaitMessage(def)) bAfterMsg = 1;
    if (i == last) return 1;
    ++nCmdPos;
    break;
  }
  if (count > 0 && vecCmd[static_cast<std::size_t>(last)].bDone) return 1;
  ++nElapsed;
  return 0;
}
