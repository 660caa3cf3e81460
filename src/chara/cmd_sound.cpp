// The background, sound effect, music, arrange and loop commands.
#include <cstdint>

#include "base/checked_at.h"
#include "chara/chara.h"
#include "chara/chara_world.h"
#include "chara/cmd_handlers.h"
#include "chara/hero.h"
#include "chara/run_flow.h"
#include "data/data_context.h"
#include "data/event/command.h"
#include "data/event/param_catalogue.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_parts.h"
#include "chara/sound_requests.h"

namespace {

std::int32_t P(const cEdCmd& cmd, int i) { return CheckedAt(cmd.params, static_cast<std::size_t>(i)); }

}  // namespace

void BackgroundCmdEvent(const EventCommandContext& ctx) {
  cEdCmd& cmd = ctx.cmd;
  cStageData* stage = CurrentData().liveStage;
  if (!stage) return;
  const std::int64_t number = P(cmd, 0);
  if (number < 1 || number > static_cast<std::int64_t>(stage->backgrounds.size())) return;
  std::int32_t& shown = stage->backgrounds[static_cast<std::size_t>(number - 1)].shown;
  switch (P(cmd, 1)) {
    case 0: shown = 1; break;
    case 1: shown = 0; break;
    case 2: shown = shown ? 0 : 1; break;
    default: break;
  }
}

void BackgroundCmd(const CommandContext& ctx) {
  if (ctx.cmd.lpCmd) BackgroundCmdEvent({ctx.chara, ctx.flow, *ctx.cmd.lpCmd});
}

void SoundCmdEvent(const EventCommandContext& ctx) {
  cChara& chara = ctx.chara;
  cEdCmd& cmd = ctx.cmd;
  if (cmd.soundOnScreen && !chara.onScreen) return;
  SendStageSoundRequest(static_cast<std::int16_t>(P(cmd, 0)));
}

void SoundCmd(const CommandContext& ctx) {
  if (ctx.cmd.lpCmd) SoundCmdEvent({ctx.chara, ctx.flow, *ctx.cmd.lpCmd});
}

void BgmCmdEvent(const EventCommandContext& ctx) { SendBgmRequest(P(ctx.cmd, 0), P(ctx.cmd, 1)); }

void BgmCmd(const CommandContext& ctx) {
  if (ctx.cmd.lpCmd) BgmCmdEvent({ctx.chara, ctx.flow, *ctx.cmd.lpCmd});
}

// An arrangement of an event list waits on the hero for the list's next
// command; a flow's waits on that flow (none without a running flow).
void ArrangeCmdEvent(const EventCommandContext& ctx) {
  cEdCmd& cmd = ctx.cmd;
  const CharaWorld& w = World();
  if (!w.heroes || w.heroes->empty()) return;
  RecordParamChange(cmd, w.heroes->front().paramChanges);
}

void ArrangeCmd(const CommandContext& ctx) {
  cRunCmd& cmd = ctx.cmd;
  cRunFlow* flow = ctx.flow;
  if (cmd.lpCmd && flow) RecordParamChange(*cmd.lpCmd, flow->paramChanges);
}

// Loops are expanded when the flows are set up: nothing is left to run.
void LoopCmdEvent(const EventCommandContext& /*ctx*/) {}
void LoopCmd(const CommandContext& /*ctx*/) {}
