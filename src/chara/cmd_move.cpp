// The movement commands: straight, walk, circle, charge, homing, keep on
// the screen and freeze. Each sub-step computes a velocity and adds it to
// the character; the character's own motion step then moves it.
#include <cmath>
#include <cstdint>

#include "chara/chara.h"
#include "chara/chara_math.h"
#include "chara/chara_search.h"
#include "chara/chara_world.h"
#include "chara/cmd_dispatch.h"
#include "chara/cmd_handlers.h"
#include "chara/cmd_move_math.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "chara/run_flow.h"
#include "chara/steering.h"
#include "data/event/command.h"
#include "data/event/move.h"
#include "data/system/stage_settings.h"

namespace {

// Turns the radians from atan2 into degrees for the charge angle; kRadian turns the summed degrees
// back into radians.
constexpr double kDegPerRad = 57.29577951308239;
constexpr double kRadian = 0.017453292519943278;

// Each movement command clears both screen locks on every sub-step it runs, before it computes a
// velocity.
void ClearScreenLocks(cChara& chara) {
  chara.motion.screenLockX = 0;
  chara.motion.screenLockY = 0;
}

// The centre of the collision box, not the drawn one: x 100 with judgeWidth 31 gives 115.5.
double CentreX(const cStageObj& o) { return o.x + o.judgeWidth / 2.0; }
double CentreY(const cStageObj& o) { return o.y + o.judgeHeight / 2.0; }

bool DefFacesRight(const cChara& chara) { return chara.def.facing == 1; }

// Block and dot offsets are summed in 64 bits so that the multiplication by 32 cannot overflow
// int. Only a definition facing right mirrors them. For example, 3 blocks and 5 dots give 101, or
// -101 when mirrored.
void SetTargetOffset(cRunCmd& cmd, const cEdMove& m, const cChara& chara) {
  std::int64_t ox = std::int64_t{m.targetXBlocks} * 32 + m.targetXDots;
  std::int64_t oy = std::int64_t{m.targetYBlocks} * 32 + m.targetYDots;
  if (DefFacesRight(chara)) {
    if (m.mirrorTargetX) ox = -ox;
    if (m.mirrorTargetY) oy = -oy;
  }
  cmd.nOffsetX = static_cast<std::int32_t>(ox);
  cmd.nOffsetY = static_cast<std::int32_t>(oy);
}

// Towards the target coordinates of the record (first sub-step of mode 1).
void VelocityTowardCoordinates(cChara& chara, cRunCmd& cmd, const cEdMove& m) {
  // Kind 0 aims relative to the character's origin. Kind 1 uses the offset itself as the
  // direction. Kind 2 measures from the map margin. Any other kind measures from the scroll
  // position. Kinds 2 and up add 16 to aim at a cell's centre.
  double dx = 0, dy = 0;
  const double cx = CentreX(chara), cy = CentreY(chara);
  switch (m.coordKind) {
    case 0:
      dx = chara.originX + cmd.nOffsetX - cx;
      dy = chara.originY + cmd.nOffsetY - cy;
      break;
    case 1:
      dx = cmd.nOffsetX;
      dy = cmd.nOffsetY;
      break;
    case 2:
      dx = AxisX().margin * 32.0 + cmd.nOffsetX + 16 - cx;
      dy = AxisY().margin * 32.0 + cmd.nOffsetY + 16 - cy;
      break;
    default:
      dx = AxisX().position + cmd.nOffsetX + 16 - cx;
      dy = AxisY().position + cmd.nOffsetY + 16 - cy;
      break;
  }
  // moveX and moveY zero an axis before normalising, so the whole speed goes to the other axis.
  // noMoveX and noMoveY zero it afterwards, so that share of the speed is lost.
  if (!m.moveX) dx = 0;
  if (!m.moveY) dy = 0;
  // dx 30, dy 40 and speed 2 give r 50, so the velocity is (1.2, 1.6).
  const double r = std::sqrt(dx * dx + dy * dy);
  const double speed = cmd.dSpeed;
  cmd.dVx = r == 0 ? 0 : dx / r * speed;
  cmd.dVy = r == 0 ? 0 : dy / r * speed;
  if (m.noMoveX) cmd.dVx = 0;
  if (m.noMoveY) cmd.dVy = 0;
  // The face result is 1 for leftward velocity, 2 for rightward, and 0 for vertical motion or a
  // fixed direction.
  cmd.nFaceResult = 0;
  if (!FixedDirection(chara)) {
    if (cmd.dVx < -1e-8) cmd.nFaceResult = 1;
    else if (cmd.dVx > 1e-8) cmd.nFaceResult = 2;
  }
  // The remaining time is the number of whole steps to the point: 50 / 2 gives 25. With less than
  // one step left and stop on arrival set, the moving axes stand still.
  if (m.arrivalTiming && speed != 0) {
    const double travel = std::trunc(std::fabs(r) / std::fabs(speed));
    cmd.nRest = DoubleToInt(travel);
    if (m.stopOnArrival && travel < 1) {
      if (m.moveX) cmd.dVx = 0;
      if (m.moveY) cmd.dVy = 0;
      cmd.nFaceResult = 0;
    }
  }
}

// A target slot's character, none when empty or dying.
cChara* LiveTarget(cChara& chara, int slot) {
  // Returns null for a slot out of range, an empty slot, a defeated character, or one with HP at
  // or below zero.
  if (slot < 0 || static_cast<std::size_t>(slot) >= chara.targets.size()) return nullptr;
  cChara* t = chara.targets[static_cast<std::size_t>(slot)];
  if (!t || t->defeated || t->hp <= 0) return nullptr;
  return t;
}

// Aims from the drawn centre at a screen point on the axes in use: both
// through MoveToward, one through MoveTowardX or MoveTowardY, none when
// both are locked. The follow flag is the character's auto-scroll sync
// byte, the arrival test its move record's stop on arrival.
void AimAt(cChara& chara, cRunCmd& cmd, cChara* target, double toX, double toY, bool useX, bool useY) {
  const int follow = chara.def.scrollSync;
  // Callers have already checked that the move record exists.
  const int arrivalTest = cmd.Def().move->stopOnArrival;
  if (useX && useY) {
    chara.MoveToward(cmd, target, toX, toY, follow, arrivalTest);
  } else if (useX) {
    chara.MoveTowardX(cmd, target, toX, follow, arrivalTest);
  } else if (useY) {
    chara.MoveTowardY(cmd, target, toY, follow, arrivalTest);
  }
}

// The target's drawn centre plus the instance's offset.
TrailPoint TargetPoint(const cChara& target, const cRunCmd& cmd) {
  // Adding 0.0 makes the centre a double before the target shifts the point by the instance's
  // offset.
  TrailPoint p{target.ScreenCenterX() + 0.0, target.ScreenCenterY() + 0.0};
  target.TargetPointOfSelf(p.x, p.y, cmd);
  return p;
}

}  // namespace

void MoveStraightCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  if (!cmd.lpCmd || !cmd.Def().move) return;
  const cEdMove& m = *cmd.Def().move;
  ClearScreenLocks(chara);
  const bool flying = Flying(chara);
  const bool fixedDir = FixedDirection(chara);
  // Only the first sub-step chooses the velocity. Later sub-steps reuse the one stored in the
  // instance.
  if (!cmd.bStarted) {
    cmd.bStarted = 1;
    cmd.nAngle = MoveAngle(m, chara.level, DefFacesRight(chara));
    if (m.specMode == 1) {
      SetTargetOffset(cmd, m, chara);
      VelocityTowardCoordinates(chara, cmd, m);
    } else {
      const int dir = ResolveDirection(cmd.nDirection, chara.facing, flying, FlowInputDirection(ctx.flow));
      // An angle of 0 uses the plain direction velocity; any other angle tilts it.
      if (cmd.nAngle == 0) {
        VelocityFromDirection(dir, cmd.dSpeed, flying, fixedDir, cmd.dVx, cmd.dVy, cmd.nFaceResult);
      } else {
        VelocityFromAngle(dir, cmd.nAngle, cmd.dSpeed, flying, fixedDir, cmd.dVx, cmd.dVy, cmd.nFaceResult);
      }
    }
  } else if (m.followTurns && fixedDir && chara.facing != cmd.nPrevFacing &&
             (settings::nSysSwitch783() || m.specMode == 0)) {
    cmd.dVx = -cmd.dVx;
    cmd.dVy = -cmd.dVy;
  }
  // Applied on every sub-step, so a walking character never keeps a vertical component, even one
  // aimed by coordinates.
  if (!flying) cmd.dVy = 0;
  if (!settings::nSysSwitch773()) {
    if (m.noMoveX) cmd.dVx = 0;
    if (m.noMoveY) cmd.dVy = 0;
  }
  ApplyMove(chara, cmd.dVx, cmd.dVy, cmd.nFaceResult, cmd, m, 0);
  // Recorded after the move so that the next sub-step can detect a turn.
  cmd.nPrevFacing = chara.facing;
}

void MoveGroundCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  if (!cmd.lpCmd || !cmd.Def().move) return;
  const cEdMove& m = *cmd.Def().move;
  // Flying characters are ignored by this command entirely.
  if (Flying(chara)) return;
  ClearScreenLocks(chara);
  const double speed = cmd.dSpeed;
  double vx = speed * chara.FacingSign();
  int face = 0;
  // While knocked back, the character moves at its facing speed without any facing change or ledge
  // check.
  if (chara.knockVx != 0 || chara.knockVy != 0) {
    ApplyMove(chara, vx, 0, 0, cmd, m, 1);
    return;
  }
  // Being pushed aside reverses the walk and sets the face to match. The flag is cleared, so this
  // lasts only one sub-step.
  if (chara.pushedAside) {
    face = chara.facing == 1 ? 1 : 2;
    vx = -vx;
    // Keep pace with the pusher: its own move of this sub-step, doubled
    // when it comes after the character.
    if (const cChara* pusher = chara.pusherId >= 0 ? FindCharaById(chara.pusherId) : nullptr) {
      const double d = pusher->x - pusher->saved2[0];
      const bool chasing = (chara.facing == 1 && d < 0) || (chara.facing == 0 && d > 0);
      vx += chasing ? 2 * d : d;
    }
    chara.pushedAside = 0;
  } else {
    const cScrollAxis& ax = AxisX();
    const cScrollAxis& ay = AxisY();
    // The row just below the feet. A cell outside the map counts as no ground.
    const int row = CellOf(chara.bottom + 1.1);
    auto ground = [&](double px) {
      const CharaWorld& w = World();
      if (!w.cellSolid) return false;
      const int column = CellOf(px);
      if (column < 0 || row < 0 || column >= ax.pitch || row >= ay.cellCount) return false;
      return w.cellSolid(column + row * ax.pitch, chara.group);
    };
    const bool left = ground(chara.x);
    const bool right = ground(chara.right);
    // At a ledge only one foot's cell is solid, and the face points toward it: 2 when only the
    // right one is solid, 1 when only the left. Walking backwards (negative speed) swaps them
    // unless switch 805 is on.
    if (left != right) {
      face = right ? 2 : 1;
      if (speed < 0 && !settings::nSysSwitch805()) face = 3 - face;
    }
  }
  ApplyMove(chara, vx, 0, face, cmd, m, 1);
}

void MoveCircleCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  if (!cmd.lpCmd || !cmd.Def().move) return;
  const cEdMove& m = *cmd.Def().move;
  // A radius of 0 makes the command do nothing.
  if (cmd.nRadius == 0) return;
  ClearScreenLocks(chara);
  if (!cmd.bStarted) {
    cmd.bStarted = 1;
    // Both axes start their accumulators at the start angle on the first sub-step.
    cmd.dAngleAcc[0] = cmd.dAngleAcc[1] = cmd.nStartAngle;
  }
  int sense = cmd.nDirection;
  // Senses 2 and 3 follow the character's facing: 2 gives 1 when facing is 1, and 3 gives the
  // opposite.
  if (sense == 2) sense = chara.facing == 1 ? 1 : 0;
  else if (sense == 3) sense = chara.facing == 1 ? 0 : 1;
  const double step = cmd.dSpeed * SubSteps();
  double vx = 0, vy = 0;
  if (!m.noMoveX) vx = -SwayCos(cmd.nRadius, 1, cmd.dAngleAcc[0], step, 0) * cmd.dSpeed;
  if (Flying(chara) && !m.noMoveY) {
    // The Y term reads its own accumulator with a phase of 90 for sense 1 and 270 otherwise, and
    // only while flying.
    vy = -SwayCos(cmd.nRadius, 1, cmd.dAngleAcc[1], step, sense == 1 ? 90 : 270) * cmd.dSpeed;
  }
  ApplyMove(chara, vx, vy, 0, cmd, m, 0);
}

void MoveChargeCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  if (!cmd.lpCmd || !cmd.Def().move) return;
  const cEdMove& m = *cmd.Def().move;
  ClearScreenLocks(chara);
  const bool flying = Flying(chara);
  // Aims once on the first sub-step, then keeps that velocity for the rest of the command.
  if (!cmd.bStarted) {
    cmd.bStarted = 1;
    cmd.nAngle = MoveAngle(m, chara.level, DefFacesRight(chara));
    SetTargetOffset(cmd, m, chara);
    cmd.dVx = cmd.dVy = 0;
    cmd.nFaceResult = 0;
    cChara* target = LiveTarget(chara, m.targetSlot);
    if (!target) {
      // No target: the command gives no movement at all.
      cmd.nCount = -1;
      return;
    }
    const TrailPoint to = TargetPoint(*target, cmd);
    AimAt(chara, cmd, target, to.x, to.y, !m.noMoveX, flying && !m.noMoveY);
    // Rotates the aimed velocity read back from the instance. With the switch off, speed 2,
    // velocity (2, 0) and angle 30 give base 180 and theta 210°, so vx ≈ 1.73 and vy is 1.0 when
    // flying.
    if (cmd.nAngle != 0) {
      const double speed = cmd.dSpeed;
      // Both terms of the angle are cut to 16 bits.
      if (settings::nSysSwitch728()) {
        const int base = static_cast<std::int16_t>(DoubleToInt(std::atan2(cmd.dVx, cmd.dVy) * kDegPerRad + 90));
        const double theta = (static_cast<std::int16_t>(cmd.nAngle) + base) * kRadian;
        cmd.dVx = speed * std::cos(theta);
        cmd.dVy = flying ? -speed * std::sin(theta) : 0;
      } else {
        const int base = static_cast<std::int16_t>(DoubleToInt(std::atan2(cmd.dVy, cmd.dVx) * kDegPerRad + 180));
        const double theta = (base + static_cast<std::int16_t>(cmd.nAngle)) * kRadian;
        cmd.dVx = -speed * std::cos(theta);
        cmd.dVy = flying ? -speed * std::sin(theta) : 0;
      }
    }
  }
  if (cmd.nCount == -1) return;
  if (!flying) cmd.dVy = 0;
  ApplyMove(chara, cmd.dVx, cmd.dVy, cmd.nFaceResult, cmd, m, 0);
}

void MoveHomingCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  if (!cmd.lpCmd || !cmd.Def().move) return;
  const cEdMove& m = *cmd.Def().move;
  cChara* target = LiveTarget(chara, m.targetSlot);
  // With no live target there is no move, and the count does not advance.
  if (!target) return;
  const bool flying = Flying(chara);
  // A walking character that may not move in X has nothing left to move.
  if (!flying && m.noMoveX) return;
  const bool first = !cmd.bStarted;
  if (first) {
    cmd.bStarted = 1;
    SetTargetOffset(cmd, m, chara);
  }
  ClearScreenLocks(chara);
  const TrailPoint now = TargetPoint(*target, cmd);
  const bool useX = !m.noMoveX;
  const bool useY = flying && !m.noMoveY;
  // With a positive radius the character re-aims only every radius counts. For radius 3 that is at
  // counts 3, 6 and 9, each time toward the point stored at the previous re-aim. Between re-aims
  // it keeps the last velocity.
  if (cmd.nRadius > 0) {
    if (first) {
      cmd.trail.clear();
      cmd.trail.push_back(now);
      AimAt(chara, cmd, target, now.x, now.y, useX, useY);
    } else if (cmd.nCount % cmd.nRadius == 0) {
      // Aim where the target was one interval ago, then remember where it is.
      const TrailPoint old = cmd.trail.empty() ? now : cmd.trail.front();
      AimAt(chara, cmd, target, old.x, old.y, useX, useY);
      cmd.trail.push_back(now);
      // The trail never holds more than one point after this.
      if (cmd.trail.size() > 1) cmd.trail.erase(cmd.trail.begin());
    }
  } else {
    AimAt(chara, cmd, target, now.x, now.y, useX, useY);
  }
  if (!flying) cmd.dVy = 0;
  ApplyMove(chara, cmd.dVx, cmd.dVy, cmd.nFaceResult, cmd, m, 0);
  cmd.nCount = WrapAdd(cmd.nCount, 1);
  // Resetting a wrapped negative count keeps the modulo above non-negative.
  if (cmd.nCount < 0) cmd.nCount = 0;
}

void MoveOnScreenCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  if (!cmd.lpCmd || !cmd.Def().move) return;
  const cEdMove& m = *cmd.Def().move;
  ClearScreenLocks(chara);
  // Codes 0 to 11 only: the input direction (12) names none here.
  const int dir = cmd.nDirection <= 11 ? ResolveDirection(cmd.nDirection, chara.facing, true, 0) : kDirNone;
  const bool left = dir == kDirLeft || dir == kDirUpLeft || dir == kDirDownLeft;
  const bool right = dir == kDirRight || dir == kDirUpRight || dir == kDirDownRight;
  const bool up = dir == kDirUp || dir == kDirUpLeft || dir == kDirUpRight;
  const bool down = dir == kDirDown || dir == kDirDownLeft || dir == kDirDownRight;
  const double speed = cmd.dSpeed;
  const cScrollAxis& ax = AxisX();
  const cScrollAxis& ay = AxisY();
  const double sx = ax.autoSpeed;
  double vx = 0, vy = 0;
  chara.UpdateScreenBox();
  // Without auto-scroll, or at the scroll's edge, a character beyond the 32-pixel border is pulled
  // back. For example, screenLeft 620 with a leftward direction gives vx = -speed.
  if (sx == 0 || ax.atEdge) {
    if (left && chara.screenLeft > 608) vx = -speed;
    else if (right && chara.screenRight < 32) vx = speed;
    if (up && chara.screenTop > 448) vy = -speed;
    else if (down && chara.screenBottom < 32) vy = speed;
  } else {
    // While scrolling, the thresholds widen by |speed + 1| and the scroll speed is added. This
    // happens only while the view can still move in that direction within the object bound.
    const double sy = ay.autoSpeed;
    const double d = std::fabs(sx + 1);
    const double e = std::fabs(sy + 1);
    if (left && chara.screenLeft > 608 - d && ax.position > 0 && ax.position + sx <= ax.objectBound - 640) {
      vx = sx - speed;
    } else if (right && chara.screenRight < d + 32 && ax.position + sx > 0 && ax.position < ax.objectBound - 640) {
      vx = sx + speed;
    }
    if (up && chara.screenTop > 448 - e && ay.position > 0 && ay.position + sy <= ay.objectBound - 480) {
      vy = sy - speed;
    } else if (down && chara.screenBottom < e + 32 && ay.position + sy > 0 && ay.position < ay.objectBound - 480) {
      vy = sy + speed;
    }
  }
  if (!Flying(chara)) vy = 0;
  ApplyMove(chara, vx, vy, 0, cmd, m, 0);
  cmd.nCount = WrapAdd(cmd.nCount, 1);
}

// Zeroes the own, push and knock velocities and freezes the character without calling ApplyMove.
void MoveCancelCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  chara.vx = chara.vy = 0;
  chara.pushVx = chara.pushVy = 0;
  chara.knockVx = chara.knockVy = 0;
  ClearScreenLocks(chara);
  chara.frozen = 1;
}
