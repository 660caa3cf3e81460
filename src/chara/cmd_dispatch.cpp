/*
 * Sends each command to its handler by indexing a table with the command's stored kind. Flow
 * command handlers return nothing. Event command handlers return 1 to end the event list and 0 to
 * go on. Table order must follow the kind numbering, and a kind outside a table's range is
 * ignored. TenthDue is a per-command countdown on nCount.
 */
#include "chara/cmd_dispatch.h"

#include <cstdint>

#include "chara/chara.h"
#include "chara/cmd_handlers.h"
#include "chara/run_flow.h"
#include "chara/chara_world.h"
#include "data/event/command.h"

namespace {

void EmptyCmd(const CommandContext&) {}

int EmptyEvent(const EventCommandContext&) { return 0; }

// Passes false as the last argument of the shared flow change handler.
int ChangeFlowEvent(const EventCommandContext& ctx) {
  ChangeFlowCmd(ctx.chara, ctx.cmd, false);
  return 0;
}

// Wraps a handler that returns nothing so that the event list always goes on.
template <void (*Handler)(const EventCommandContext&)>
int GoOn(const EventCommandContext& ctx) {
  Handler(ctx);
  return 0;
}

// The stage clear ends the list.
int StageClearEvent(const EventCommandContext& ctx) {
  StageClearCmdEvent(ctx);
  return 1;
}

}  // namespace

std::int32_t g_nEventListMessage = 0;

// Index is kind: kinds 0 and 1 are both empty.
const std::array<CmdFunc, kFlowCmdKinds> g_CmdFuncTable = {
    EmptyCmd,          EmptyCmd,         MoveStraightCmd, MoveGroundCmd,   MoveCircleCmd,    MoveChargeCmd,
    MoveHomingCmd,     MoveOnScreenCmd,  MoveCancelCmd,   TurnCmd,         JumpCmd,          ShotCmd,
    SwordCmd,          SummonBlockCmd,   SummonCharaCmd,  SummonItemCmd,   FlowOperationCmd, StageClearCmd,
    GameWaitCmd,       MessageCmd,       WarpCmd,         SetTargetCmd,    StatusCmd,        StateCmd,
    VanishCmd,         TakeItemCmd,      GraphicCmd,      AnimeSetCmd,     PlayAnimeCmd,     EffectCmd,
    CharaEffectCmd,    ScreenEffectCmd,  PictureCmd,      ScreenColorCmd,  BackgroundCmd,    SoundCmd,
    BgmCmd,            CodeCmd,          ArrangeCmd,      LoopCmd,
};

const std::array<EventCmdFunc, kEventCmdKinds> g_EventCmdFuncTable = {
    EmptyEvent,
    ChangeFlowEvent,
    StageClearEvent,
    GoOn<GameWaitCmdEvent>,
    GoOn<MessageCmdEvent>,
    GoOn<WarpCmdEvent>,
    GoOn<SetTargetCmdEvent>,
    GoOn<StatusCmdEvent>,
    GoOn<StateCmdEvent>,
    GoOn<VanishCmdEvent>,
    GoOn<TakeItemCmdEvent>,
    GoOn<GraphicCmdEvent>,
    GoOn<AnimeSetCmdEvent>,
    GoOn<PlayAnimeCmdEvent>,
    GoOn<EffectCmdEvent>,
    GoOn<CharaEffectCmdEvent>,
    GoOn<ScreenEffectCmdEvent>,
    GoOn<PictureCmdEvent>,
    GoOn<ScreenColorCmdEvent>,
    GoOn<BackgroundCmdEvent>,
    GoOn<SoundCmdEvent>,
    GoOn<BgmCmdEvent>,
    GoOn<CodeCmdEvent>,
    GoOn<ArrangeCmdEvent>,
    GoOn<LoopCmdEvent>,
};

void DispatchCmd(const CommandContext& ctx) {
  const cRunCmd& cmd = ctx.cmd;
  // A command without a definition does nothing.
  if (!cmd.lpCmd) return;
  const int kind = cmd.StoredKind();
  if (kind < 0 || kind >= kFlowCmdKinds) return;
  g_CmdFuncTable[static_cast<std::size_t>(kind)](ctx);
}

int DispatchEventCmd(const EventCommandContext& ctx) {
  // The kind is read as a signed byte, so 200 becomes -56 and is rejected.
  const int kind = static_cast<std::int8_t>(ctx.cmd.kind);
  if (kind < 0 || kind >= kEventCmdKinds) return 0;
  return g_EventCmdFuncTable[static_cast<std::size_t>(kind)](ctx);
}

// True on the first call, then again after every 6*S calls: with S=4, at counts 0, 24, 48 and so
// on.
bool TenthDue(cRunCmd& cmd) {
  const bool due = cmd.nCount == 0;
  if (++cmd.nCount >= 6 * SubSteps()) cmd.nCount = 0;
  return due;
}
