// The ten motion kinds of shots and the sword's following of its owner.
#include <cmath>

#include "base/checked_at.h"
#include "chara/chara.h"
#include "chara/chara_math.h"
#include "chara/chara_search.h"
#include "chara/chara_world.h"
#include "chara/hero.h"
#include "chara/stage_services.h"
#include "chara/steering.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "chara/shot.h"

// Indexed by def.nMotion: kind 0 has no handler, kinds 1–3 aim once, 4–7 home on each step (5 and
// 7 share HomeOnNearest), 8 waves and 9 falls.
const ShotMotionHandler ShotMotionTable[kShotMotionKinds] = {
    nullptr,            &cShot::AimAtHero,     &cShot::AimAtNearest, &cShot::AimAtTarget, &cShot::HomeOnHero,
    &cShot::HomeOnNearest, &cShot::HomeOnTarget, &cShot::HomeOnNearest, &cShot::Wave,     &cShot::Fall,
};

namespace {

cChara* Hero() {
  std::vector<cHero>* heroes = World().heroes;
  // The first hero in the world list, or null when that list is absent or empty.
  return heroes && !heroes->empty() ? &heroes->front() : nullptr;
}

// The nearest character of a group to the shot's drawn centre.
cChara* NearestOfGroup(const cShot& shot, int group) {
  StageServices* stage = Stage();
  if (!stage) return nullptr;
  // Null without stage services; otherwise CenterPoint picks among the members of the group number
  // that the caller passes from a motion parameter.
  return CenterPoint(shot, stage->GroupObjects(group).Members());
}

// A defeated character counts as no target, so the shot keeps its current course.
cChara* LiveTarget(cChara* link) { return link && !link->defeated ? link : nullptr; }

}  // namespace

void cShot::ComputeMotionSteps() {
  // Speed per sub-step, for example nSpeed 40, nSpeedStep 5, level 2 and 4 sub-steps give (40 +
  // 10) × 0.1 / 4 = 1.25.
  homingSpeed = (def.nSpeed + static_cast<double>(level) * def.nSpeedStep) * 0.1 / SubSteps();
  const int p1 = def.nMotionParam[0], p2 = def.nMotionParam[1];
  // A distance parameter becomes a step count: p1 = 16 at speed 1.25 gives 16 × 16 / 1.25 = 204.8,
  // which is then passed through DoubleToInt. A zero speed gives step 0. motionEnd is set only for
  // the homing kinds 4–7, and only when p2 is non-zero.
  if (p1 != 0) motionStart = homingSpeed == 0 ? 0 : DoubleToInt(p1 * 16 / homingSpeed);
  if (def.nMotion >= 4 && def.nMotion <= 7 && p2 != 0)
    motionEnd = homingSpeed == 0 ? 0 : DoubleToInt(p2 * 16 / homingSpeed);
}

void cShot::ScreenCentre(double& cx, double& cy) {
  // The box is refreshed first so that the centre read next matches the shot's current position.
  UpdateScreenBox();
  cx = ScreenCenterX();
  cy = ScreenCenterY();
}

// Turns toward the target once, on the start step.
void cShot::AimOnce(cChara* target) {
  if (target) {
    double cx, cy;
    ScreenCentre(cx, cy);
    int direction = 0;
    // Writes the aimed velocity straight into the base velocity, at homingSpeed toward the
    // target's screen centre.
    VelocityToward(baseVx, baseVy, direction, target, cx, cy, target->ScreenCenterX(), target->ScreenCenterY(),
                   homingSpeed, scrollFollower, 1, 0);
    // When accelerating, the freshly aimed base velocity also becomes the acceleration's goal.
    if (accelerating) SetAcceleration(pushVx, pushVy, baseVx, baseVy);
  }
  // This is set even with no target, so a missing target on the start step means the shot is never
  // aimed later.
  motionDone = 1;
}

void cShot::AimAtHero() {
  // Step 0 is the first call. A motionStart of 0 therefore aims on that same call, and once
  // motionDone is set the step stops advancing.
  if (motionStep == 0) ComputeMotionSteps();
  if (motionDone) return;
  if (motionStep == motionStart) AimOnce(Hero());
  motionStep = WrapAdd(motionStep, 1);
}

