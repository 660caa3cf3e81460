#include "chara/steering.h"

#include <cmath>

#include "chara/chara_settings.h"
#include "chara/chara_world.h"
#include "chara/stage_obj.h"

namespace {

constexpr double kHalfSqrt2 = 0.7071067811865476;
constexpr double kDegree = 0.017453292519943295;

int DirectionOf(double vx) { return vx > 0 ? 2 : vx < 0 ? 1 : 0; }

// Solves the velocity that meets a target moving with the scroll (sx, sy)
// at the mover's speed. False for a stop: the velocity keeps what it holds.
bool Intercept(double& vx, double& vy, double dx, double dy, double sx, double sy) {
  const double speedSq = vx * vx + vy * vy;
  if (std::fabs(dy) >= std::fabs(dx)) {
    if (dy == 0) return false;
    const double dy2 = dy * dy;
    const double w = dx * dx / dy2 + 1;
    if (w == 0) return false;
    const double yy = (2 * sy * dx * dx - 2 * dx * dy * sx) / dy2;
    const double z = (dx * dx * sy * sy + dy2 * sx * sx - 2 * dx * dy * sy * sx) / dy2 - speedSq;
    const double r = yy * yy - 4 * w * z;
    if (r < 0) return false;
    vy = (yy + std::sqrt(r)) / (2 * w);
    if (dy < 0) vy = -vy;
    if (sy - vy == 0) return false;
    const double t = -dy / (sy - vy);
    if (t == 0) return false;
    vx = (dx + t * sx) / t;
  } else {
    const double dx2 = dx * dx;
    const double w = dy * dy / dx2 + 1;
    if (w == 0) return false;
    const double yy = (2 * sx * dy * dy - 2 * dx * dy * sy) / dx2;
    const double z = (dy * dy * sx * sx + dx2 * sy * sy - 2 * dx * dy * sx * sy) / dx2 - speedSq;
    const double r = yy * yy - 4 * w * z;
    if (r < 0) return false;
    vx = (yy + std::sqrt(r)) / (2 * w);
    if (dx < 0) vx = -vx;
    if (sx - vx == 0) return false;
    const double t = -dx / (sx - vx);
    if (t == 0) return false;
    vy = (dy + t * sy) / t;
  }
  return true;
}

}  // namespace

int VelocityToward(double& vx, double& vy, int& direction, const cStageObj* target, double fromX, double fromY,
                   double toX, double toY, double speed, int follow, int straight, int arrivalTest) {
  vx = 0;
  vy = 0;
  const double sx = ScrollingSpeed(AxisX());
  const double sy = ScrollingSpeed(AxisY());
  if (!straight && speed < 0) {
    const double t = speed * kHalfSqrt2;
    vx = toX <= fromX ? -t : t;
    vy = toY <= fromY ? -t : t;
    direction = DirectionOf(vx);
    if (ScrollRelativeMovement()) {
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
  if (dist == 0) dist = 1;
  vx = speed * dx / dist;
  vy = speed * dy / dist;
  if (ScrollRelativeMovement()) {
    vx += sx;
    vy += sy;
  } else if (target) {
    if (!target->scrollFollower) {
      vx -= sx;
      vy -= sy;
    } else if (!follow && (sx != 0 || sy != 0)) {
      if (!Intercept(vx, vy, dx, dy, sx, sy)) return 0;
    }
  }
  direction = DirectionOf(vx);
  if (arrivalTest) return std::fabs(dx) <= std::fabs(speed) && std::fabs(dy) <= std::fabs(speed) ? 1 : 0;
  return 0;
}

double SwayCos(double a, double w, double& acc, double step, double phase) {
  const double s = SubSteps();
  const double k = w * kDegree;
  const double result = a * k * std::cos(k * (acc / s + phase)) / s;
  acc += step;
  if (acc >= s * 360) acc -= s * 360;
  return result;
}

double SwaySin(double a, double w, double& acc, double step, double phase) {
  const double s = SubSteps();
  const double k = w * kDegree;
  const double result = -(a * k * k * std::sin(k * (acc / s + phase))) / (s * s);
  acc += step;
  if (acc >= s * 360) acc -= s * 360;
  return result;
}

int HeightToPixels(signed char halfBlocks) { return halfBlocks * 16; }

double DecelerationFromSetting(short hundredths) {
  const double s = SubSteps();
  return hundredths * 0.01 / (s * s);
}

double SpeedPerFrame(double perSecond) { return perSecond / SubSteps() / 60; }

void ImpactToVelocity(double& knockVx, double& knockVy, int impact, double dirX, double dirY) {
  if (impact == 0) return;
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
    const double v = (std::sqrt(1 + 128 * std::fabs(d) * s) - 1) / (2 * s);
    return d < 0 ? -v : v;
  };
  knockVx = axis(dirX);
  knockVy = axis(dirY);
}
