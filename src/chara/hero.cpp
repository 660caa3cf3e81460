/*
 * Sets up and moves the player's character. Setup copies the definition, fits the boxes to the
 * live stage values through SetFlying, resets the jump and floor state and adds the definition's
 * flows. SetFlying resizes the judge, body, shot and item boxes and rebuilds the hit-area list
 * from them. Each flow step is bracketed by BeginFlowStep, which publishes the hero as the current
 * character and resets per-step speeds and flags, and EndFlowStep, which clears those pointers,
 * counts the frame and reports death. MoveX and MoveY apply push speeds and limits; AfterMoveX and
 * AfterMoveY then move the camera and keep the hero in its area.
 */
#include "chara/hero.h"

#include <algorithm>

#include "kit/input.h"
#include "base/checked_at.h"
#include "chara/chara_math.h"
#include "data/system/stage_settings.h"
#include "chara/chara_world.h"
#include "chara/stage_sizes.h"
#include "chara/steering.h"

cHero::cHero() = default;

// The base is default-built and every member is then copied through AssignAll, the same path
// operator= takes.
cHero::cHero(const cHero& other) : cChara() { AssignAll(other); }

cHero& cHero::operator=(const cHero& other) {
  AssignAll(other);
  return *this;
}

cHero::~cHero() = default;

void cHero::AssignAll(const cChara& other) { AssignDerived(*this, other); }

void cHero::Setup(int newId, const cEdChara* definition, double ox, double oy, int lvl) {
  // A local copy lets a size factor of 0 become 1 without touching the caller's definition; with
  // no definition, Spawn gets null.
  cEdChara local;
  if (definition) {
    local = *definition;
    if (local.size == 0) local.size = 1;
  }
  Spawn(definition ? &local : nullptr, ox, oy, lvl);
  const BoxSize judge = JudgeSize(LiveStageValues(), true, screenBound != 0);
  // A 32-pixel cell holding the judge box: width 20 gives insetX (32 - 20) / 2 = 6; height 24
  // gives insetY 8 when feet-anchored (box bottom on the cell bottom) and 4 when centred.
  const int insetX = (32 - judge.width) / 2;
  const int insetY = judge.feetAnchored ? 32 - judge.height : (32 - judge.height) / 2;
  Init(newId, def.op, def.inputNumber, def.group, def.graphic, nullptr, 0, insetX, insetY, judge.width, judge.height,
       32, 32, 1, 0, 0);
  // With no input devices the hero reads none; otherwise it reads the device numbered by its
  // definition, through CheckedAt.
  input = InputVector.empty() ? nullptr : &CheckedAt(InputVector, def.inputNumber);
  SetFlying(def.flying, 0, 0, 0);
  SetScale(SizeFactor(), 1);
  facing = def.facing;
  prevFacing = facing;
  // Spreads the floor acceleration over the sub-steps: with 4 sub-steps the base is 1.0.
  floorAccelBase = 4.0 / SubSteps();
  jumpHold = 0;
  motion.jumpLock = 0;
  jumpRelease = 0;
  spare5[0] = spare5[1] = 0;
  floorKind = 0;
  floorValue = 0;
  floorCount = 0;
  frameCounter = 0;
  jumpReady = 1;
  savedBoxValid = 0;
  restoreRequest = 0;
  BuildHitList();
  touchedItems.clear();
  // Flows come last, after every state field above has been reset.
  AddFlows(def.flows, 0, 0);
}

