// Gravity, contacts, landing and ceilings, knock-back and the conversions
// between jump heights, speeds and times.
#include <cmath>

#include "chara/chara.h"
#include "chara/chara_math.h"
#include "data/system/stage_settings.h"
#include "data/event/flow_trigger.h"
#include "chara/chara_world.h"
#include "chara/steering.h"
#include "chara/shot.h"

namespace {
// Velocities within 1e-8 of zero count as having no direction, so Opposed never treats a near-zero
// value as pointing either way.
constexpr double kOpposed = 1e-8;
// After resistance, an impact is clamped to the range -20..20.
constexpr int kImpactCap = 20;

// True only when both values are beyond the margin and their signs differ; 0.5 and -1e-9 give
// false.
bool Opposed(double a, double b) { return (a > kOpposed && b < -kOpposed) || (a < -kOpposed && b > kOpposed); }

// One call moves v by 1/SubSteps() toward zero and never past it, so S calls remove 1; with S=4,
// v=0.1 ends at 0, not -0.15.
double DecayToward0(double v) {
  if (v == 0) return 0;
  const double step = 1.0 / SubSteps();
  if (v > 0) {
    v -= step;
    if (v < 0) v = 0;
  } else if (v < 0) {
    v += step;
    if (v > 0) v = 0;
  }
  return v;
}

// The cell count is multiplied in long long so a large map cannot overflow int; indices outside
// 0..pitch*cellCount-1 and a world without a cell test count as not solid.
bool CellSolid(int index, int group) {
  const CharaWorld& w = World();
  if (!w.cellSolid) return false;
  const cScrollAxis& ax = AxisX();
  const cScrollAxis& ay = AxisY();
  const long long cells = static_cast<long long>(ax.pitch) * ay.cellCount;
  if (index < 0 || index >= cells) return false;
  return w.cellSolid(index, group);
}
}  // namespace

void cChara::ClearContacts() { contactLeft = contactRight = contactAbove = contactBelow = 0; }

// saved2 holds x, y, right and bottom in that order; RestoreBox reads the same four slots back.
void cChara::SavePosition() {
  saved2[0] = x;
  saved2[1] = y;
  saved2[2] = right;
  saved2[3] = bottom;
}

void cChara::RestoreBox() {
  x = saved2[0];
  y = saved2[1];
  right = saved2[2];
  bottom = saved2[3];
}

// No gravity while screen-bound, riding or frozen, or while the vertical knock-back is negative.
void cChara::ApplyGravity() {
  if (screenBound || riding || frozen || knockVy < 0) return;
  vy += GravityPerSubStep();
}

// Riding anything counts as support even without a solid cell under the character.
bool cChara::IsSupported() const { return riding != 0 || CellSolid(motion.cellUnder, group); }

bool cChara::IsAirborne() const { return motion.falling || motion.jumpLock || knocked || motion.dropFlag; }

// y moves up by bottom's offset within its 32-pixel cell plus one: bottom 100 gives 100&31=4, so y
// -= 5. Only controlKind 1 clears jumpLock. The three triggers fire in this order.
void cChara::Land() {
  vy = 0;
  pushVy = 0;
  contactBelow = 1;
  knocked = 0;
  motion.jumping = 0;
  motion.jumpStarted = 0;
  if (controlKind == 1) motion.jumpLock = 0;
  y -= (DoubleToInt(bottom) & 31) + 1;
  AfterMoveY();
  FireTrigger(kTriggerTouchedBlock);
  FireTrigger(kTriggerBlockAboveOrBelow);
  FireTrigger(kTriggerBlockBelow);
}

// y moves down to the next multiple of 32: y=70 gives 70&31=6, so y += 26 to reach 96. A y already
// at 64 still moves a whole cell, to 96.
void cChara::HitCeiling() {
  motion.jumping = 1;
  motion.jumpStarted = 1;
  motion.jumpLock = 1;
  contactAbove = 1;
  vy = 0;
  pushVy = 0;
  if (!settings::CeilingKnockBackKept()) knockVy = 0;
  y += 32 - (DoubleToInt(y) & 31);
  AfterMoveY();
  FireTrigger(kTriggerTouchedBlock);
  FireTrigger(kTriggerBlockAboveOrBelow);
  FireTrigger(kTriggerBlockAbove);
}

