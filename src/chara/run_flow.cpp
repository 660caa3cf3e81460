#include "chara/run_flow.h"

#include <algorithm>

#include "base/checked_at.h"
#include "base/attempt_notices.h"
#include "base/log.h"
#include "chara/chara.h"
#include "chara/cmd_dispatch.h"
#include "chara/flow_context.h"
#include "chara/param_apply.h"
#include "data/event/command.h"
#include "data/event/cond_list.h"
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
bool IsKeyWaitMessage(const cRunCmd& cmd) {
  return cmd.MainKind() == kMessageKind && Param(cmd.Def(), 15) == 0 && Param(cmd.Def(), 6) == 0;
}

// The kinds whose handlers write the per-kind state Reset zeroes (the
// movements, the turn, the jump, the shot and the sword).
bool KeepsKindState(int kind) { return kind >= 2 && kind <= 12; }

void SetSwitchFlag(std::vector<std::uint8_t>& flags, int n) {
  if (n > 0) CheckedAt(flags, n) = 1;
}

}  // namespace

FlowOperationParams FlowOperationParams::From(std::int32_t op, std::int32_t scope, std::int32_t id,
                                              std::int32_t subject) {
  constexpr std::int32_t kOperations = 6, kScopes = 3, kSlots = 4;
  FlowOperationParams p;
  p.op = static_cast<std::int8_t>(op >= 0 && op < kOperations ? op : -1);
  p.scope = static_cast<std::int8_t>(scope >= 0 && scope < kScopes ? scope : kScopes);
  p.id = static_cast<std::uint8_t>(id > 0 && id <= 255 ? id : 0);
  p.subject = static_cast<std::int8_t>(subject >= 1 && subject <= kSlots ? subject : 0);
  return p;
}

void cRunCmd::Bind(cEdCmd* def) {
  lpCmd = def;
  CacheDefinition();
}

void cRunCmd::CacheDefinition() {
  if (!lpCmd) {
    mainKind = -1;
    kind = 0;
    blocking = 1;
    guarded = 0;
    flowOperation = {};
    return;
  }
  mainKind = static_cast<std::int16_t>(lpCmd->MainKind());
  kind = lpCmd->kind;
  blocking = lpCmd->noWait != 1;
  guarded = kind == kFlowOpKind && lpCmd->condList && lpCmd->condList->use;
  flowOperation = kind == kFlowOpKind ? FlowOperationParams::From(Param(*lpCmd, 0), Param(*lpCmd, 1),
                                                                  Param(*lpCmd, 2), Param(*lpCmd, 3))
                                      : FlowOperationParams{};
  if (KeepsKindState(kind)) kindStateZero = 0;
}

void cRunCmd::Reset() {
  nRest = nTime;
  doneMark = 0;
  nCount = 0;
  if (!kindStateZero) ZeroKindState();
  if (!lpCmd || mainKind == cEdCmd::kArrangeKind) return;
  cRunFlow* flow = CurFlow();
  if (flow && !flow->paramChanges.empty()) TakeParamChanges(*flow);
}

void cRunCmd::ZeroKindState() {
  bStarted = 0;
  nOffsetX = nOffsetY = 0;
  nAngle = 0;
  dVx = dVy = 0;
  nFaceResult = 0;
  dAngleAcc[0] = dAngleAcc[1] = 0;
  nPrevFacing = 0;
  trail.clear();
  kindStateZero = !KeepsKindState(kind);
}

void cRunCmd::TakeParamChanges(cRunFlow& flow) {
  if (cChara* chara = CurChara()) {
    ApplyParamChangeList(*lpCmd, *chara, &flow);
    CacheDefinition();
  }
  flow.paramChanges.clear();
}

int cRunCmd::Run() {
  if (cChara* chara = CurChara()) DispatchCmd({*chara, CurFlow(), *this});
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
  ClearDone();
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
    AttemptNotice("stage-start flows nested deeper than %d: the run stops", kMaxInstantNesting);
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
    if (!cmd.lpCmd || cmd.MainKind() < kFlowOpKind || cmd.Blocking()) continue;
    if (instantBudget <= 0) {
      if (instantBudget == 0) AttemptNotice("stage-start flows ran %d commands: the run stops", kInstantCommandBudget);
      instantBudget = -1;
      break;
    }
    --instantBudget;
    ResetAt(nCmdPos);
    if (!RunAt(nCmdPos)) DebugBoxF("%s", Sjis("使用時間0なので、ここにくることはあり得ないはず！").c_str());
    if (bBreak) break;
    MarkDone(cmd);
  }
  bInstantRun = 0;
  --instantNesting;
  End(owner);
}

