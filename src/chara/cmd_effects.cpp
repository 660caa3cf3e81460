// The effect, character effect, screen effect and screen colour commands:
// they start the stage's display objects from the command's parameters.
#include <algorithm>
#include <cstdint>

#include "base/checked_at.h"
#include "base/stage_holdings.h"
#include "chara/chara.h"
#include "chara/chara_world.h"
#include "chara/cmd_handlers.h"
#include "chara/hero.h"
#include "chara/run_flow.h"
#include "chara/stage_services.h"
#include "data/database/database.h"
#include "data/event/command.h"
#include "display/display_host.h"
#include "media/gfx/back_end.h"
#include "media/gfx/gfx_device.h"
#include "display/display_math.h"
#include "display/effect_obj.h"
#include "display/picture_obj.h"

namespace {

constexpr int kMapMargin = 10;  // blocks around the map in stage coordinates
constexpr int kBlock = 32;
// Effects placed farther off than this stay there: the drawing's sums of
// positions and sizes then stay within int.
constexpr double kFarthest = 1073741824.0;

std::int32_t P(const cEdCmd& cmd, int i) { return CheckedAt(cmd.params, static_cast<std::size_t>(i)); }

const cChara* FirstHero() {
  const std::vector<cHero>* heroes = World().heroes;
  return heroes != nullptr && !heroes->empty() ? &heroes->front() : nullptr;
}

struct EffectPlacement {
  double x = 0, y = 0;  // top-left corner in stage pixels
  int width = 0, height = 0;
};

// A position the editor does not offer shows the effect at the screen centre.
int EffectPosition(int position) { return position >= 0 && position <= 4 ? position : 0; }

// The size rounds half away from zero; halves of it are truncated.
EffectPlacement PlaceEffect(const cEdCmd& cmd, const cEdEffect& entry, const cChara& actor, double scrollX,
                            double scrollY) {
  EffectPlacement e;
  e.width = ScaledSize(entry.cellWidth, P(cmd, 6));
  e.height = ScaledSize(entry.cellHeight, P(cmd, 6));
  const double halfW = e.width / 2, halfH = e.height / 2;
  const double dx = P(cmd, 4), dy = P(cmd, 5);
  const double column = P(cmd, 2), row = P(cmd, 3);
  const cChara* centreOf = nullptr;
  switch (EffectPosition(P(cmd, 1))) {
    case 1:
      centreOf = &actor;
      break;
    case 2:
      centreOf = FirstHero();
      break;
    case 3:
      e.x = scrollX + column * kBlock + dx;
      e.y = scrollY + row * kBlock + dy;
      return e;
    case 4:
      e.x = (column + kMapMargin) * kBlock + dx;
      e.y = (row + kMapMargin) * kBlock + dy;
      return e;
    default:
      break;
  }
  if (centreOf != nullptr) {
    e.x = centreOf->screenLeft + static_cast<double>(centreOf->drawWidth / 2) + scrollX - halfW + dx;
    e.y = centreOf->screenTop + static_cast<double>(centreOf->drawHeight / 2) + scrollY - halfH + dy;
  } else {
    // The screen centre, also for a hero that is not there.
    e.x = scrollX + 320 - halfW + dx;
    e.y = scrollY + 240 - halfH + dy;
  }
  return e;
}

// A modal effect holds the game for its whole animation: six frames a tenth.
int EffectWaitFrames(const cEdEffect& entry) {
  std::int64_t tenths = 0;
  for (const cEdEffectFrame& f : entry.frames) tenths += f.duration;
  return ClampToInt(tenths * 6);
}

}  // namespace

void EffectCmdEvent(const EventCommandContext& ctx) {
  cChara& chara = ctx.chara;
  cEdCmd& cmd = ctx.cmd;
  StageServices* stage = Stage();
  if (stage == nullptr || stage->Closing()) return;
  if (P(cmd, 0) == 0) {
    stage->Effects().clear();
    return;
  }
  // A bad number is reported and entry 0 stands in, as the object does.
  const int number = CheckedEffectNumber(P(cmd, 0));
  const cEdEffect& entry = CheckedAt(GameDatabase.effects, number);
  EffectPlacement at = PlaceEffect(cmd, entry, chara, stage->DisplayHost().ScrollX(), stage->DisplayHost().ScrollY());
  at.x = std::clamp(at.x, -kFarthest, kFarthest);
  at.y = std::clamp(at.y, -kFarthest, kFarthest);
  const int modal = P(cmd, 7);
  if (!RoomToHold(Held::kEffects, stage->Effects().size())) return;
  stage->Effects().emplace_back(EffectObjRecord{number, at.x, at.y, at.width, at.height, modal});
  if (!modal) return;
  stage->SetWait(kWaitEffect, 0, EffectWaitFrames(entry), 0);
  stage->RunPauseLoop();
}

void EffectCmd(const CommandContext& ctx) {
  if (ctx.cmd.lpCmd) EffectCmdEvent({ctx.chara, ctx.flow, *ctx.cmd.lpCmd});
}

void CharaEffectCmdEvent(const EventCommandContext& ctx) {
  ctx.chara.StartDrawEffect(P(ctx.cmd, 0), P(ctx.cmd, 1), P(ctx.cmd, 2));
}

void CharaEffectCmd(const CommandContext& ctx) {
  if (ctx.cmd.lpCmd) CharaEffectCmdEvent({ctx.chara, ctx.flow, *ctx.cmd.lpCmd});
}

void ScreenEffectCmdEvent(const EventCommandContext& ctx) {
  cEdCmd& cmd = ctx.cmd;
  StageServices* stage = Stage();
  if (stage == nullptr) return;
  stage->StartScreenEffect(P(cmd, 0), P(cmd, 1), P(cmd, 2));
  // Without an effect the frame is drawn straight into the back buffer again.
  if (P(cmd, 0) == 0 && Direct3DActive() && lpDTCon != nullptr && lpDTCon->bVirBackBuffer) DDSetVirBackBuffer(0);
}

void ScreenEffectCmd(const CommandContext& ctx) {
  if (ctx.cmd.lpCmd) ScreenEffectCmdEvent({ctx.chara, ctx.flow, *ctx.cmd.lpCmd});
}

void ScreenColorCmdEvent(const EventCommandContext& ctx) {
  cEdCmd& cmd = ctx.cmd;
  StageServices* stage = Stage();
  if (stage == nullptr) return;
  std::int32_t params[8];
  for (int i = 0; i < 8; ++i) params[i] = P(cmd, i);
  stage->SetScreenColor(params);
}

void ScreenColorCmd(const CommandContext& ctx) {
  if (ctx.cmd.lpCmd) ScreenColorCmdEvent({ctx.chara, ctx.flow, *ctx.cmd.lpCmd});
}
