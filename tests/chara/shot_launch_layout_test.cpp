// Launch layouts on their own: a fake launcher records every object a
// pattern creates, so the positions and velocities are checked as numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/event/shot.h"
#include "chara/shot_launch.h"

namespace {

// One launched object as the fake saw it: the record's position and velocity at each
// CreateLaunched call. Later changes to the shared record leave earlier entries alone.
struct Created {
  int x, y;
  double vx, vy;
};

// Replaces the three hooks that reach outside the layout, so each Launch method runs against a
// fixed aim angle and reference box. Its output lands in created in launch order.
class FakeLayout : public cLaunchLayout {
 public:
  FakeLayout(SHOTLAUNCH& r, const cEdShot& d, const LaunchBox& self, double sx, double sy, bool rule = false)
      : cLaunchLayout(r, d, self, sx, sy, rule) {}

  std::vector<Created> created;
  // Every point AimAngle was asked from, in call order. The aim test reads the first entry to
  // check where the angle is taken from.
  std::vector<std::pair<int, int>> aimedFrom;
  int aimResult = 0;
  // When false, FindReference reports no reference; the lightning and surround test then expects
  // no object at all.
  bool hasReference = true;
  LaunchBox reference;

 protected:
  int AimAngle(int x, int y) override {
    aimedFrom.emplace_back(x, y);
    return aimResult;
  }
  void CreateLaunched(SHOTLAUNCH& r) override { created.push_back({r.x, r.y, r.vx, r.vy}); }
  bool FindReference(LaunchBox& box) override {
    box = reference;
    return hasReference;
  }
};

// The character of the worked examples: screen box 100,200 - 131,231.
LaunchBox Box(int facing = 1) {
  // Left 100, top 200 and a 32-pixel square, so the centre used in the expected values is 100 +
  // 16, 200 + 16.
  LaunchBox b;
  b.left = 100, b.top = 200, b.right = 131, b.bottom = 231;
  b.width = 32, b.height = 32;
  b.facing = facing;
  return b;
}

SHOTLAUNCH Record(int direction, double speed = 4.0, int angle = 0) {
  // Value-initialised, so offsets, bases and steps start at zero. Every object is 16 by 16, which
  // is where the recurring - 8 (half an object) and - 16 come from.
  SHOTLAUNCH r{};
  r.direction = direction;
  r.speed = speed;
  r.angle = angle;
  r.width = r.height = 16;
  return r;
}

double AngleOf(const Created& c) {
  // Degrees of the reversed velocity, atan2(-vy, -vx) times 180/pi. An object moving right (vx 4,
  // vy 0) reads 180, and one with positive vy and no vx reads 270.
  double a = std::atan2(-c.vy, -c.vx) * 57.29577951308232;
  // Folds atan2's negative half into 0..360, so the expected tables need no negative angles.
  if (a < 0) a += 360;
  return a;
}

}  // namespace

TEST(LaunchLayout, StraightARowToTheRightCentresTheRowOnTheSide) {
  cEdShot d;
  d.nShotCount = 3;
  d.nFormation[0] = 1;
  SHOTLAUNCH r = Record(3);
  FakeLayout layout(r, d, Box(), 320, 320);
  layout.LaunchStraightA();
  ASSERT_EQ(layout.created.size(), 3u);
  // Direction 3 with facing 1 starts at the right edge: 131 + 1 + sx 320 = 452. The three objects
  // form a column centred on the box, with the middle one at 216 - 8 + 320 = 528, so the first is
  // at 496 and they step 32 down.
  EXPECT_EQ(r.baseX, 452);
  EXPECT_EQ(r.baseY, 496);
  EXPECT_EQ(r.stepX, 0);
  EXPECT_EQ(r.stepY, 32);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(layout.created[i].x, 452);
    EXPECT_EQ(layout.created[i].y, 496 + 32 * i);
    EXPECT_DOUBLE_EQ(layout.created[i].vx, 4.0);
    EXPECT_DOUBLE_EQ(layout.created[i].vy, 0.0);
  }
}

TEST(LaunchLayout, StraightARowAddsTheOffsets) {
  cEdShot d;
  d.nShotCount = 1;
  SHOTLAUNCH r = Record(2);
  r.offsetX = -5;
  r.offsetY = 7;
  FakeLayout layout(r, d, Box(), 0, 0);
  layout.LaunchStraightA();
  ASSERT_EQ(layout.created.size(), 1u);
  // Direction 2 puts the object on the left side: left edge 100, plus one, less the object width
  // 16, plus offsetX -5. Its y is the box centre less half an object, plus offsetY 7.
  EXPECT_EQ(layout.created[0].x, 100 + 1 - 16 - 5);
  EXPECT_EQ(layout.created[0].y, 16 + 200 - 8 + 7);
}