void cHero::SetFlying(int on, int scale, int saveBox, int restore) {
  // Both are read before the change so the checks below can compare the state before and after it.
  const int wasBound = screenBound;
  const int wasFlying = def.flying;
  def.flying = static_cast<std::uint8_t>(on);
  SetCollideMode(on);
  // Keeps the current box for RestoreSavedBox to put back later.
  if (saveBox) {
    savedBoxValid = 1;
    savedBox[0] = x;
    savedBox[1] = y;
    savedBox[2] = right;
    savedBox[3] = bottom;
  }
  // A real change of flight starts a two-step grace that BeginFlowStep counts down; restore asks
  // RestoreSavedBox to restore the saved box during it.
  if (on != wasFlying) {
    motion.graceCounter = 2;
    if (restore) restoreRequest = 1;
  }
  // Leaving screen-bound mode stops every speed, push included.
  if (wasBound && !screenBound) {
    vx = vy = pushVx = pushVy = 0;
  }
  // Unless the old flight setting is on, a screen-bound hero starts out falling, with the stage's
  // derived count.
  if (screenBound && !settings::OldFlight()) {
    motion.falling = 1;
    motion.noGroundCount = LiveStageValues().derivedCount;
  }
  const cStageData& stage = LiveStageValues();
  const BoxSize judge = JudgeSize(stage, true, screenBound != 0);
  // Current and base values are set together, so later scaling starts from these sizes.
  drawInsetX = baseDrawInsetX = (32 - judge.width) / 2;
  drawInsetY = baseDrawInsetY = judge.feetAnchored ? 32 - judge.height : (32 - judge.height) / 2;
  judgeWidth = baseJudgeWidth = judge.width;
  judgeHeight = baseJudgeHeight = judge.height;
  drawWidth = baseDrawWidth = 32;
  drawHeight = baseDrawHeight = 32;
  const BoxSize shotSize = CharaAgainstShotSize(stage);
  // hitRange picks the body box: 0 the stage's body size, 1 the shot size, 2 the
  // shot-against-character size, 3 the whole cell; any other value leaves it as it is.
  switch (def.hitRange) {
    case 0: {
      const BoxSize body = BodySize(stage, true, screenBound != 0);
      SetJudgeBox(body.feetAnchored, body.width, body.height);
      break;
    }
    case 1: SetJudgeBox(0, shotSize.width, shotSize.height); break;
    case 2: {
      const BoxSize s = ShotAgainstCharaSize(stage);
      SetJudgeBox(0, s.width, s.height);
      break;
    }
    case 3: SetJudgeBox(0, 32, 32); break;
    default: break;
  }
  // Offsets are taken from the drawn position, so the box is centred on 16, the middle of the
  // 32-pixel cell, less the draw inset.
  shotBox.SetBoth(16 - HalfDiv(shotSize.width) - drawInsetX, 16 - HalfDiv(shotSize.height) - drawInsetY,
                  shotSize.width, shotSize.height);
  const BoxSize itemSize = HeroItemBoxSize(stage);
  itemBox.SetBoth(16 - HalfDiv(itemSize.width) - drawInsetX, 16 - HalfDiv(itemSize.height) - drawInsetY,
                  itemSize.width, itemSize.height);
  // Scaling multiplies the members and all three boxes by the same SizeFactor.
  if (scale) {
    const int f = SizeFactor();
    ScaleMembers(f);
    bodyBox.Scale(f);
    shotBox.Scale(f);
    itemBox.Scale(f);
  }
  // Rebuilt last, because it reads the box sizes just set.
  BuildHitList();
}

void cHero::BuildHitList() {
  hitAreas.clear();
  const cStageData& stage = LiveStageValues();
  auto add = [&](int kind, int w, int h) {
    HitAreaDisplay d;
    d.kind = kind;
    d.mode = HitAreaMode(stage, kind);
    d.palette = HitAreaPalette(stage, kind);
    d.width = w;
    d.height = h;
    hitAreas.push_back(d);
  };
  // Inserted as kinds 0, 2, 1, 3; a stable sort keeps that order among equal areas.
  add(0, judgeWidth, judgeHeight);
  add(2, itemBox.width, itemBox.height);
  add(1, bodyBox.width, bodyBox.height);
  add(3, shotBox.width, shotBox.height);
  // Smaller boxes are drawn over larger ones; ties keep the order above.
  std::stable_sort(hitAreas.begin(), hitAreas.end(), [](const HitAreaDisplay& a, const HitAreaDisplay& b) {
    // Areas are computed in long long so large boxes cannot overflow int; descending order, so a
    // 20x24 box (480) comes before a 16x16 one (256).
    return static_cast<long long>(a.width) * a.height > static_cast<long long>(b.width) * b.height;
  });
}

