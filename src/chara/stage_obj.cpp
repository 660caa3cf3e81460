/*
 * Sets up, scales, moves, clamps and tests stage objects against the two scroll axes. Init writes
 * each size to both its working and its base member, so SetScale always multiplies from the
 * unscaled base. A move step caps the velocity, adds it, then clamps through KeepInAreaXByMode or
 * KeepInAreaYByMode. That clamp also refreshes right or bottom, runs the AfterX or AfterY hook and
 * recomputes the corner cells that TestBlockCorners reads. So a clamp must follow any change to x
 * or y before the block test or the screen box is used.
 */
#include "chara/stage_obj.h"

#include "chara/chara_math.h"
#include "chara/chara_world.h"
#include "data/stage/stage_parts.h"

namespace {
// Init starts every object with this life, the largest int32 value.
constexpr int kNoLifeLimit = 2147483647;
constexpr int kTallObject = 320;  // objects this tall are not held inside the outer bounds vertically
}  // namespace

cStageObj::cStageObj() = default;
// The qualified call runs this class's Assign; during construction a derived override would not be
// reached in any case.
cStageObj::cStageObj(const cStageObj& other) { cStageObj::Assign(other); }
cStageObj::~cStageObj() = default;

void cStageObj::Assign(const cStageObj& o) {
  // Guards self-assignment so CopyOwnMembers never copies an object onto itself.
  if (&o == this) return;
  CopyOwnMembers(*this, o);
}

// Fills identity and geometry, resets velocities and visibility flags, then sets the collision
// mode. The animation is rebuilt only when patterns is non-null; with null, anim keeps whatever it
// held.
void cStageObj::Init(int newId, int kind, int slot, int grp, int sheet, const int* const* patterns, int startPattern,
                     int insetX, int insetY, int judgeW, int judgeH, int drawW, int drawH, int face, int collideMode,
                     int lvl) {
  id = newId;
  controlKind = kind;
  inputSlot = slot;
  group = grp;
  sheetNumber = sheet;
  facing = face;
  level = static_cast<std::int16_t>(lvl);
  life = kNoLifeLimit;
  if (patterns) {
    anim.Create(patterns);
    anim.SetPattern(startPattern, 1);
  }
  drawInsetX = baseDrawInsetX = insetX;
  drawInsetY = baseDrawInsetY = insetY;
  drawWidth = baseDrawWidth = drawW;
  drawHeight = baseDrawHeight = drawH;
  judgeWidth = baseJudgeWidth = judgeW;
  judgeHeight = baseJudgeHeight = judgeH;
  vx = vy = pushVx = pushVy = 0;
  present = onScreen = 0;
  appearanceMet = 0;
  SetCollideMode(collideMode);
}

// Mode 0 gives a walking object that hits blocks (blockMode 1). Modes 1 to 3 set screenBound with
// blockMode = mode - 1, so mode 3 gives blockMode 2. Any other mode leaves both members as they
// were.
void cStageObj::SetCollideMode(int mode) {
  switch (mode) {
    case 0:
      screenBound = 0;
      blockMode = 1;
      break;
    case 1:
    case 2:
    case 3:
      screenBound = 1;
      blockMode = static_cast<std::uint8_t>(mode - 1);
      break;
    default:
      break;
  }
}

// ScaleMembers runs first because RecentreX clamps with judgeWidth, which must already hold the
// new size. ScaleHitBoxes comes last, after the position settles.
void cStageObj::SetScale(int newFactor, int oldFactor) {
  if (newFactor == oldFactor) return;
  ScaleMembers(newFactor);
  Rescale(newFactor, oldFactor);
  ScaleHitBoxes(newFactor);
}

void cStageObj::ScaleMembers(int factor) {
  // Always multiplied from the base, so scaling to 2 and then to 3 gives 3 × base, not 6 × base.
  judgeWidth = WrapMul(factor, baseJudgeWidth);
  judgeHeight = WrapMul(factor, baseJudgeHeight);
  drawInsetX = WrapMul(factor, baseDrawInsetX);
  drawInsetY = WrapMul(factor, baseDrawInsetY);
  drawWidth = WrapMul(factor, baseDrawWidth);
  drawHeight = WrapMul(factor, baseDrawHeight);
}

void cStageObj::Rescale(int newFactor, int oldFactor) {
  // Rescale is public, so it repeats the equal-factor guard for callers other than SetScale.
  if (newFactor == oldFactor) return;
  RecentreX(newFactor, oldFactor);
  RescaleHook(newFactor, oldFactor);
}

void cStageObj::RecentreX(int newFactor, int oldFactor) {
  if (newFactor == oldFactor) return;
  // Moves x by the factor change times HalfShift of the base judge width, then clamps with mode 2.
  // That clamp holds the object inside the outer bounds and refreshes right and the cells.
  x -= static_cast<double>(WrapSub(newFactor, oldFactor)) * HalfShift(baseJudgeWidth);
  KeepInAreaXByMode(2);
}