TEST(LaunchLayout, SpreadFansEvenAndOddCountsAroundTheDirection) {
  struct Case {
    int count;
    int step;
    std::vector<double> angles;
  } cases[] = {
      {4, 30, {135, 165, 195, 225}},
      {3, 20, {160, 180, 200}},
      {1, 45, {180}},
  };
  // Even counts straddle the direction by half a step each side (4 at 30 gives 180 ± 15 and ± 45).
  // Odd counts put one object on it (3 at 20 gives 160, 180, 200). All objects share one x.
  for (const Case& c : cases) {
    cEdShot d;
    d.nShotCount = static_cast<std::int8_t>(c.count);
    d.nFormation[0] = static_cast<std::int16_t>(c.step);
    SHOTLAUNCH r = Record(3);
    FakeLayout layout(r, d, Box(), 0, 0);
    layout.LaunchSpread();
    ASSERT_EQ(layout.created.size(), c.angles.size());
    for (size_t i = 0; i < c.angles.size(); ++i) {
      EXPECT_NEAR(AngleOf(layout.created[i]), c.angles[i], 1e-9) << c.count << " objects, object " << i;
      EXPECT_EQ(layout.created[i].x, layout.created[0].x);
    }
  }
}

TEST(LaunchLayout, ExplosionSpacesEightObjectsEvenlyFromTheCentre) {
  cEdShot d;
  d.nShotCount = 8;
  SHOTLAUNCH r = Record(3);
  FakeLayout layout(r, d, Box(), 10, 20);
  layout.LaunchExplosion();
  ASSERT_EQ(layout.created.size(), 8u);
  // From 180 (moving right) the eight angles rise by 360 / 8 = 45. Each object starts at the box
  // centre plus sx 10 and sy 20, less half an object.
  const double expected[] = {180, 225, 270, 315, 0, 45, 90, 135};
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(std::fmod(AngleOf(layout.created[i]) + 360, 360), expected[i], 1e-9) << i;
    EXPECT_EQ(layout.created[i].x, 100 + 16 + 10 - 8);
    EXPECT_EQ(layout.created[i].y, 200 + 16 + 20 - 8);
  }
}

TEST(LaunchLayout, SurroundStartsOnTheFarSideOfTheReferenceAndFliesInward) {
  cEdShot d;
  d.nShotCount = 4;
  d.nFormation[0] = 6;
  SHOTLAUNCH r = Record(2);
  FakeLayout layout(r, d, Box(), 0, 0);
  layout.reference = Box();
  layout.LaunchSurround();
  ASSERT_EQ(layout.created.size(), 4u);
  // The reference is the same box, so cx, cy is its centre less half an object. With nFormation[0]
  // at 6 the expected start points lie 96 pixels out on each side.
  const int cx = 100 + 16 - 8, cy = 200 + 16 - 8;
  EXPECT_EQ(layout.created[0].x, cx + 96);
  EXPECT_EQ(layout.created[0].y, cy);
  // Object 0 starts right of the centre and moves left, and object 1 starts below and moves up, so
  // each flies toward the reference.
  EXPECT_LT(layout.created[0].vx, 0);
  EXPECT_EQ(layout.created[1].x, cx);
  EXPECT_EQ(layout.created[1].y, cy + 96);
  EXPECT_LT(layout.created[1].vy, 0);
  // r cos u + 0.5 is truncated toward zero: -95.5 gives -95 on the near sides.
  EXPECT_EQ(layout.created[2].x, cx - 95);
  EXPECT_EQ(layout.created[3].y, cy - 95);
}

TEST(LaunchLayout, LightningAndSurroundWithoutReferenceLaunchNothing) {
  cEdShot d;
  d.nShotCount = 3;
  // nFormation[1] is the line count in the lightning tests; with two lines, only the missing
  // reference can explain an empty result.
  d.nFormation[1] = 2;
  SHOTLAUNCH r = Record(2);
  FakeLayout layout(r, d, Box(), 0, 0);
  layout.hasReference = false;
  layout.LaunchLightning();
  layout.LaunchSurround();
  EXPECT_TRUE(layout.created.empty());
}

