// The warp: moves the acting character at once by a distance, next to a
// target, or to a stage or screen place; a place outside the stage or
// inside a block leaves it where it was.
#include <cmath>
#include <cstdint>

#include "chara/chara.h"
#include "chara/chara_math.h"
#include "chara/chara_world.h"
#include "chara/cmd_handlers.h"
#include "chara/cmd_move_math.h"
#include "chara/run_flow.h"
#include "chara/stage_services.h"
#include "data/event/command.h"
#include "data/event/move.h"
#include "data/system/stage_settings.h"

namespace {

void Shift(cChara& c, int dir, double d) {
  double dx = 0, dy = 0;
  int face = 0;
  VelocityFromDirection(dir, d, true, true, dx, dy, face);
  // A diagonal warp divides by sqrt(2): multiplying by its inverse lands a
  // bit away for many distances, and a replay must land where it did.
  if (dx != 0 && dy != 0) {
    const double k = d / std::sqrt(2.0);
    dx = dx < 0 ? -std::fabs(k) : std::fabs(k);
    dy = dy < 0 ? -std::fabs(k) : std::fabs(k);
  }
  if (dx != 0) {
    c.x += dx;
    c.AfterMoveX();
  }
  if (dy != 0) {
    c.y += dy;
    c.AfterMoveY();
  }
}

// Input diagonals are kept, except (older projects) for a walker.
bool KeepsDiagonals(const cChara& judged) { return !settings::nSysSwitch721() || Flying(judged); }

void PlaceInStage(cChara& c, const cEdMove& m) {
  const double ox = std::int64_t{m.targetXBlocks} * 32.0 + m.targetXDots;
  const double oy = std::int64_t{m.targetYBlocks} * 32.0 + m.targetYDots;
  switch (m.coordKind) {
    case 0: {
      const bool mirror = c.facing == 1;
      c.x += (mirror && m.mirrorTargetX) ? -ox : ox;
      c.AfterMoveX();
      c.y += (mirror && m.mirrorTargetY) ? -oy : oy;
      c.AfterMoveY();
      break;
    }
    case 1:
      if (Flying(c) && !settings::nSysSwitch822()) {
        c.x = (AxisX().margin + m.targetXBlocks) * 32.0 + m.targetXDots + 16.5 - c.judgeWidth / 2.0;
        c.AfterMoveX();
        c.y = (AxisY().margin + m.targetYBlocks) * 32.0 + m.targetYDots + 16.5 - c.judgeHeight / 2.0;
        c.AfterMoveY();
      } else {
        c.PlaceAtCell(m.targetXBlocks, m.targetYBlocks);
        c.x += m.targetXDots;
        c.AfterMoveX();
        c.y += m.targetYDots;
        c.AfterMoveY();
      }
      break;
    default:
      if (settings::nSysSwitch822()) {
        // Older projects: the offset counts from the screen's corner plus
        // the judge box's own offset in its cell.
        c.x = AxisX().position + ox + c.drawInsetX;
        c.AfterMoveX();
        c.y = AxisY().position + oy + c.drawInsetY;
        c.AfterMoveY();
        break;
      }
      c.x = AxisX().position + ox - c.judgeWidth / 2.0 + 16.5;
      c.AfterMoveX();
      c.y = Flying(c) ? AxisY().position + oy - c.judgeHeight / 2.0 + 16.5
                      : AxisY().position + oy - (c.judgeHeight - 32) + 16.5;
      c.AfterMoveY();
      break;
  }
}

bool PlaceBlocked(cChara& c) {
  if (StageServices* stage = Stage()) return stage->IsPlaceBlocked(c);
  return c.TestBlockCorners();
}

}  // namespace

void WarpCmdEvent(const EventCommandContext& ctx) {
  cChara& chara = ctx.chara;
  cEdCmd& cmd = ctx.cmd;
  if (!cmd.move) return;
  const cEdMove& m = *cmd.move;
  chara.motion.screenLockX = chara.motion.screenLockY = 0;
  const double savedX = chara.x, savedY = chara.y;
  const double d = static_cast<double>(std::int64_t{m.distanceStep} * chara.level + m.distance) * 16;
  const int mode = m.specMode;
  if (mode == 0) {
    Shift(chara, ResolveDirection(m.direction, chara.facing, KeepsDiagonals(chara), FlowInputDirection(ctx.flow)), d);
  } else if (mode >= 1 && mode <= 4) {
    const std::size_t slot = static_cast<std::size_t>(mode - 1);
    cChara* target = slot < chara.targets.size() ? chara.targets[slot] : nullptr;
    if (!target) return;
    chara.x = target->x + target->judgeWidth / 2.0 - chara.judgeWidth / 2.0;
    chara.AfterMoveX();
    chara.y = target->y + target->judgeHeight / 2.0 - chara.judgeHeight / 2.0;
    chara.AfterMoveY();
    Shift(chara, ResolveDirection(m.direction, target->facing, KeepsDiagonals(*target), FlowInputDirection(ctx.flow)), d);
  } else if (mode == 5) {
    PlaceInStage(chara, m);
  } else {
    return;
  }
  chara.UpdateScreenBox();
  if (!chara.IsInsideStage(0) || PlaceBlocked(chara)) {
    chara.x = savedX;
    chara.AfterMoveX();
    chara.y = savedY;
    chara.AfterMoveY();
    chara.UpdateScreenBox();
    return;
  }
  if (!Flying(chara)) chara.vy = 0;
  if (mode == 5 && m.coordKind == 2) {
    chara.motion.screenLockX = chara.motion.screenLockY = 1;
    chara.motion.lockedLeft = chara.screenLeft;
    chara.motion.lockedTop = chara.screenTop;
  }
}

void WarpCmd(const CommandContext& ctx) {
  if (ctx.cmd.lpCmd) WarpCmdEvent({ctx.chara, ctx.flow, *ctx.cmd.lpCmd});
}
