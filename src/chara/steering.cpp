/*
 * Turns a start point and a target point into a velocity and a facing. VelocityToward does the
 * main work: it corrects for auto-scroll, and when a scroll-following target moves with the scroll
 * it solves an interception. The cStageObj movers feed it a command's speed and write the velocity
 * and facing result back into that command. On arrival with stop-on-arrival they snap the centre
 * onto the point. The sway functions return a per-step value and advance an accumulator that the
 * caller keeps, and the converters scale definition values by SubSteps.
 */
#include "chara/steering.h"

#include <cmath>

#include "data/system/stage_settings.h"
#include "chara/chara_world.h"
#include "chara/run_flow.h"
#include "chara/stage_obj.h"
#include "data/event/command.h"
#include "data/event/move.h"

namespace {

constexpr double kHalfSqrt2 = 0.7071067811865476;
constexpr double kDegree = 0.017453292519943295;

// 2 for moving right, 1 for moving left, 0 when there is no horizontal motion.
int DirectionOf(double vx) { return vx > 0 ? 2 : vx < 0 ? 1 : 0; }

// Solves the velocity that meets a target moving with the scroll at the
// mover's speed, along the dominant axis `a` (distance da, scroll sa,
// velocity va) with the other axis b. False for a stop: the velocity keeps
// what it holds at that moment.
bool InterceptAlong(double& va, double& vb, double da, double db, double sa, double sb) {
  // The speed comes from the straight heading the caller already wrote, so the solved velocity
  // keeps that magnitude.
  const double speedSq = va * va + vb * vb;
  if (da == 0) return false;
  const double da2 = da * da;
  const double w = db * db / da2 + 1;
  if (w == 0) return false;
  const double yy = (2 * sa * db * db - 2 * db * da * sb) / da2;
  const double z = (db * db * sa * sa + da2 * sb * sb - 2 * db * da * sa * sb) / da2 - speedSq;
  // A negative discriminant means there is no real meeting point at this speed. Returning false
  // keeps the straight heading.
  const double r = yy * yy - 4 * w * z;
  if (r < 0) return false;
  // The larger root is taken, then given the sign of da. Example: da 100, db 0, sa 2, sb 0, speed
  // 5 gives w 1, yy 0, z -25, r 100 and va 5. The meeting time t is then -100 / (2 - 5) ≈ 33.3 and
  // vb is 0.
  va = (yy + std::sqrt(r)) / (2 * w);
  if (da < 0) va = -va;
  if (sa - va == 0) return false;
  const double t = -da / (sa - va);
  if (t == 0) return false;
  // The other axis must cover db plus the target's drift t·sb in the same time t.
  vb = (db + t * sb) / t;
  return true;
}

bool Intercept(double& vx, double& vy, double dx, double dy, double sx, double sy) {
  // The axis with the larger distance is dominant (ties go to y), so da is never the smaller
  // component. The references are swapped so that vx and vy are solved in place.
  if (std::fabs(dy) >= std::fabs(dx)) return InterceptAlong(vy, vx, dy, dx, sy, sx);
  return InterceptAlong(vx, vy, dx, dy, sx, sy);
}

}  // namespace