TEST(LaunchLayout, LightningTwoLinesStraddleTheReferenceCentre) {
  for (bool spacingOff : {false, true}) {
    cEdShot d;
    d.nShotCount = 2;
    d.nFormation[0] = 1;  // interval 16 pixels unless the spacing switch drops it
    d.nFormation[1] = 2;
    d.nFormation[2] = 2;  // 32 pixels between the lines
    SHOTLAUNCH r = Record(2);
    FakeLayout layout(r, d, Box(), 0, 0, spacingOff);
    layout.reference = Box();
    layout.LaunchLightning();
    ASSERT_EQ(layout.created.size(), 4u);
    // The two lines sit 16 above and 16 below the reference centre, half the 32-pixel gap given in
    // nFormation[2]. Both start at x 640 less one object width.
    const int centreY = 200 + 16 - 8;
    // Position by position: both lines of the first position, then the next.
    EXPECT_EQ(layout.created[0].x, 640 - 16);
    EXPECT_EQ(layout.created[0].y, centreY - 16);
    EXPECT_EQ(layout.created[1].x, 640 - 16);
    EXPECT_EQ(layout.created[1].y, centreY + 16);
    // The step between positions is 32 without the rule flag and 16 with it.
    const int step = spacingOff ? 16 : 32;
    EXPECT_EQ(layout.created[2].x, 640 - 16 - step);
    EXPECT_EQ(layout.created[3].y, centreY + 16);
    EXPECT_LT(layout.created[0].vx, 0);
  }
}

TEST(LaunchLayout, LightningLinesAreCappedAtTheParameterLimit) {
  struct Case {
    int lines;
    size_t objects;
  } cases[] = {{30000, static_cast<size_t>(kMaxLightningLines)}, {0, 0}, {-32768, 0}};
  // A count of 30000 lines is cut to kMaxLightningLines objects (one per line with a shot count of
  // 1). Zero and negative counts launch nothing, even with nFormation[2] at the int16 maximum.
  for (const Case& c : cases) {
    cEdShot d;
    d.nShotCount = 1;
    d.nFormation[1] = static_cast<std::int16_t>(c.lines);
    d.nFormation[2] = 32767;
    SHOTLAUNCH r = Record(7);
    FakeLayout layout(r, d, Box(), 0, 0);
    layout.reference = Box();
    layout.LaunchLightning();
    EXPECT_EQ(layout.created.size(), c.objects) << c.lines;
  }
}

TEST(LaunchLayout, AimWithTheRowTurnedAimsFromTheCharacterCentre) {
  cEdShot d;
  d.nShotCount = 1;
  d.bAim = 1;
  SHOTLAUNCH r = Record(3);
  // With bAim the angle comes from AimAngle, asked from the row's x 452 plus half an object. A
  // result of 90 turns the speed-4 velocity to vx 0, vy -4.
  FakeLayout layout(r, d, Box(), 320, 320);
  layout.aimResult = 90;
  layout.LaunchStraightA();
  ASSERT_EQ(layout.created.size(), 1u);
  ASSERT_EQ(layout.aimedFrom.size(), 1u);
  EXPECT_EQ(layout.aimedFrom[0].first, 452 + 8);
  EXPECT_NEAR(layout.created[0].vx, 0, 1e-12);
  EXPECT_DOUBLE_EQ(layout.created[0].vy, -4.0);
}

TEST(LaunchLayout, DirectionResolution) {
  struct Case {
    int code, facing, expected;
  } cases[] = {
      {0, 1, 3}, {0, 0, 2}, {1, 1, 2}, {1, 0, 3}, {4, 1, 7}, {4, 0, 6},
      {5, 1, 6}, {5, 0, 7}, {2, 1, 2}, {11, 0, 11}, {13, 0, 13}, {-1, 1, -1},
  };
  // Codes 0 and 1 pick 3 or 2 by facing (0 gives 3 for facing 1, code 1 the reverse), and codes 4
  // and 5 do the same with 7 and 6. Every other code here, -1 included, passes through unchanged.
  for (const Case& c : cases) EXPECT_EQ(ResolveDirection(c.code, c.facing, 0), c.expected) << c.code;
  // Of the codes checked, 12 and 13 are not resolved directions and 6 is.
  EXPECT_FALSE(IsResolvedDirection(13));
  EXPECT_FALSE(IsResolvedDirection(12));
  EXPECT_TRUE(IsResolvedDirection(6));
}