void cShot::AimAtNearest() {
  if (motionStep == 0) ComputeMotionSteps();
  if (motionDone) return;
  if (motionStep == motionStart) AimOnce(NearestOfGroup(*this, def.nMotionParam[1]));
  motionStep = WrapAdd(motionStep, 1);
}

void cShot::AimAtTarget() {
  if (motionStep == 0) ComputeMotionSteps();
  if (motionDone) return;
  if (motionStep == motionStart) AimOnce(LiveTarget(targetLink));
  motionStep = WrapAdd(motionStep, 1);
}

// The homing kinds' step count: false once the motion is over (from the
// end step on).
bool cShot::HomingGoesOn() {
  if (motionStep == 0) ComputeMotionSteps();
  if (motionDone) return false;
  // Reaching the end step stops homing for good; the step is still advanced once on that call.
  if (motionStep >= motionEnd) {
    motionDone = 1;
    motionStep = WrapAdd(motionStep, 1);
    return false;
  }
  return true;
}

// One step of the homing kinds: steering from the start step.
void cShot::HomeStep(cChara* target) {
  // A null target, whether before the start step or because none was found, leaves the velocity as
  // it is while the step still advances.
  if (target) HomeToward(*target);
  motionStep = WrapAdd(motionStep, 1);
}

void cShot::HomeOnHero() {
  if (!HomingGoesOn()) return;
  HomeStep(motionStep >= motionStart ? Hero() : nullptr);
}

// Kinds 5 and 7: the nearest character is chosen again on every step.
void cShot::HomeOnNearest() {
  if (!HomingGoesOn()) return;
  // This reads group parameter index 2, whereas AimAtNearest reads index 1.
  HomeStep(motionStep >= motionStart ? NearestOfGroup(*this, def.nMotionParam[2]) : nullptr);
}

void cShot::HomeOnTarget() {
  if (!HomingGoesOn()) return;
  HomeStep(motionStep >= motionStart ? LiveTarget(targetLink) : nullptr);
}

void cShot::HomeToward(cChara& target) {
  double cx, cy;
  ScreenCentre(cx, cy);
  double tvx = 0, tvy = 0;
  int direction = 0;
  VelocityToward(tvx, tvy, direction, &target, cx, cy, target.ScreenCenterX(), target.ScreenCenterY(),
                 homingSpeed, scrollFollower, 1, 0);
  // Without acceleration the velocity is replaced on each step, so the shot turns fully toward the
  // target at once.
  if (!accelerating) {
    baseVx = tvx;
    baseVy = tvy;
    return;
  }
  // Accelerating: the velocity changes only through the acceleration, which
  // is steered toward the target.
  if (motionStep == motionStart) {
    baseVx = tvx;
    baseVy = tvy;
  }
  SetAcceleration(pushVx, pushVy, tvx, tvy);
}

namespace {
// A zero on either side does not count as a flip.
bool SignFlipped(double before, double after) { return (before < 0 && after > 0) || (before > 0 && after < 0); }
}  // namespace

// A wave across the path, its direction fixed on the first call. A wave
// speed of 0 makes no wave (the phase would divide by it).
void cShot::Wave() {
  const int p2 = def.nMotionParam[1];
  if (p2 == 0) return;
  const int p3 = def.nMotionParam[2];
  if (motionStep == 0) {
    // The amplitude parameter in def is scaled by 16 in place. motionStep is set to 1 straight
    // after, so this happens only once.
    def.nMotionParam[0] = static_cast<std::int16_t>(WrapMul(def.nMotionParam[0], 16));
    motionStep = 1;
    // Facing 0 shifts the phase by 180 degrees to mirror the wave; for example p3 = 30 starts it
    // at 210.
    const double startAngle = facing == 0 ? p3 + 180.0 : static_cast<double>(p3);
    // For example, 4 sub-steps, a 210-degree start and p2 = 30 give a phase of 4 × 210 / 30 = 28.
    wavePhase = SubSteps() * (startAngle / p2);
    waveSpare = 0;
    const double r = SwayCos(def.nMotionParam[0], p2, wavePhase, 1, 0);
    // The travel angle is brought into [0, 2π) and then turned by −90 degrees to lie across the
    // path. Moving along +x (t = 0) gives (cos, sin) = (0, −1).
    double t = std::atan2(baseVy, baseVx);
    if (t < 0) t += 2 * 3.141592653589793;
    t = (t * 57.29577951308232 - 90) * 0.017453292519943295;
    waveCos = std::cos(t);
    waveSin = std::sin(t);
    baseVx += r * waveCos;
    baseVy += r * waveSin;
  } else {
    const double g = SwaySin(def.nMotionParam[0], p2, wavePhase, 1, 0);
    const double nx = baseVx + g * waveCos;
    const double ny = baseVy + g * waveSin;
    // A component that would cross zero stops at zero instead of reversing.
    baseVx = SignFlipped(baseVx, nx) ? 0 : nx;
    baseVy = SignFlipped(baseVy, ny) ? 0 : ny;
  }
  if (accelerating) SetAcceleration(pushVx, pushVy, baseVx, baseVy);
}

