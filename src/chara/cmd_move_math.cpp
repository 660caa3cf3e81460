/*
 * Turns a movement command into motion: ResolveDirection maps a direction code to one of eight
 * directions, VelocityFromDirection or VelocityFromAngle (using MoveAngle's degrees) turns that
 * into vx, vy and a facing result, and ApplyMove adds the result to the character. ApplyMove
 * either adds the velocity outright or builds up the character's push speed toward it. Nothing is
 * kept between calls; results go out through reference parameters or the character.
 */
#include "chara/cmd_move_math.h"

#include <cmath>
#include <cstdint>

#include "chara/chara.h"
#include "chara/chara_world.h"
#include "chara/run_flow.h"
#include "data/event/move.h"

namespace {

// Keeps a diagonal at the same overall speed: speed 10 gives 7.07 on each axis, and the square
// root of 7.07² + 7.07² is about 10.
constexpr double kInvSqrt2 = 0.7071067811865476;
// Degrees to radians, pi/180.
constexpr double kRadian = 0.017453292519943278;

// Horizontal part of a direction: 1 for any leftward direction, 2 for any rightward one, and 0 for
// pure up, down or none.
int FaceOf(int dir) {
  switch (dir) {
    case kDirLeft:
    case kDirUpLeft:
    case kDirDownLeft: return 1;
    case kDirRight:
    case kDirUpRight:
    case kDirDownRight: return 2;
    default: return 0;
  }
}

}  // namespace

bool FixedDirection(const cChara& chara) { return chara.def.fixedFacing != 0; }
bool Flying(const cChara& chara) { return chara.def.flying != 0; }

int ResolveDirection(int code, int facing, bool flying, int inputDir) {
  const bool right = facing == 1;
  switch (code) {
    case 0: return right ? kDirRight : kDirLeft;
    case 1: return right ? kDirLeft : kDirRight;
    case 2: return kDirLeft;
    case 3: return kDirRight;
    case 4: return right ? kDirDown : kDirUp;
    case 5: return right ? kDirUp : kDirDown;
    case 6: return kDirUp;
    case 7: return kDirDown;
    case 8: return kDirUpLeft;
    case 9: return kDirDownLeft;
    case 10: return kDirUpRight;
    case 11: return kDirDownRight;
    case 12: {
      // Any input outside the eight directions, none included, falls back to forward as code 0
      // does.
      if (inputDir < kDirLeft || inputDir > kDirDownRight) return right ? kDirRight : kDirLeft;
      if (!flying && (inputDir == kDirUpLeft || inputDir == kDirDownLeft)) return kDirLeft;
      if (!flying && (inputDir == kDirUpRight || inputDir == kDirDownRight)) return kDirRight;
      return inputDir;
    }
    default: return kDirNone;
  }
}

void VelocityFromDirection(int dir, double speed, bool flying, bool fixedDir, double& vx, double& vy, int& face) {
  vx = vy = 0;
  const double d = speed * kInvSqrt2;
  switch (dir) {
    case kDirLeft: vx = -speed; break;
    case kDirRight: vx = speed; break;
    case kDirUp: vy = -speed; break;
    case kDirDown: vy = speed; break;
    case kDirUpLeft: vx = -d; vy = -d; break;
    case kDirDownLeft: vx = -d; vy = d; break;
    case kDirUpRight: vx = d; vy = -d; break;
    case kDirDownRight: vx = d; vy = d; break;
    default: break;
  }
  // A walker moves only horizontally, and a diagonal keeps its reduced part: speed 10 up-left
  // gives vx -7.07 and vy 0.
  if (!flying) vy = 0;
  face = fixedDir ? 0 : FaceOf(dir);
}

void VelocityFromAngle(int dir, int angle, double speed, bool flying, bool fixedDir, double& vx, double& vy,
                       int& face) {
  int base = 0;
  switch (dir) {
    case kDirRight: base = 180; break;
    case kDirUp: base = 90; break;
    case kDirDown: base = 270; break;
    case kDirUpLeft: base = 45; break;
    case kDirDownLeft: base = 315; break;
    case kDirUpRight: base = 135; break;
    case kDirDownRight: base = 225; break;
    default: break;
  }
  // Left has base 0, so angle 0 gives cos 0 = 1 and vx = -speed. Right adds 180 and gives +speed.
  // Up adds 90 and gives vy = -speed for a flyer.
  const double theta = (static_cast<double>(angle) + base) * kRadian;
  vx = -speed * std::cos(theta);
  vy = flying ? -speed * std::sin(theta) : 0.0;
  face = fixedDir ? 0 : FaceOf(dir);
}

int MoveAngle(const cEdMove& m, int level, bool defFacesRight) {
  // Widened so that step times level cannot overflow: step 30, level 13 and angle 10 give 400,
  // which the reduction below brings to 40.
  std::int64_t a = std::int64_t{m.angleStep} * level + m.angle;
  if (m.mirrorAngle && defFacesRight) a = 360 - a;
  // Whole turns at once: a huge angle must not loop for long.
  if (a >= 360) a %= 360;
  return static_cast<int>(a);
}

void ApplyMove(cChara& chara, double vx, double vy, int face, cRunCmd& cmd, const cEdMove& m, int force) {
  // Face 1 sets facing 0 (left) and face 2 sets facing 1 (right); a fixed-direction character
  // turns only when force is 1.
  if (!m.keepFacing && (!FixedDirection(chara) || force == 1)) {
    if (face == 1) chara.facing = 0;
    if (face == 2) chara.facing = 1;
  }
  if (!m.inertial) {
    chara.vx += vx;
    chara.vy += vy;
  } else {
    // The push grows by v/(SubSteps·60) per call: with 4 sub-steps, v = 240 adds 1 per call until
    // the cap.
    const double perFrame = static_cast<double>(SubSteps()) * 60.0;
    auto accelerate = [&](double& push, double v, std::int32_t& decelFlag) {
      double add = v / perFrame;
      // Pushing against the current push scales the step by inertialTurn; any other push clears
      // that axis's deceleration flag.
      if ((push > 0 && v < 0) || (push < 0 && v > 0)) {
        add *= m.inertialTurn;
      } else {
        decelFlag = 0;
      }
      push += add;
      // The cap uses the magnitude of dMaxSpeed, so a negative maximum still limits both signs.
      const double cap = std::fabs(cmd.dMaxSpeed);
      if (push > cap) push = cap;
      if (push < -cap) push = -cap;
    };
    accelerate(chara.pushVx, vx, chara.decelFlagX);
    accelerate(chara.pushVy, vy, chara.decelFlagY);
  }
  if (!m.commandAnime) {
    chara.commandMoved = 1;
    // Pattern 3 for a flyer, 1 for a walker.
    chara.anim.ChangePattern(Flying(chara) ? 3 : 1, 0);
  }
}
