/*
 * Lays out a volley: each launch pattern fills the shared SHOTLAUNCH record with a base position,
 * step vectors and a velocity. It then hands the record to the subclass's CreateLaunched once per
 * object, changing x, y or the velocity between calls. Positions are in stage pixels, the
 * character's screen box plus the scroll position. SetVelocityOfAngle turns an angle into a
 * velocity, with 0 degrees flying left, 90 up, 180 right and 270 down, as the direction table uses
 * them. The Angled variants run when the record has an angle or the definition aims; they turn the
 * velocity and, with bTurnLaunchPos, move the launch point onto a ring around the character.
 */
#include <cmath>

#include "data/event/shot.h"
#include "data/tables/cmd_tables.h"
#include "chara/shot_launch.h"
#include "chara/shot_numbers.h"

// Indexed by direction code: 8 flies up-left, 9 down-left, 10 up-right and 11 down-right; the
// unresolved codes hold 0.
const double DirectionAngleTable[13] = {0, 0, 0, 180, 0, 0, 90, 270, 45, 315, 135, 225, 0};
// The same angles as integers, for the layouts that add them to integer angles.
const std::int32_t DirectionAngleTableInt[13] = {0, 0, 0, 180, 0, 0, 90, 270, 45, 315, 135, 225, 0};

// The table order gives the pattern numbers 0 to 5.
const LaunchHandler ShotLaunchTable[kLaunchHandlers] = {
    &cLaunchLayout::LaunchStraightA, &cLaunchLayout::LaunchStraightB, &cLaunchLayout::LaunchSpread,
    &cLaunchLayout::LaunchLightning, &cLaunchLayout::LaunchExplosion, &cLaunchLayout::LaunchSurround,
};

bool IsResolvedDirection(int code) { return code == 2 || code == 3 || (code >= 6 && code <= 11); }

int ResolveDirection(int code, int facing, int inputKind) {
  const bool right = facing == 1;
  switch (code) {
    // Example: code 0 with facing right gives 3, a rightward flight; code 1 with facing left also
    // gives 3.
    case 0: return right ? 3 : 2;
    case 1: return right ? 2 : 3;
    case 4: return right ? 7 : 6;
    case 5: return right ? 6 : 7;
    case 12: {
      // An old replay's input kind 9 gives code 0, the front: it launches
      // the way the owner faces, as a written code 0 does.
      const int input = KindToCode(inputKind, 0, facing);
      return input == 0 ? (right ? 3 : 2) : input;
    }
    default: return code;
  }
}

cLaunchLayout::cLaunchLayout(SHOTLAUNCH& record, const cEdShot& definition, const LaunchBox& self,
                             double scrollX, double scrollY, bool lightningSpacingOff)
    : rec_(record),
      def_(definition),
      self_(self),
      scrollX_(scrollX),
      scrollY_(scrollY),
      lightningSpacingOff_(lightningSpacingOff) {}

void cLaunchLayout::SetVelocityOfAngle(double degrees) {
  const double a = degrees * kDegToRad;
  // Example: 90 degrees gives vx = -cos 90° × speed, about 0, and vy = -speed, straight up.
  rec_.vx = -std::cos(a) * rec_.speed;
  rec_.vy = -std::sin(a) * rec_.speed;
}

double cLaunchLayout::DirectionAngle() const {
  // An unresolved code falls back to 0 degrees, a leftward flight.
  return IsResolvedDirection(rec_.direction) ? DirectionAngleTable[rec_.direction] : 0.0;
}

void cLaunchLayout::AddOffsets() {
  // The offsets move only the base point, after a routine has chosen it.
  rec_.baseX = WrapAdd(rec_.baseX, rec_.offsetX);
  rec_.baseY = WrapAdd(rec_.baseY, rec_.offsetY);
}