// Mode 0 clamps x to [minimum, maximum) and mode 1 to [base, limit); mode 1 returns 1 when x lies
// inside that range but outside minimum..maximum. Mode 2 clamps to [0, objectBound) and returns 3
// when it clamps, else 2 outside base..limit, else 1 outside minimum..maximum. Example: w 32,
// objectBound 1000, x 980 gives right 1011, so x becomes 968 and the code is 3. Other modes clamp
// nothing but still refresh the edges and cells.
int cStageObj::KeepInAreaXByMode(int mode) {
  const cScrollAxis& a = AxisX();
  const int w = judgeWidth;
  int code = 0;
  switch (mode) {
    case 0:
      if (x < a.minimum)
        x = a.minimum;
      else if (x + w - 1 >= a.maximum)
        x = a.maximum - w;
      break;
    case 1:
      if (x < a.base)
        x = a.base;
      else if (x + w - 1 >= a.limit)
        x = a.limit - w;
      else if (x < a.minimum || x + w - 1 >= a.maximum)
        code = 1;
      break;
    case 2:
      if (x < 0) {
        x = 0;
        code = 3;
      } else if (x + w - 1 >= a.objectBound) {
        x = a.objectBound - w;
        code = 3;
      } else if (x < a.base || x + w - 1 >= a.limit) {
        code = 2;
      } else if (x < a.minimum || x + w - 1 >= a.maximum) {
        code = 1;
      }
      break;
    default:
      break;
  }
  // Runs for every mode, even without clamping, because the caller may have moved x before the
  // call.
  right = x + w - 1;
  AfterX();
  cellLeft = CellOf(x);
  cellRight = CellOf(right);
  return code;
}

// Same scheme as X with separate codes for the bottom side: mode 1 returns 1 above minimum and 4
// below maximum. Mode 2 returns 3 or 6 when clamped to the top or bottom outer bound, 2 or 5
// outside base or limit, and 1 or 4 outside minimum or maximum. b is taken before any clamp, and
// bottom is recomputed afterward.
int cStageObj::KeepInAreaYByMode(int mode) {
  const cScrollAxis& a = AxisY();
  const int h = judgeHeight;
  const double b = y + h - 1;
  int code = 0;
  switch (mode) {
    case 0:
      if (y < a.minimum)
        y = a.minimum;
      else if (b >= a.maximum)
        y = a.maximum - h;
      break;
    case 1:
      if (y < a.base)
        y = a.base;
      else if (b >= a.limit)
        y = a.limit - h;
      else if (y < a.minimum)
        code = 1;
      else if (b >= a.maximum)
        code = 4;
      break;
    case 2:
      // A tall object (a boss, a tower) may stand out of the map on purpose.
      if (y < 0) {
        // When h is kTallObject or more, y is left out of range and the code stays 0, so the
        // caller sees no outer-edge hit.
        if (h < kTallObject) {
          y = 0;
          code = 3;
        }
      } else if (b >= a.objectBound) {
        if (h < kTallObject) {
          y = a.objectBound - h;
          code = 6;
        }
      } else if (y < a.base) {
        code = 2;
      } else if (b >= a.limit) {
        code = 5;
      } else if (y < a.minimum) {
        code = 1;
      } else if (b >= a.maximum) {
        code = 4;
      }
      break;
    default:
      break;
  }
  bottom = y + h - 1;
  AfterY();
  cellTop = CellOf(y);
  cellBottom = CellOf(bottom);
  return code;
}

// The capped speed is stored back into vx: with limit 8 and vx 12, vx stays 8 for later steps. The
// clamp code is returned when it is 1 to 3, and 0 otherwise.
int cStageObj::MoveXStep(int mode) {
  const double limit = SpeedLimit();
  if (vx > limit)
    vx = limit;
  else if (vx < -limit)
    vx = -limit;
  x += vx;
  const int code = KeepInAreaXByMode(mode);
  return code >= 1 && code <= 3 ? code : 0;
}

int cStageObj::MoveYStep(int mode) {
  const double limit = SpeedLimit();
  if (vy > limit)
    vy = limit;
  else if (vy < -limit)
    vy = -limit;
  y += vy;
  const int code = KeepInAreaYByMode(mode);
  return code >= 1 && code <= 6 ? code : 0;
}

// Screen-bound objects never take gravity.
void cStageObj::ApplyGravity() {
  if (!screenBound) vy += GravityPerSubStep();
}

void cStageObj::Decelerate(double& speed, int enabled) const {
  if (!enabled) return;
  if (speed > 0) {
    speed -= deceleration;
    if (speed < 0) speed = 0;
  } else if (speed < 0) {
    speed += deceleration;
    if (speed > 0) speed = 0;
  }
}