void cRunFlow::End(cChara& chara) {
  if (!bRun) return;
  bRun = 0;
  paramChanges.clear();
  ClearRest();
  if (lpFlow && lpFlow->switchLetter != 0) {
    SetSwitchFlag(chara.vecSwitchEnd, lpFlow->switchLetter);
    chara.bSwitchEnd = 1;
  }
}

void cRunFlow::Delete(cChara& chara) {
  bDelete = 1;
  if (!bRun) return;
  ClearRest();
  if (lpFlow && lpFlow->switchLetter != 0) {
    SetSwitchFlag(chara.vecSwitchEnd, lpFlow->switchLetter);
    chara.bSwitchEnd = 1;
  }
}

void cRunFlow::ResetAt(int i) {
  cRunCmd& cmd = vecCmd[static_cast<std::size_t>(i)];
  cmd.Reset();
  // An end from inside its run must find the time it was given.
  if (cmd.nRest != 0) NoteReset(i);
}

int cRunFlow::RunAt(int i) {
  cRunCmd& cmd = vecCmd[static_cast<std::size_t>(i)];
  const int finished = cmd.Run();
  // Its handler may have ended the flow and set its time again after that.
  if (cmd.nRest != 0) NoteReset(i);
  return finished;
}

void cRunFlow::ClearDone() {
  if (++doneMark != 0) return;
  // The marks wrapped: older runs' marks would come round again.
  for (cRunCmd& cmd : vecCmd) cmd.doneMark = 0;
  doneMark = 1;
}

void cRunFlow::ClearRest() {
  const std::size_t end = std::min(static_cast<std::size_t>(restEnd), vecCmd.size());
  for (std::size_t i = 0; i < end; ++i) vecCmd[i].nRest = 0;
  restEnd = 0;
}

void cRunFlow::PrefetchAhead(int i, int count) const {
  // A long flow of instant commands runs thousands of instances in one
  // step: ask for the lines of the next ones (and of the definitions of
  // those whose line came earlier) before their turn.
  constexpr int kInstances = 16, kDefinitions = 8;
  if (i + kInstances < count) __builtin_prefetch(&vecCmd[static_cast<std::size_t>(i + kInstances)]);
  if (i + kDefinitions < count) {
    if (const cEdCmd* def = vecCmd[static_cast<std::size_t>(i + kDefinitions)].lpCmd) {
      const char* text = reinterpret_cast<const char*>(&def->text);
      __builtin_prefetch(text);
      __builtin_prefetch(text + sizeof def->text - 1);
    }
  }
}

int cRunFlow::Step() {
  CurFlow() = this;
  bBreak = 0;
  const int count = static_cast<int>(vecCmd.size());
  const int last = count - 1;
  for (int i = 0; i <= nCmdPos && i < count; ++i) {
    cRunCmd& cmd = vecCmd[static_cast<std::size_t>(i)];
    PrefetchAhead(i, count);
    if (IsDone(cmd)) continue;
    if (!cmd.lpCmd) {
      MarkDone(cmd);
      continue;
    }
    if (cmd.nRest == 0) {
      ResetAt(i);
      if (cmd.Blocking() && !IsKeyWaitMessage(cmd)) bAfterMsg = 0;
    }
    if (!cmd.Blocking()) {
      if (RunAt(i)) {
        MarkDone(cmd);
        if (i == last) return 1;
      }
      if (i == nCmdPos) ++nCmdPos;
      if (bBreak) return 0;
      continue;
    }
    if (!RunAt(i)) {
      if (bBreak) return 0;
      continue;
    }
    MarkDone(cmd);
    if (IsKeyWaitMessage(cmd)) bAfterMsg = 1;
    if (i == last) return 1;
    ++nCmdPos;
    break;
  }
  if (count > 0 && IsDone(vecCmd[static_cast<std::size_t>(last)])) return 1;
  ++nElapsed;
  return 0;
}