namespace {

// The numbers every layout starts from (the notation of the row tables).
struct Frame {
  int w, h, n, gap, halfGap;
  int X0, Y0, Lx, Rx, Ty, By;
  int sxi, syi;  // scroll positions truncated
};

Frame MakeFrame(const SHOTLAUNCH& r, const cEdShot& d, const LaunchBox& b, double sx, double sy) {
  Frame f{};
  f.w = r.width;
  f.h = r.height;
  f.n = d.nShotCount;
  // gap is nFormation[0] × 16 pixels between objects.
  f.gap = d.nFormation[0] * 16;
  f.halfGap = d.nFormation[0] * 8;
  f.sxi = DoubleToInt(sx);
  f.syi = DoubleToInt(sy);
  f.X0 = f.sxi + b.left + b.width / 2;
  f.Y0 = f.syi + b.top + b.height / 2;
  // Lx, Rx, Ty and By reach from the centre (X0, Y0) past the box's sides by half an object.
  // Example: left 100, right 131, width 32 and object width 16 give Lx 23 and Rx 24.
  f.Lx = b.width / 2 + f.w / 2 - 1;
  f.Rx = b.right + f.w / 2 - b.width / 2 - b.left + 1;
  f.Ty = b.height / 2 + f.h / 2;
  f.By = b.bottom + f.h / 2 - b.top - b.height / 2 + 1;
  return f;
}

// K multiplies speeds and distances on the diagonal codes 8 to 11.
constexpr double K = kDiagonal;

}  // namespace

// A row across the direction of travel, centred on the character's side.
void cLaunchLayout::StraightARow() {
  const Frame f = MakeFrame(rec_, def_, self_, scrollX_, scrollY_);
  const LaunchBox& b = self_;
  const double s = rec_.speed;
  const double Px = K * (f.n - 1) * (f.halfGap + f.w / 2);
  const double Py = K * (f.n - 1) * (f.halfGap + f.h / 2);
  // Centres the whole row on the character. Example: n 3, h 16, halfGap 8: rowY = centre − 16 − 24
  // = centre − 40, half of the 80-pixel span (3 × 16 + 2 × 16).
  const int rowY = f.syi + b.height / 2 + b.top - (f.n - 1) * f.halfGap - f.n * (f.h / 2);
  const int columnX = f.sxi + b.width / 2 + b.left - (f.n - 1) * f.halfGap - f.n * (f.w / 2);
  // Diagonal starts sit K times out from the centre toward a corner, then move back half the row's
  // diagonal length (Px, Py) so the row stays centred.
  const int leftX = DoubleToInt(DoubleToInt(f.X0 - K * f.Lx - f.w / 2) - Px);
  const int rightX = DoubleToInt(DoubleToInt(f.X0 + K * f.Rx - f.w / 2) - Px);
  const int diagStepX = DoubleToInt(K * (f.w + f.gap));
  const int diagStepY = DoubleToInt(K * (f.h + f.gap));
  switch (rec_.direction) {
    case 2:
      // Code 2 puts the object's right edge on the box's left edge; code 3 starts one pixel past
      // the box's right edge.
      rec_.baseX = DoubleToInt(b.left + scrollX_ + 1 - f.w);
      rec_.baseY = rowY;
      rec_.stepX = 0, rec_.stepY = f.gap + f.h;
      rec_.vx = -s, rec_.vy = 0;
      break;
    case 3:
      rec_.baseX = DoubleToInt(scrollX_ + b.right + 1);
      rec_.baseY = rowY;
      rec_.stepX = 0, rec_.stepY = f.gap + f.h;
      rec_.vx = s, rec_.vy = 0;
      break;
    case 6:
      rec_.baseX = columnX;
      rec_.baseY = f.syi + b.top - f.h;
      rec_.stepX = f.gap + f.w, rec_.stepY = 0;
      rec_.vx = 0, rec_.vy = -s;
      break;
    case 7:
      rec_.baseX = columnX;
      rec_.baseY = f.syi + b.bottom + 1;
      rec_.stepX = f.gap + f.w, rec_.stepY = 0;
      rec_.vx = 0, rec_.vy = s;
      break;
    case 8:
      rec_.baseX = leftX;
      rec_.baseY = DoubleToInt(DoubleToInt(f.Y0 - K * f.Ty - f.h / 2) + Py);
      // Diagonal rows run across the travel: code 8 flies up-left while its row steps right and
      // up.
      rec_.stepX = diagStepX, rec_.stepY = -diagStepY;
      rec_.vx = -K * s, rec_.vy = -K * s;
      break;
    case 9:
      rec_.baseX = leftX;
      rec_.baseY = DoubleToInt(DoubleToInt(f.Y0 + K * f.By - f.h / 2) - Py);
      rec_.stepX = diagStepX, rec_.stepY = diagStepY;
      rec_.vx = -K * s, rec_.vy = K * s;
      break;
    case 10:
      rec_.baseX = rightX;
      rec_.baseY = DoubleToInt(DoubleToInt(f.Y0 - K * f.Ty - f.h / 2) - Py);
      rec_.stepX = diagStepX, rec_.stepY = diagStepY;
      rec_.vx = K * s, rec_.vy = -K * s;
      break;
    case 11:
      rec_.baseX = rightX;
      rec_.baseY = DoubleToInt(DoubleToInt(f.Y0 + K * f.By - f.h / 2) + Py);
      rec_.stepX = diagStepX, rec_.stepY = -diagStepY;
      rec_.vx = K * s, rec_.vy = K * s;
      break;
    // An unresolved code leaves base, steps and velocity as they were.
    default:
      break;
  }
  AddOffsets();
}