// The screen position is the map position minus the drawn inset and the scroll position. Walking
// objects truncate the scroll position on its own. Screen-bound objects truncate x and the
// position separately when the axis has no auto speed or sits at its edge. A scroll follower
// truncates their difference instead, and vertical auto-scrolling adds 1. Right and bottom are
// inclusive: left + width - 1.
void cStageObj::UpdateScreenBox() {
  const cScrollAxis& ax = AxisX();
  const cScrollAxis& ay = AxisY();
  if (!screenBound) {
    screenLeft = DoubleToInt((x - drawInsetX) - DoubleToInt(ax.position));
    screenTop = DoubleToInt((y - drawInsetY) - DoubleToInt(ay.position));
  } else {
    if (ax.autoSpeed == 0 || ax.atEdge)
      screenLeft = WrapSub(WrapSub(DoubleToInt(x), DoubleToInt(ax.position)), drawInsetX);
    else if (scrollFollower)
      screenLeft = WrapSub(DoubleToInt(x - ax.position), drawInsetX);
    else
      screenLeft = DoubleToInt((x - drawInsetX) - DoubleToInt(ax.position));
    if (ay.autoSpeed == 0 || ay.atEdge)
      screenTop = WrapSub(WrapSub(DoubleToInt(y), DoubleToInt(ay.position)), drawInsetY);
    else
      screenTop = WrapAdd(WrapSub(DoubleToInt(y - ay.position), drawInsetY), 1);
  }
  screenRight = WrapSub(WrapAdd(screenLeft, drawWidth), 1);
  screenBottom = WrapSub(WrapAdd(screenTop, drawHeight), 1);
}

bool cStageObj::IsOnScreen() const { return IsOnScreenEx(0, 0); }

// Overlap test of the judge box with a 640 by 480 area starting at the scroll position; a nonzero
// ignoreX or ignoreY skips that axis.
bool cStageObj::IsOnScreenEx(int ignoreX, int ignoreY) const {
  const double sx = AxisX().position;
  const double sy = AxisY().position;
  if (!ignoreX && !(right >= sx && sx + 640 > x)) return false;
  if (!ignoreY && !(bottom >= sy && sy + 480 > y)) return false;
  return true;
}

// Nonzero outerBounds tests [0, objectBound) on both axes; zero tests [base, limit).
bool cStageObj::IsInsideStage(int outerBounds) const {
  const cScrollAxis& ax = AxisX();
  const cScrollAxis& ay = AxisY();
  if (outerBounds) return x >= 0 && right < ax.objectBound && y >= 0 && bottom < ay.objectBound;
  return x >= ax.base && right < ax.limit && y >= ay.base && bottom < ay.limit;
}

// An on-screen object is never out of range. Each enabled margin widens the area by margin × 32
// pixels: with left margin 2 and sx 320, the object is out once right ≤ 256. Touching any outer
// bound counts as out even with every margin off.
bool cStageObj::IsOutOfActiveRange(const cScreenMargin& r) const {
  if (onScreen) return false;
  const cScrollAxis& ax = AxisX();
  const cScrollAxis& ay = AxisY();
  const double sx = ax.position;
  const double sy = ay.position;
  if (r.leftOn && DoubleToInt(sx - r.left * 32.0) >= right) return true;
  if (r.rightOn && !(DoubleToInt(sx + r.right * 32.0 + 640) > x)) return true;
  if (r.bottomOn && !(DoubleToInt(r.bottom * 32.0 + sy + 480) > y)) return true;
  if (r.topOn && DoubleToInt(sy - r.top * 32.0) >= bottom) return true;
  if (x <= 0 || right >= ax.objectBound - 1 || y <= 0 || bottom >= ay.objectBound - 1) return true;
  return false;
}

// Checks the four corner cells of the judge box, taken from the last KeepInArea call. Each cell
// index is column + (row << shift): with shift 8, column 5 and row 3 give 773. A missing cellSolid
// callback means no hit.
bool cStageObj::TestBlockCorners() const {
  const CharaWorld& w = World();
  if (!w.cellSolid) return false;
  const cScrollAxis& ax = AxisX();
  const cScrollAxis& ay = AxisY();
  const int columns[2] = {cellLeft, cellRight};
  const int rows[2] = {cellTop, cellBottom};
  for (int column : columns) {
    for (int row : rows) {
      // A cell outside the map is never solid: a tall object may stand above it.
      if (column < 0 || row < 0 || column >= ax.pitch || row >= ay.cellCount || ax.shift < 0 || ax.shift > 20)
        continue;
      if (w.cellSolid(column + (row << ax.shift), group)) return true;
    }
  }
  return false;
}

// Copies the screen box and the drawn insets and sizes, current and base. The judge sizes and the
// x, y, right and bottom edges keep their own values.
void cStageObj::CopyJudgeRect(const cStageObj& o) {
  screenLeft = o.screenLeft;
  screenTop = o.screenTop;
  screenRight = o.screenRight;
  screenBottom = o.screenBottom;
  drawInsetX = o.drawInsetX;
  drawInsetY = o.drawInsetY;
  drawWidth = o.drawWidth;
  drawHeight = o.drawHeight;
  baseDrawInsetX = o.baseDrawInsetX;
  baseDrawInsetY = o.baseDrawInsetY;
  baseDrawWidth = o.baseDrawWidth;
  baseDrawHeight = o.baseDrawHeight;
}