// From the path-change step on the shot falls under gravity, keeping its
// horizontal motion.
void cShot::Fall() {
  if (motionStep == 0) ComputeMotionSteps();
  if (motionDone) return;
  // From the start step on, the vertical speed comes from baseVy and screenBound is cleared, once
  // only.
  if (motionStep >= motionStart) {
    vy = baseVy;
    screenBound = 0;
    motionDone = 1;
  }
  motionStep = WrapAdd(motionStep, 1);
}

int cShot::FollowOwner() {
  // Returns 1 when the owner or the database is missing or the last part has ended, and 0
  // otherwise.
  cChara* owner = FindCharaById(ownerId);
  if (!owner) return 1;
  owner->UpdateScreenBox();
  facing = owner->facing;
  const cDatabase* db = CurrentData().database;
  if (!db) return 1;
  // For a sword, nMotion picks the sword type and swordFrame picks the part within it.
  const cEdSwordType& type = CheckedAt(db->swordTypes, def.nMotion);
  const cEdSwordPart& frame = CheckedAt(type.parts, swordFrame);
  const int f = def.nScale;
  // motionStep returns to 0 at each part change, so each part's own size is applied on its first
  // step.
  if (motionStep == 0) {
    baseDrawWidth = baseJudgeWidth = baseHitWidth = frame.width;
    baseDrawHeight = baseJudgeHeight = baseHitHeight = frame.height;
    drawWidth = judgeWidth = hitWidth = WrapMul(f, frame.width);
    drawHeight = judgeHeight = hitHeight = WrapMul(f, frame.height);
  }
  const double sx = AxisX().position, sy = AxisY().position;
  const int w = drawWidth, h = drawHeight;
  const bool ownerRight = owner->facing == 1;
  const int middleY = owner->screenTop + owner->drawHeight / 2;
  // The shot is placed against the owner's screen box plus the axis positions: side 0 in front,
  // side 1 behind with the facing flipped, side 2 above and side 3 below, all centred.
  switch (frame.side) {
    case 0:
      x = ownerRight ? sx + owner->screenRight + 1 : sx + owner->screenLeft - w;
      y = middleY + sy - h / 2;
      break;
    case 1:
      facing = facing == 1 ? 0 : 1;
      x = ownerRight ? sx + owner->screenLeft - w : sx + owner->screenRight + 1;
      y = middleY + sy - h / 2;
      break;
    case 2:
      x = owner->screenLeft + owner->drawWidth / 2 + sx - w / 2;
      y = owner->screenTop + sy - h;
      break;
    case 3:
      x = owner->screenLeft + owner->drawWidth / 2 + sx - w / 2;
      y = sy + owner->screenBottom + 1;
      break;
    default:
      break;
  }
  const double ox = static_cast<double>(f) * frame.x;
  const double oy = static_cast<double>(f) * frame.y;
  // The part offset is scaled by f. The mirror flags negate it only when the owner faces right.
  if (!ownerRight) {
    x += ox;
    y += oy;
  } else {
    x += frame.mirrorX ? -ox : ox;
    y += frame.mirrorY ? -oy : oy;
  }
  ClampX();
  KeepInAreaYByMode(2);
  motionStep = WrapAdd(motionStep, 1);
  // For example, duration 2 with 4 sub-steps lasts 48 steps, and the part advances on step 49.
  const std::int64_t ticks = static_cast<std::int64_t>(frame.duration) * SubSteps() * 6;
  if (motionStep <= ticks) return 0;
  motionStep = 0;
  swordFrame = WrapAdd(swordFrame, 1);
  return static_cast<std::size_t>(swordFrame) >= type.parts.size() ? 1 : 0;
}