void cLaunchLayout::RingPosition(int angle) {
  const Frame f = MakeFrame(rec_, def_, self_, scrollX_, scrollY_);
  const LaunchBox& b = self_;
  // For angle 0, a is 225 degrees, where sine and cosine are both negative: the x offset is
  // negative and the y offset is 0 when r equals t, so the point sits left of the centre. Angle 90
  // gives a point above it.
  const double r = f.By * K;
  const double t = K * f.Rx;
  const double a = (angle + 225.0) * kDegToRad;
  rec_.baseX = DoubleToInt(b.left + b.width / 2 + scrollX_ + r * std::sin(a) + t * std::cos(a) - f.w / 2);
  rec_.baseY = DoubleToInt(b.top + b.height / 2 + scrollY_ + t * std::sin(a) - r * std::cos(a) - f.h / 2);
}

void cLaunchLayout::StraightARowAngled() {
  const Frame f = MakeFrame(rec_, def_, self_, scrollX_, scrollY_);
  const LaunchBox& b = self_;
  // Without bTurnLaunchPos the row keeps its unturned place and only the velocity turns, aimed
  // from the first object's centre.
  if (!def_.bTurnLaunchPos) {
    StraightARow();
    const double a = (def_.bAim ? AimAngle(rec_.baseX + f.w / 2, rec_.baseY + f.h / 2) : DirectionAngle()) +
                     rec_.angle;
    SetVelocityOfAngle(a);
    return;
  }
  // The ring angle is aimed from the character's centre with the offsets; when aiming, it is taken
  // again from the ring point.
  int c = (def_.bAim ? AimAngle(f.sxi + b.width / 2 + rec_.offsetX + b.left,
                                f.syi + b.height / 2 + rec_.offsetY + b.top)
                     : DirectionAngleTableInt[rec_.direction]) +
          rec_.angle;
  RingPosition(c);
  if (def_.bAim)
    c = AimAngle(rec_.baseX + f.w / 2 + rec_.offsetX, rec_.baseY + f.h / 2 + rec_.offsetY) + rec_.angle;
  const double sn = std::sin(c * kDegToRad);
  const double cs = std::cos(c * kDegToRad);
  const int m = f.n - 1;
  const int A = (f.w / 2 + f.halfGap) * m;
  const int B = (f.h / 2 + f.halfGap) * m;
  // The row lies across the travel (−cos, −sin). Each branch picks the step's way along that line
  // and starts the base half the row's length back, centring the row on the ring point.
  if ((sn >= 0 && cs >= 0) || (sn < 0 && cs < 0)) {
    rec_.baseX = DoubleToInt(rec_.baseX - sn * A);
    rec_.stepX = DoubleToInt(sn * (f.w + f.gap));
    rec_.baseY = DoubleToInt(cs * B + rec_.baseY);
    rec_.stepY = DoubleToInt(cs * -(f.h + f.gap));
  } else {
    rec_.baseX = DoubleToInt(sn * A + rec_.baseX);
    rec_.stepX = DoubleToInt(sn * -(f.w + f.gap));
    rec_.baseY = DoubleToInt(rec_.baseY - cs * B);
    rec_.stepY = DoubleToInt(cs * (f.h + f.gap));
  }
  AddOffsets();
  // The same velocity SetVelocityOfAngle would give for c.
  rec_.vx = -cs * rec_.speed;
  rec_.vy = -sn * rec_.speed;
}

