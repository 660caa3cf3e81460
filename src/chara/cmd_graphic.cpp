// The graphic, basic animation set and animation commands.
#include <cstdint>

#include "base/checked_at.h"
#include "chara/chara.h"
#include "chara/cmd_handlers.h"
#include "chara/run_flow.h"
#include "data/event/command.h"

namespace {

std::int32_t P(const cEdCmd& cmd, int i) { return CheckedAt(cmd.params, static_cast<std::size_t>(i)); }

}  // namespace

void GraphicCmdEvent(const EventCommandContext& ctx) {
  cChara& chara = ctx.chara;
  cEdCmd& cmd = ctx.cmd;
  const auto kind = static_cast<std::uint8_t>(P(cmd, 0));
  const auto number = static_cast<std::int16_t>(P(cmd, 1));
  // Both the drawing state and the definition copy, so that a later
  // rebuild from the definition keeps the change.
  chara.sheetKind = kind;
  chara.def.sheet = kind;
  chara.sheetNumber = number;
  chara.def.graphic = number;
  chara.def.column = static_cast<std::int16_t>(P(cmd, 2));
}

void GraphicCmd(const CommandContext& ctx) {
  if (ctx.cmd.lpCmd) GraphicCmdEvent({ctx.chara, ctx.flow, *ctx.cmd.lpCmd});
}

void AnimeSetCmdEvent(const EventCommandContext& ctx) {
  ctx.chara.SetAnimeSet(static_cast<std::int16_t>(P(ctx.cmd, 0)), 0);
}

void AnimeSetCmd(const CommandContext& ctx) {
  if (ctx.cmd.lpCmd) AnimeSetCmdEvent({ctx.chara, ctx.flow, *ctx.cmd.lpCmd});
}

namespace {

void PlayAnime(cChara& chara, const cEdCmd& cmd, int key) { chara.PlayFlowAnime(P(cmd, 0), key); }

}  // namespace

// An event list run by the item-get of one of the character's own flows
// tags that flow's key, as the flow's own command would. A list picked up
// by touch runs no flow, and another character's flow key names nothing
// here (keys count per character): both tag -1.
void PlayAnimeCmdEvent(const EventCommandContext& ctx) {
  cChara& chara = ctx.chara;
  cEdCmd& cmd = ctx.cmd;
  const cRunFlow* flow = ctx.flow;
  int key = -1;
  for (const cRunFlow& own : chara.runFlows) {
    if (&own == flow) key = own.nKey;
  }
  PlayAnime(chara, cmd, key);
}

// Tagged with the running flow, so that pausing or ending it holds or
// removes the animation.
void PlayAnimeCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  if (!cmd.lpCmd) return;
  const cRunFlow* flow = ctx.flow;
  PlayAnime(chara, *cmd.lpCmd, flow ? flow->nKey : -1);
}