void cHero::ScaleHitBoxes(int factor) {
  bodyBox.Scale(factor);
  shotBox.Scale(factor);
  itemBox.Scale(factor);
}

void cHero::AfterX() {
  const int ix = DoubleToInt(x);
  bodyBox.UpdateX(ix);
  shotBox.UpdateX(ix);
  itemBox.UpdateX(ix);
}

void cHero::AfterY() {
  const int iy = DoubleToInt(y);
  bodyBox.UpdateY(iy);
  shotBox.UpdateY(iy);
  itemBox.UpdateY(iy);
}

namespace {
// The view centred on the judge box, kept inside the axis's limits; an
// auto-scrolling axis does not follow.
void FollowCamera(cScrollAxis& a, double pos, int size, int half, int view) {
  if (a.autoSpeed != 0) return;
  // Centres the box in the view: pos 400, size 20, half 320 gives position 400 - 310 = 90. With
  // maximum 1000 and a view of 640, position is clamped to 360.
  a.position = pos - (half - size / 2);
  if (a.position < a.minimum)
    a.position = a.minimum;
  else if (a.position + view >= a.maximum)
    a.position = a.maximum - view;
}
}  // namespace

int cHero::AfterMoveX() {
  // The view is 640 by 480, so half is 320 across and 240 down.
  FollowCamera(AxisX(), x, judgeWidth, 320, 640);
  // Mode 0 for a screen-bound hero, 1 otherwise; right is set after the clamp because it may move
  // x.
  const int code = KeepInAreaXByMode(screenBound ? 0 : 1);
  right = x + judgeWidth - 1;
  return code;
}

int cHero::AfterMoveY() {
  FollowCamera(AxisY(), y, judgeHeight, 240, 480);
  const int code = KeepInAreaYByMode(screenBound ? 0 : 1);
  bottom = y + judgeHeight - 1;
  return code;
}

void cHero::UpdateScreenBox() {
  const cScrollAxis& ax = AxisX();
  const cScrollAxis& ay = AxisY();
  // On an auto-scrolling axis both positions are truncated before subtracting with wrap; otherwise
  // the difference is taken in double and truncated once.
  if (ax.autoSpeed != 0)
    screenLeft = WrapSub(WrapSub(DoubleToInt(x), DoubleToInt(ax.position)), drawInsetX);
  else
    screenLeft = DoubleToInt(x - ax.position - drawInsetX);
  if (ay.autoSpeed != 0)
    screenTop = WrapSub(WrapSub(DoubleToInt(y), DoubleToInt(ay.position)), drawInsetY);
  else
    screenTop = DoubleToInt(y - ay.position - drawInsetY);
  // Right and bottom are inclusive edges, hence the minus one.
  screenRight = WrapSub(WrapAdd(screenLeft, drawWidth), 1);
  screenBottom = WrapSub(WrapAdd(screenTop, drawHeight), 1);
}

int cHero::MoveX() {
  // Knockback replaces the horizontal speed, and push is then ignored for this step.
  if (knockVx != 0) {
    vx = knockVx;
  } else if (pushVx != 0) {
    Decelerate(pushVx, decelFlagX);
    if (floorKind == 3 && floorCount != 0 && pushVx != 0) {
      // A speed-factor floor while its effect runs: below 1 slows the
      // inertia, above 1 speeds it up.
      const double change = SpeedPerFrame(floorAccelBase) * (floorValue - 1);
      const double before = pushVx;
      pushVx += before > 0 ? change : -change;
      // A change that would cross zero stops the push instead of reversing it.
      if ((before > 0 && pushVx < 0) || (before < 0 && pushVx > 0)) pushVx = 0;
    }
    vx += pushVx;
  }
  // Clamped to plus or minus SpeedLimit whatever produced the speed.
  const double limit = SpeedLimit();
  if (vx > limit)
    vx = limit;
  else if (vx < -limit)
    vx = -limit;
  x += vx;
  AfterMoveX();
  // Always 0: the code from AfterMoveX is not passed on.
  return 0;
}