void cLaunchLayout::CreateStepped() {
  rec_.x = rec_.baseX;
  rec_.y = rec_.baseY;
  // A count of 0 or less creates nothing.
  for (int i = 0; i < def_.nShotCount; ++i) {
    CreateLaunched(rec_);
    rec_.x = WrapAdd(rec_.x, rec_.stepX);
    rec_.y = WrapAdd(rec_.y, rec_.stepY);
  }
}

void cLaunchLayout::LaunchStraightA() {
  // The plain row keeps the exact table velocities when there is no angle and no aim.
  if (rec_.angle != 0 || def_.bAim)
    StraightARowAngled();
  else
    StraightARow();
  CreateStepped();
}

// A column stacked upward from the character's feet on its front or back.
void cLaunchLayout::StraightBColumn() {
  const Frame f = MakeFrame(rec_, def_, self_, scrollX_, scrollY_);
  const LaunchBox& b = self_;
  const double s = rec_.speed;
  const int leftSide = DoubleToInt(b.left + scrollX_ + 1 - f.w);
  const int rightSide = DoubleToInt(scrollX_ + b.right + 1);
  // The first object's bottom sits on the box's bottom, and each step climbs by one object plus
  // the gap.
  rec_.baseY = f.syi + b.bottom - f.h + 1;
  rec_.stepX = 0;
  rec_.stepY = -(f.gap + f.h);
  switch (rec_.direction) {
    case 2: case 8: case 9: rec_.baseX = leftSide; break;
    case 3: case 10: case 11: rec_.baseX = rightSide; break;
    // Up and down launches take the side the character faces.
    default: rec_.baseX = b.facing == 1 ? rightSide : leftSide; break;
  }
  switch (rec_.direction) {
    case 2: rec_.vx = -s, rec_.vy = 0; break;
    case 3: rec_.vx = s, rec_.vy = 0; break;
    case 6: rec_.vx = 0, rec_.vy = -s; break;
    case 7: rec_.vx = 0, rec_.vy = s; break;
    case 8: rec_.vx = -K * s, rec_.vy = -K * s; break;
    case 9: rec_.vx = -K * s, rec_.vy = K * s; break;
    case 10: rec_.vx = K * s, rec_.vy = -K * s; break;
    case 11: rec_.vx = K * s, rec_.vy = K * s; break;
    default: break;
  }
  AddOffsets();
}

void cLaunchLayout::StraightBAngled() {
  StraightBColumn();
  const double a =
      (def_.bAim ? AimAngle(rec_.baseX + rec_.width / 2, rec_.baseY + rec_.height / 2) : DirectionAngle()) +
      rec_.angle;
  SetVelocityOfAngle(a);
}

void cLaunchLayout::LaunchStraightB() {
  if (rec_.angle != 0 || def_.bAim)
    StraightBAngled();
  else
    StraightBColumn();
  CreateStepped();
}