int VelocityToward(double& vx, double& vy, int& direction, const cStageObj* target, double fromX, double fromY,
                   double toX, double toY, double speed, int follow, int straight, int arrivalTest) {
  vx = 0;
  vy = 0;
  const double sx = ScrollingSpeed(AxisX());
  const double sy = ScrollingSpeed(AxisY());
  // Fleeing case: t is negative, so each axis moves away from the point at |speed|/√2. Example:
  // speed -4 with the point up-left gives vx and vy ≈ +2.83. No arrival test is made.
  if (!straight && speed < 0) {
    const double t = speed * kHalfSqrt2;
    vx = toX <= fromX ? -t : t;
    vy = toY <= fromY ? -t : t;
    direction = DirectionOf(vx);
    if (settings::ScrollRelativeMovement()) {
      vx += sx;
      vy += sy;
    } else if (target && ((!follow && target->scrollFollower) || (follow && !target->scrollFollower))) {
      vx -= sx;
      vy -= sy;
    }
    return 0;
  }
  const double dx = toX - fromX;
  const double dy = toY - fromY;
  double dist = std::sqrt(dx * dx + dy * dy);
  // Standing on the point would divide by zero. With dist 1 and dx = dy = 0 the velocity stays 0.
  if (dist == 0) dist = 1;
  // Example: from (0,0) to (30,40) at speed 5 gives dist 50 and velocity (3,4).
  vx = speed * dx / dist;
  vy = speed * dy / dist;
  if (settings::ScrollRelativeMovement()) {
    vx += sx;
    vy += sy;
  } else if (target) {
    if (!target->scrollFollower) {
      vx -= sx;
      vy -= sy;
    } else if (!follow && (sx != 0 || sy != 0)) {
      // A failed interception returns before the facing is written, so the caller's direction
      // stays as passed in.
      if (!Intercept(vx, vy, dx, dy, sx, sy)) return 0;
    }
  }
  direction = DirectionOf(vx);
  // The test uses the raw distances, not the scroll-adjusted velocity. Example: speed 5 with dx 3
  // and dy -4 counts as arrived.
  if (arrivalTest) return std::fabs(dx) <= std::fabs(speed) && std::fabs(dy) <= std::fabs(speed) ? 1 : 0;
  return 0;
}

// Gives the rate of a·sin(k·(acc/S + phase)) with respect to acc, so summing it over steps traces
// that sine.
double SwayCos(double a, double w, double& acc, double step, double phase) {
  const double s = SubSteps();
  const double k = w * kDegree;
  const double result = a * k * std::cos(k * (acc / s + phase)) / s;
  acc += step;
  // A single subtraction per call, so this wraps correctly only while step stays below S·360.
  if (acc >= s * 360) acc -= s * 360;
  return result;
}

// The second derivative of the same sine curve, taken with respect to acc.
double SwaySin(double a, double w, double& acc, double step, double phase) {
  const double s = SubSteps();
  const double k = w * kDegree;
  const double result = -(a * k * k * std::sin(k * (acc / s + phase))) / (s * s);
  acc += step;
  if (acc >= s * 360) acc -= s * 360;
  return result;
}

// Example: 3 gives 48, -1 gives -16.
int HeightToPixels(signed char halfBlocks) { return halfBlocks * 16; }

// Hundredths become units and are divided by S². Example: with SubSteps 4, a setting of 50 gives
// 0.5 / 16 = 0.03125.
double DecelerationFromSetting(short hundredths) {
  const double s = SubSteps();
  return hundredths * 0.01 / (s * s);
}

// Example: with SubSteps 4, 240 per second gives 1 per sub-step.
double SpeedPerFrame(double perSecond) { return perSecond / SubSteps() / 60; }

void ImpactToVelocity(double& knockVx, double& knockVy, int impact, double dirX, double dirY) {
  // An impact of 0 leaves the existing knock-back untouched, while a zero direction clears it.
  if (impact == 0) return;
  // Splits the impact across the axes in proportion to |dir|.
  const double f = std::fabs(dirX) + std::fabs(dirY);
  if (f == 0) {
    knockVx = 0;
    knockVy = 0;
    return;
  }
  const double s = SubSteps();
  auto axis = [&](double dir) {
    const double d = impact * dir / f;
    if (d == 0) return 0.0;
    // Example: S 1, dir (1,0), impact 3 gives d 3 and v = (√385 - 1) / 2 ≈ 9.31, with knockVy 0.
    const double v = (std::sqrt(1 + 128 * std::fabs(d) * s) - 1) / (2 * s);
    return d < 0 ? -v : v;
  };
  knockVx = axis(dirX);
  knockVy = axis(dirY);
}