int cHero::MoveY() {
  ApplyImpulseY();
  // Vertical push applies only to a screen-bound hero that is not being knocked back.
  if (knockVy == 0 && screenBound) {
    Decelerate(pushVy, decelFlagY);
    vy += pushVy;
  }
  const int code = MoveYStep(screenBound ? 0 : 2);
  AfterMoveY();
  // For a hero that is not screen-bound, codes 5 and 6 both become 7.
  if (!screenBound && (code == 5 || code == 6)) return 7;
  return code;
}

void cHero::BeginFlowStep() {
  CharaWorld& w = World();
  // The world's current-character slot points at this hero until EndFlowStep clears it.
  if (w.curChara) *w.curChara = this;
  if (w.defeatedByCommand) *w.defeatedByCommand = 0;
  const bool floats = screenBound != 0;
  // With the old auto-scroll setting a floating hero takes both scroll speeds and a grounded one
  // stops horizontally only. Otherwise a scroll follower rides the x scroll, and the y scroll too
  // when floating, while any other hero stops.
  if (settings::OldAutoScroll()) {
    if (floats) {
      vx = ScrollingSpeed(AxisX());
      vy = ScrollingSpeed(AxisY());
    } else {
      vx = 0;
    }
  } else if (scrollFollower) {
    vx = ScrollingSpeed(AxisX());
    if (floats) vy = ScrollingSpeed(AxisY());
  } else {
    vx = 0;
    if (floats) vy = 0;
  }
  frozen = 0;
  decelFlagX = decelFlagY = 1;
  hidden = 0;
  spare5[0] = spare5[1] = 0;
  commandMoved = 0;
  // Counts the flight-change grace down; once it ends, a pending restore is dropped, so
  // RestoreSavedBox acts only within the grace.
  if (motion.graceCounter > 0) --motion.graceCounter;
  if (motion.graceCounter <= 0) restoreRequest = 0;
  StartFlowAnimes();
}

int cHero::EndFlowStep() {
  CharaWorld& w = World();
  if (w.curChara) *w.curChara = nullptr;
  if (w.curFlow) *w.curFlow = nullptr;
  // Wraps instead of overflowing.
  frameCounter = WrapAdd(frameCounter, 1);
  // A hero that nothing moved this step takes idle pattern 2 when screen-bound, 0 otherwise.
  if (!commandMoved && pushVx == 0 && pushVy == 0) anim.ChangePattern(screenBound ? 2 : 0, 1);
  // A sub-step that handled no jump resets the jump state for the next press.
  if (!jumpDone) {
    jumpHold = 0;
    jumpReady = 1;
    motion.jumpLock = 0;
  }
  jumpDone = 0;
  // 1 when hp is at or below zero.
  return hp <= 0 ? 1 : 0;
}

int cHero::RestoreSavedBox() {
  // During the grace the result is 1 even when nothing is restored; the request is cleared so the
  // box is restored once.
  if (motion.graceCounter <= 0) return 0;
  if (restoreRequest && savedBoxValid) {
    restoreRequest = 0;
    x = savedBox[0];
    y = savedBox[1];
    right = savedBox[2];
    bottom = savedBox[3];
  }
  return 1;
}

int cHero::IsNotTouching(int itemId) const {
  // 1 when the id is not in the list; ForgetTouching removes every entry with that id.
  return std::find(touchedItems.begin(), touchedItems.end(), itemId) == touchedItems.end() ? 1 : 0;
}

void cHero::ForgetTouching(int itemId) { touchedItems.remove(itemId); }