void cLaunchLayout::SpreadPoint() {
  const Frame f = MakeFrame(rec_, def_, self_, scrollX_, scrollY_);
  const LaunchBox& b = self_;
  // Every object of a spread starts from one point: a side's middle, or for diagonals a point K
  // times out toward a corner.
  const int besideY = f.syi + b.height / 2 + b.top - f.h / 2;
  const int middleX = f.sxi + b.width / 2 + b.left - f.w / 2;
  const int leftX = DoubleToInt(f.X0 - K * f.Lx - f.w / 2);
  const int rightX = DoubleToInt(f.X0 + K * f.Rx - f.w / 2);
  const int upperY = DoubleToInt(f.Y0 - K * f.Ty - f.h / 2);
  const int lowerY = DoubleToInt(f.Y0 + K * f.By - f.h / 2);
  switch (rec_.direction) {
    case 2: rec_.baseX = f.sxi + b.left - f.w + 1, rec_.baseY = besideY; break;
    case 3: rec_.baseX = f.sxi + b.right + 1, rec_.baseY = besideY; break;
    case 6: rec_.baseX = middleX, rec_.baseY = f.syi + b.top - f.h; break;
    case 7: rec_.baseX = middleX, rec_.baseY = f.syi + b.bottom + 1; break;
    case 8: rec_.baseX = leftX, rec_.baseY = upperY; break;
    case 9: rec_.baseX = leftX, rec_.baseY = lowerY; break;
    case 10: rec_.baseX = rightX, rec_.baseY = upperY; break;
    case 11: rec_.baseX = rightX, rec_.baseY = lowerY; break;
    default: break;
  }
  AddOffsets();
}

void cLaunchLayout::SpreadPointAngled() {
  if (!def_.bTurnLaunchPos) {
    SpreadPoint();
    return;
  }
  const LaunchBox& b = self_;
  // The offsets shift only the aiming point here; RingPosition starts from the plain centre, and
  // AddOffsets moves the result afterwards.
  const int a = (def_.bAim ? AimAngle(DoubleToInt(scrollX_) + b.width / 2 + rec_.offsetX + b.left,
                                      DoubleToInt(scrollY_) + b.height / 2 + rec_.offsetY + b.top)
                           : DirectionAngleTableInt[rec_.direction]) +
                rec_.angle;
  RingPosition(a);
  AddOffsets();
}

void cLaunchLayout::LaunchSpread() {
  if (rec_.angle != 0 || def_.bAim)
    SpreadPointAngled();
  else
    SpreadPoint();
  const double c =
      def_.bAim ? AimAngle(rec_.baseX + rec_.width / 2, rec_.baseY + rec_.height / 2) : DirectionAngle();
  rec_.x = rec_.baseX;
  rec_.y = rec_.baseY;
  const int n = def_.nShotCount;
  const double step = def_.nFormation[0];
  // The fan is centred on c plus the record angle, nFormation[0] degrees apart. Example: 3 objects
  // 10 apart give −10, 0, +10; 4 give −15, −5, +5, +15.
  double angle = n % 2 != 0 ? c + rec_.angle - step * (n / 2) : c + rec_.angle - step * (n / 2 - 0.5);
  for (int i = 0; i < n; ++i) {
    SetVelocityOfAngle(angle);
    CreateLaunched(rec_);
    angle += step;
  }
}