// Vertical speed is kept while a vertical knock-back is still acting.
void cChara::ResetVerticalHit(int pushed) {
  riding = 0;
  if (knockVy == 0) vy = 0;
  // The carrier just left is the one that pushed.
  if (pushed) {
    pushedAside = 1;
    pusherId = riddenId;
  }
}

// vy - prevKnockVy keeps what vy gained since the last call and swaps the old knock for the
// current one. With prevKnockVy -3, vy -2.5 and knockVy -2.75, vy becomes -2.25. A downward knock
// on a supported character is dropped instead.
void cChara::ApplyImpulseY() {
  if (knockVy != 0) {
    if (screenBound)
      vy += knockVy;
    else if (knockVy > 0 && IsSupported())
      knockVy = 0;
    else
      vy = knockVy + (vy - prevKnockVy);
  }
  prevKnockVy = knockVy;
}

void cChara::DecayImpactX() { knockVx = DecayToward0(knockVx); }
void cChara::DecayImpactY() { knockVy = DecayToward0(knockVy); }

// Resistance is a signed byte that pulls the impact toward zero without crossing it, then the
// result is clamped. Impact 25 with resistance 3 gives 22, capped to 20; impact -5 with resistance
// 8 gives 0. After the knock is set, push speeds and vy that point against it are cancelled.
void cChara::ApplyImpact(int impact, double dirX, double dirY) {
  if (impact == 0) return;
  const int r = static_cast<std::int8_t>(def.impactResist);
  int i = impact;
  if (i > 0) {
    i = i - r < 0 ? 0 : (i - r > kImpactCap ? kImpactCap : i - r);
  } else {
    i = i + r > 0 ? 0 : (i + r < -kImpactCap ? -kImpactCap : i + r);
  }
  ImpactToVelocity(knockVx, knockVy, i, dirX, dirY);
  if (Opposed(knockVx, pushVx)) pushVx = 0;
  if (Opposed(knockVy, pushVy)) pushVy = 0;
  if (Opposed(knockVy, vy)) vy = 0;
  knocked = 1;
}

// A non-flying attacker's vertical speed counts only from 8*S*g up: with S=4 and g=0.25, vy must
// reach 8.
void cChara::ImpactFromChara(const cChara& attacker) {
  double dy = attacker.vy;
  if (attacker.def.flying == 0 && attacker.vy < 8 * SubSteps() * GravityPerSubStep()) dy = 0;
  ApplyImpact(static_cast<std::int8_t>(attacker.def.bodyImpact), attacker.vx, dy);
}

// A non-projectile shot pushes only horizontally, along its facing.
void cChara::ImpactFromShot(const cShot& shot) {
  if (shot.projectile)
    ApplyImpact(shot.impact, shot.vx, shot.vy);
  else
    ApplyImpact(shot.impact, shot.FacingSign(), 0);
}

// The more negative root of v*v + g*v - 2*g*h = 0. With g=0.5 and h=16, the radicand is 64.25 and
// v is about -4.26. controlKind 0 then scales v by a gravity-dependent factor.
double cChara::JumpSpeed(double height) const {
  const double g = GravityPerSubStep();
  double radicand = g * (g + 8 * height);
  // A negative height byte would give a NaN speed and NaN positions.
  if (!(radicand > 0)) radicand = 0;
  double v = (-g - std::sqrt(radicand)) * 0.5;
  if (controlKind == 0) v *= 0.99 - GravityPerFrame() * 0.025;
  return v;
}

// One half-block is 16 pixels, so 2 gives a 32-pixel jump.
double cChara::JumpSpeedFromHeight(std::int8_t halfBlocks) const { return JumpSpeed(halfBlocks * 16.0); }

// Speed is negative upward, so -speed/g adds steps: S=4, speed -4 and g 0.5 give 12.
int cChara::RiseSteps(double speed) {
  const double g = GravityPerSubStep();
  if (g == 0) return 0;
  const double steps = SubSteps() - speed / g;
  // A stage may set gravity 0: the quotient is not finite then.
  if (!std::isfinite(steps)) return 0;
  return DoubleToInt(steps);
}

// Integer divisions: 12 rise steps with S=4 give 12/4=3, then 3/6=0, then +1, so 1.
int cChara::RiseTime(std::int8_t halfBlocks) const {
  return RiseSteps(JumpSpeedFromHeight(halfBlocks)) / SubSteps() / 6 + 1;
}