namespace {
const cEdMove* MoveOf(const cRunCmd& cmd) { return cmd.Def().move.get(); }

// On arrival with stop-on-arrival: refresh the screen boxes unless the
// movement is inertial, so that the centre lands on the point.
bool StopsOnArrival(const cRunCmd& cmd, cStageObj& self, cStageObj* target) {
  const cEdMove* move = MoveOf(cmd);
  // Without a move definition or its flag the caller does not snap.
  if (!move || !move->stopOnArrival) return false;
  if (!move->inertial) {
    self.UpdateScreenBox();
    if (target) target->UpdateScreenBox();
  }
  return true;
}
}  // namespace

// With noMoveY only outX is written, and with noMoveX only outY; the other output keeps what the
// caller passed. noMoveY wins when both are set.
void cStageObj::TargetPointOfSelf(double& outX, double& outY, const cRunCmd& cmd) const {
  const cEdMove* move = MoveOf(cmd);
  const bool noX = move && move->noMoveX;
  const bool noY = move && move->noMoveY;
  const double cx = ScreenCenterX();
  const double cy = ScreenCenterY();
  if (noY) {
    outX = cx + cmd.nOffsetX;
  } else if (noX) {
    outY = cy + cmd.nOffsetY;
  } else {
    outX = cx + cmd.nOffsetX;
    outY = cy + cmd.nOffsetY;
  }
}

// The direction written is the instance's facing result (0 none, 1 left,
// 2 right); its direction code stays as the flow's set-up made it.
int cStageObj::MoveToward(cRunCmd& cmd, cStageObj* target, double toX, double toY, int follow, int arrivalTest) {
  // The previous face result is passed in so that an early return from VelocityToward leaves it
  // unchanged. Passing straight 0 lets a negative speed flee.
  int direction = cmd.nFaceResult;
  const int arrived = VelocityToward(cmd.dVx, cmd.dVy, direction, target, ScreenCenterX(), ScreenCenterY(), toX, toY,
                                     cmd.dSpeed, follow, 0, arrivalTest);
  cmd.nFaceResult = direction;
  if (arrived && StopsOnArrival(cmd, *this, target)) SetCenterStop(toX, toY, &cmd);
  return arrived;
}

namespace {
// One axis of MoveTowardX/Y: the velocity along it and the arrival test.
int TowardOnAxis(double centre, double to, double speed, const cStageObj* target, int follow,
                 const cScrollAxis& axis, double& velocity) {
  // Standing exactly on the point gives the negative direction. Arrival needs the distance to be
  // strictly less than |speed|, unlike VelocityToward's <=.
  velocity = centre >= to ? -speed : speed;
  if (!follow && target && target->scrollFollower && settings::ScrollRelativeMovement()) velocity += ScrollingSpeed(axis);
  return std::fabs(speed) > std::fabs(to - centre) ? 1 : 0;
}
}  // namespace

int cStageObj::MoveTowardX(cRunCmd& cmd, cStageObj* target, double toX, int follow, int arrivalTest) {
  const int near = TowardOnAxis(ScreenCenterX(), toX, cmd.dSpeed, target, follow, AxisX(), cmd.dVx);
  cmd.dVy = 0;
  // 1 (left) when at or right of the point, 2 otherwise.
  cmd.nFaceResult = ScreenCenterX() >= toX ? 1 : 2;
  const int arrived = arrivalTest && near;
  if (arrived && StopsOnArrival(cmd, *this, target)) SetCenterXStop(toX, &cmd);
  return arrived;
}

int cStageObj::MoveTowardY(cRunCmd& cmd, cStageObj* target, double toY, int follow, int arrivalTest) {
  const int near = TowardOnAxis(ScreenCenterY(), toY, cmd.dSpeed, target, follow, AxisY(), cmd.dVy);
  cmd.dVx = 0;
  // Vertical movement reports no facing.
  cmd.nFaceResult = 0;
  const int arrived = arrivalTest && near;
  if (arrived && StopsOnArrival(cmd, *this, target)) SetCenterYStop(toY, &cmd);
  return arrived;
}