// Lines entering from the screen edge the direction comes from, through the
// reference's centre.
void cLaunchLayout::LightningStart(const LaunchBox& ref, int lines) {
  const int w = rec_.width, h = rec_.height;
  const double s = rec_.speed;
  // gap spaces the objects along a line; c spaces the parallel lines.
  const int gap = lightningSpacingOff_ ? 0 : def_.nFormation[0] * 16;
  const int c = def_.nFormation[2] * 16;
  // f moves the first line back so the lines are centred on the reference. Example: c 32 with 3
  // lines gives f 32 and lines at −32, 0, +32; with 2 lines f is 16 and the lines sit at −16 and
  // +16.
  const int f = ((lines - 1) >> 1) * c + (lines % 2 == 0 ? def_.nFormation[2] * 8 : 0);
  const int sxi = DoubleToInt(scrollX_), syi = DoubleToInt(scrollY_);
  const int cxr = ref.left + ref.width / 2;
  const int cyr = ref.top + ref.height / 2;
  const int dStepX = DoubleToInt((w + gap) * K);
  const int dStepY = DoubleToInt((h + gap) * K);
  rec_.lineStepX = rec_.lineStepY = 0;
  switch (rec_.direction) {
    case 2:
    case 3:
      // A leftward line starts at scrollX + 640 − w and a rightward one at scrollX, then steps the
      // way it flies.
      rec_.baseX = rec_.direction == 2 ? DoubleToInt(scrollX_ + 640 - w) : sxi;
      rec_.baseY = syi + ref.height / 2 + ref.top - h / 2;
      rec_.stepX = rec_.direction == 2 ? -(w + gap) : w + gap;
      rec_.stepY = 0;
      rec_.vx = rec_.direction == 2 ? -s : s, rec_.vy = 0;
      if (lines >= 2) rec_.lineStepY = c, rec_.baseY -= f;
      break;
    case 6:
    case 7:
      rec_.baseX = sxi + ref.width / 2 + ref.left - w / 2;
      rec_.baseY = rec_.direction == 6 ? DoubleToInt(scrollY_ + 480 - h) : syi;
      rec_.stepX = 0;
      rec_.stepY = rec_.direction == 6 ? -(h + gap) : h + gap;
      rec_.vx = 0, rec_.vy = rec_.direction == 6 ? -s : s;
      if (lines >= 2) rec_.lineStepX = c, rec_.baseX -= f;
      break;
    case 8: {
      // The start is where the diagonal through the reference's centre meets the nearer edge.
      // Example, code 8: centre (600, 100) gives H 40 and I 380, so it starts at the right edge,
      // 40 pixels below the centre.
      const int H = 640 - cxr, I = 480 - cyr;
      if (H < I) {
        rec_.baseX = DoubleToInt(scrollX_ + 640 - w);
        rec_.baseY = DoubleToInt(scrollY_ + cyr + H - h);
      } else {
        rec_.baseX = DoubleToInt(scrollX_ + cxr + I - w);
        rec_.baseY = DoubleToInt(scrollY_ + 480 - h);
      }
      rec_.stepX = -dStepX, rec_.stepY = -dStepY;
      rec_.vx = -K * s, rec_.vy = -K * s;
      break;
    }
    case 9: {
      const int G = 640 - cxr, H = cyr;
      if (G < H) {
        rec_.baseX = DoubleToInt(scrollX_ + 640 - w);
        rec_.baseY = DoubleToInt(scrollY_ + cyr - G);
      } else {
        rec_.baseX = DoubleToInt(scrollX_ + cxr + H - w);
        rec_.baseY = syi;
      }
      rec_.stepX = -dStepX, rec_.stepY = dStepY;
      rec_.vx = -K * s, rec_.vy = K * s;
      break;
    }
    case 10: {
      const int F = cxr, E = 480 - cyr;
      if (F < E) {
        rec_.baseX = sxi;
        rec_.baseY = DoubleToInt(scrollY_ + cyr + F - h);
      } else {
        rec_.baseX = DoubleToInt(scrollX_ + F - E);
        rec_.baseY = DoubleToInt(scrollY_ + 480 - h);
      }
      rec_.stepX = dStepX, rec_.stepY = -dStepY;
      rec_.vx = K * s, rec_.vy = -K * s;
      break;
    }
    case 11: {
      const int F = cxr, E = cyr;
      if (F < E) {
        rec_.baseX = sxi;
        rec_.baseY = DoubleToInt(scrollY_ + cyr - F);
      } else {
        rec_.baseX = DoubleToInt(scrollX_ + F - E);
        rec_.baseY = syi;
      }
      rec_.stepX = dStepX, rec_.stepY = dStepY;
      rec_.vx = K * s, rec_.vy = K * s;
      break;
    }
    default:
      break;
  }
  // Diagonal lines are spaced across the travel by K × c, and the base moves back by K × f on both
  // axes to centre them.
  if (lines >= 2 && rec_.direction >= 8 && rec_.direction <= 11) {
    const int lineStep = DoubleToInt(c * K);
    const int shift = DoubleToInt(K * f);
    rec_.lineStepX = lineStep;
    rec_.baseX -= shift;
    if (rec_.direction == 8 || rec_.direction == 11) {
      rec_.lineStepY = -lineStep;
      rec_.baseY += shift;
    } else {
      rec_.lineStepY = lineStep;
      rec_.baseY -= shift;
    }
  }
  AddOffsets();
}

void cLaunchLayout::LightningStartAngled(const LaunchBox& ref, int lines) {
  LightningStart(ref, lines);
  // Only the velocity turns; the lines keep the positions of the table direction.
  SetVelocityOfAngle(rec_.angle + DirectionAngleTableInt[rec_.direction]);
}

void cLaunchLayout::LaunchLightning() {
  LaunchBox ref;
  if (!FindReference(ref)) return;
  int lines = def_.nFormation[1];
  // A damaged or negative count is clamped into 0 to 50; 0 lines launch nothing.
  if (lines > kMaxLightningLines) lines = kMaxLightningLines;
  if (lines < 0) lines = 0;
  if (rec_.angle != 0)
    LightningStartAngled(ref, lines);
  else
    LightningStart(ref, lines);
  rec_.x = rec_.baseX;
  rec_.y = rec_.baseY;
  for (int i = 0; i < def_.nShotCount; ++i) {
    // Each object along the travel gets its own copy, so the line steps add up in the copy and
    // never move rec_: nShotCount × lines objects in all.
    SHOTLAUNCH line = rec_;
    for (int k = 0; k < lines; ++k) {
      CreateLaunched(line);
      line.x = WrapAdd(line.x, line.lineStepX);
      line.y = WrapAdd(line.y, line.lineStepY);
    }
    rec_.x = WrapAdd(rec_.x, rec_.stepX);
    rec_.y = WrapAdd(rec_.y, rec_.stepY);
  }
}

void cLaunchLayout::CentrePoint() {
  const LaunchBox& b = self_;
  rec_.baseX = WrapAdd(DoubleToInt(b.left + b.width / 2 + scrollX_ - rec_.width / 2), rec_.offsetX);
  rec_.baseY = WrapAdd(DoubleToInt(b.top + b.height / 2 + scrollY_ - rec_.height / 2), rec_.offsetY);
}

void cLaunchLayout::LaunchExplosion() {
  CentrePoint();
  rec_.x = rec_.baseX;
  rec_.y = rec_.baseY;
  const int n = def_.nShotCount;
  // Example: 4 objects from angle 0 fly at 0, 90, 180 and 270 degrees: left, up, right, down. With
  // 0 objects the loop, and its division, never runs.
  double e = DirectionAngle() + rec_.angle;
  for (int i = 0; i < n; ++i) {
    SetVelocityOfAngle(e);
    CreateLaunched(rec_);
    e += 360.0 / n;
  }
}

// A ring around the reference, every object flying toward its centre.
void cLaunchLayout::LaunchSurround() {
  LaunchBox ref;
  if (!FindReference(ref)) return;
  // The ring's radius is nFormation[0] × 16 pixels.
  const double r = def_.nFormation[0] * 16;
  rec_.baseX = DoubleToInt(ref.left + ref.width / 2 + scrollX_ - rec_.width / 2 + rec_.offsetX);
  rec_.baseY = DoubleToInt(ref.top + ref.height / 2 + scrollY_ - rec_.height / 2 + rec_.offsetY);
  const int n = def_.nShotCount;
  double u = DirectionAngle() + rec_.angle;
  for (int i = 0; i < n; ++i) {
    const double a = u * kDegToRad;
    // Each object sits at (r cos, r sin) from the centre and flies along (−cos, −sin), straight at
    // it. Example: angle 90 puts it r below the centre, flying up.
    rec_.x = WrapAdd(DoubleToInt(r * std::cos(a) + 0.5), rec_.baseX);
    rec_.y = WrapAdd(DoubleToInt(r * std::sin(a) + 0.5), rec_.baseY);
    rec_.vx = -std::cos(a) * rec_.speed;
    rec_.vy = -std::sin(a) * rec_.speed;
    CreateLaunched(rec_);
    u += 360.0 / n;
  }
}
