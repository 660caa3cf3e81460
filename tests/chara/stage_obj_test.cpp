// The stage-object base: clamps by mode, scaling, screen boxes, the
// on-screen, inside-stage and active-range tests, and the block corners.
#include <gtest/gtest.h>

#include "chara/stage_obj.h"
#include "chara_fixture.h"
#include "data/stage/stage_parts.h"

namespace {

// Counts the after-x and after-y hooks.
class CountingObj : public cStageObj {
 public:
  // Counted rather than acted on, so each clamp test can check its hook ran exactly once.
  void AfterX() override { ++afterX; }
  void AfterY() override { ++afterY; }
  int afterX = 0;
  int afterY = 0;
};

// A w by h object built through Init. The screen-box test shows these arguments give a draw inset
// of 4 across and 8 down and a 32-pixel drawn box.
CountingObj Box(int w, int h) {
  CountingObj o;
  o.Init(1, 1, 0, 1, 0, nullptr, 0, 4, 8, w, h, 32, 32, 0, 0, 0);
  return o;
}

class StageObjTest : public ::testing::Test {
 protected:
  StageObjTest() {
    // Scroll limits inside the stage: 400..900 across, 400..700 down.
    world.ax.minimum = 400;
    world.ax.maximum = 900;
    world.ay.minimum = 400;
    world.ay.maximum = 700;
  }
  CharaStage world{20, 15};  // x: stage 320..960, bound 1280; y: 320..800, bound 1120
};

// One clamp expectation: the starting coordinate, the coordinate afterwards and the code returned.
struct ClampCase {
  int mode;
  double from;
  double to;
  int code;
};

TEST_F(StageObjTest, HorizontalClampByModeAndPosition) {
  // Mode 0 keeps the box inside the scroll limits 400..900 less width 24, so 880 becomes 876. Mode
  // 1 keeps it inside the stage, 320..960, and returns 1 when only the scroll limit is crossed.
  // Mode 2 keeps it inside 0..1280, returning 2 outside the stage and 3 when it clamps. Modes 5
  // and -1 only report 0.
  const ClampCase cases[] = {
      {0, 350, 400, 0},  {0, 880, 876, 0},  {0, 500, 500, 0},  {1, 300, 320, 0},   {1, 940, 936, 0},
      {1, 350, 350, 1},  {1, 880, 880, 1},  {1, 500, 500, 0},  {2, -3, 0, 3},      {2, 1270, 1256, 3},
      {2, 100, 100, 2},  {2, 950, 950, 2},  {2, 350, 350, 1},  {2, 880, 880, 1},   {2, 500, 500, 0},
      {5, -3, -3, 0},    {-1, 2000, 2000, 0},
  };
  for (const ClampCase& c : cases) {
    CountingObj o = Box(24, 24);
    o.x = c.from;
    EXPECT_EQ(o.KeepInAreaXByMode(c.mode), c.code) << "mode " << c.mode << " x " << c.from;
    EXPECT_EQ(o.x, c.to) << "mode " << c.mode << " x " << c.from;
    // Always afterwards, clamped or not.
    EXPECT_EQ(o.right, c.to + 23);
    EXPECT_EQ(o.afterX, 1);
    // Cells are 32 pixels, so 876 >> 5 gives 27; the right cell uses the right edge, x + 23.
    EXPECT_EQ(o.cellLeft, static_cast<int>(c.to) >> 5);
    EXPECT_EQ(o.cellRight, static_cast<int>(c.to + 23) >> 5);
  }
}

TEST_F(StageObjTest, VerticalClampByModeAndPosition) {
  // The same scheme runs down with 400..700, 320..800 and 0..1120, but the codes name the edge: 1
  // to 3 above, 4 to 6 below. For example, 1110 clamps to 1120 - 24 = 1096 with code 6.
  const ClampCase cases[] = {
      {0, 350, 400, 0},  {0, 690, 676, 0},  {1, 300, 320, 0},  {1, 790, 776, 0}, {1, 350, 350, 1},
      {1, 680, 680, 4},  {1, 500, 500, 0},  {2, -3, 0, 3},     {2, 1110, 1096, 6}, {2, 100, 100, 2},
      {2, 790, 790, 5},  {2, 350, 350, 1},  {2, 680, 680, 4},  {2, 500, 500, 0},  {6, -40, -40, 0},
  };
  for (const ClampCase& c : cases) {
    CountingObj o = Box(24, 24);
    o.y = c.from;
    EXPECT_EQ(o.KeepInAreaYByMode(c.mode), c.code) << "mode " << c.mode << " y " << c.from;
    EXPECT_EQ(o.y, c.to) << "mode " << c.mode << " y " << c.from;
    EXPECT_EQ(o.bottom, c.to + 23);
    EXPECT_EQ(o.afterY, 1);
    EXPECT_EQ(o.cellTop, static_cast<int>(c.to) >> 5);
  }
}

TEST_F(StageObjTest, TallObjectsStandOutOfTheMapVertically) {
  // A 352-pixel-tall object is left where it is in mode 2, at both y -400 and 1000, while a
  // 319-pixel one is still clamped.
  CountingObj o = Box(32, 352);
  o.y = -400;
  EXPECT_EQ(o.KeepInAreaYByMode(2), 0);
  EXPECT_EQ(o.y, -400);
  EXPECT_EQ(o.cellTop, -13);  // arithmetic shift of a negative coordinate
  o.y = 1000;
  EXPECT_EQ(o.KeepInAreaYByMode(2), 0);
  EXPECT_EQ(o.y, 1000);
  // Just below the limit the ordinary clamp still holds.
  CountingObj shorter = Box(32, 319);
  shorter.y = -5;
  EXPECT_EQ(shorter.KeepInAreaYByMode(2), 3);
  EXPECT_EQ(shorter.y, 0);
}

TEST_F(StageObjTest, ScalingRecentresAndIsUndone) {
  CountingObj o = Box(24, 24);
  o.x = 500;
  // Doubling a 24-wide box makes the judged size 48 and moves x back by 12, keeping its centre at
  // 512. The drawn 32 becomes 64, with insets 8 and 16.
  o.SetScale(2, 1);
  EXPECT_EQ(o.x, 488);
  EXPECT_EQ(o.judgeWidth, 48);
  EXPECT_EQ(o.judgeHeight, 48);
  EXPECT_EQ(o.drawWidth, 64);
  EXPECT_EQ(o.drawInsetX, 8);
  EXPECT_EQ(o.drawInsetY, 16);
  // Scaling by 1 over 2 undoes it exactly: x is back at 500, and the sizes at 24 and 32.
  o.SetScale(1, 2);
  EXPECT_EQ(o.x, 500);
  EXPECT_EQ(o.judgeWidth, 24);
  EXPECT_EQ(o.drawWidth, 32);
  const int hooks = o.afterX;
  // Equal factors call no hook, as the unchanged afterX count shows.
  o.SetScale(3, 3);  // equal factors: nothing at all
  EXPECT_EQ(o.afterX, hooks);
  EXPECT_EQ(o.judgeWidth, 24);
}

TEST_F(StageObjTest, ScreenBoxByBindingAndScroll) {
  struct Case {
    int bound, follower;
    double autoSpeed;
    int left, top;
  } cases[] = {
      {0, 0, 0, 396, 200},    // (x - inset) - trunc(scroll)
      {1, 0, 0, 396, 200},    // trunc(x) - trunc(scroll) - inset
      {1, 1, 0.5, 395, 201},  // follower: trunc(x - scroll) - inset; y: + 1
      {1, 0, 0.5, 396, 201},  // others take the unbound formula across
  };
  for (const Case& c : cases) {
    // With x 500.2, scroll 100.7 and inset 4, the unbound form gives 496.2 - 100 = 396, and a
    // follower gives trunc(399.5) - 4 = 395. Across, y 508.9 less inset 8 less 300 gives 200, or
    // 201 in the two bound cases with autoSpeed 0.5.
    world.ax.position = 100.7;
    world.ay.position = 300.6;
    world.ax.autoSpeed = world.ay.autoSpeed = c.autoSpeed;
    CountingObj o = Box(24, 24);
    o.screenBound = c.bound;
    o.scrollFollower = c.follower;
    o.x = 500.2;
    o.y = 508.9;
    o.UpdateScreenBox();
    EXPECT_EQ(o.screenLeft, c.left) << c.bound << c.follower << c.autoSpeed;
    EXPECT_EQ(o.screenTop, c.top) << c.bound << c.follower << c.autoSpeed;
    EXPECT_EQ(o.screenRight, c.left + 31);
    EXPECT_EQ(o.screenBottom, c.top + 31);
  }
}

TEST_F(StageObjTest, OnScreenInsideStageAndActiveRange) {
  // The view starts at 500 across and 400 down. Mode 5 only refreshes the edges here, since it
  // never moves the object.
  world.ax.position = 500;
  world.ay.position = 400;
  CountingObj o = Box(24, 24);
  o.x = 480;
  o.y = 500;
  o.KeepInAreaXByMode(5);
  o.KeepInAreaYByMode(5);
  EXPECT_TRUE(o.IsOnScreen());  // right 503 reaches the view
  o.x = 470;
  o.KeepInAreaXByMode(5);
  // At x 470 the right edge 493 falls short of 500, yet IsOnScreenEx with these arguments still
  // counts the object.
  EXPECT_FALSE(o.IsOnScreen());
  EXPECT_TRUE(o.IsOnScreenEx(1, 0));
  EXPECT_TRUE(o.IsInsideStage(0));
  o.x = 310;
  o.KeepInAreaXByMode(5);
  // x 310 lies left of the stage's 320 edge; with argument 1, IsInsideStage accepts it.
  EXPECT_FALSE(o.IsInsideStage(0));
  EXPECT_TRUE(o.IsInsideStage(1));

  cScreenMargin range;
  // At x 460 the right edge 483 is not below 500 - 64 = 436, so the object is within the active
  // range.
  range.Set(1, 1, 1, 1, 2, 2, 2, 2);
  o.x = 400;  // right 423 < 500 - 64
  o.KeepInAreaXByMode(5);
  EXPECT_TRUE(o.IsOutOfActiveRange(range));
  o.x = 460;
  o.KeepInAreaXByMode(5);
  EXPECT_FALSE(o.IsOutOfActiveRange(range));
  // The map's edge is out of range whatever the margins, but never on screen.
  o.x = 0;
  o.KeepInAreaXByMode(5);
  cScreenMargin none;
  EXPECT_TRUE(o.IsOutOfActiveRange(none));
  // A set onScreen outweighs the map-edge rule.
  o.onScreen = 1;
  EXPECT_FALSE(o.IsOutOfActiveRange(none));
}

TEST_F(StageObjTest, CollideModesAndDeceleration) {
  CountingObj o = Box(24, 24);
  // Modes 3 and 4 both bind the object to the screen with block mode 2, and mode 0 unbinds it with
  // block mode 1.
  o.SetCollideMode(3);
  EXPECT_EQ(o.screenBound, 1);
  EXPECT_EQ(o.blockMode, 2);
  o.SetCollideMode(4);
  EXPECT_EQ(o.screenBound, 1);
  EXPECT_EQ(o.blockMode, 2);
  o.SetCollideMode(0);
  EXPECT_EQ(o.screenBound, 0);
  EXPECT_EQ(o.blockMode, 1);

  o.deceleration = 0.1;
  double speed = 0.05;
  // A speed smaller than the deceleration stops at 0 rather than changing sign, and -0.25 moves
  // 0.1 toward zero to -0.15. A second argument of 0 leaves the speed as it is.
  o.Decelerate(speed, 1);
  EXPECT_EQ(speed, 0);
  speed = -0.25;
  o.Decelerate(speed, 1);
  EXPECT_DOUBLE_EQ(speed, -0.15);
  o.Decelerate(speed, 0);
  EXPECT_DOUBLE_EQ(speed, -0.15);
}

TEST_F(StageObjTest, BlockCornersInsideAndOutsideTheMap) {
  // Cell 20, 20 covers pixels 640..671 both ways. The box spans 660..683 across and 630..653 down,
  // so its lower part overlaps the cell. Moved 32 to the right, it spans 692..715 and misses.
  world.SetSolid(20, 20);
  CountingObj o = Box(24, 24);
  o.x = 20 * 32 + 20;
  o.y = 20 * 32 - 10;
  o.KeepInAreaXByMode(5);
  o.KeepInAreaYByMode(5);
  EXPECT_TRUE(o.TestBlockCorners());
  EXPECT_TRUE(o.TestBlockCornersEx(7));
  o.x += 32;
  o.KeepInAreaXByMode(5);
  EXPECT_FALSE(o.TestBlockCorners());
  // A 352-pixel object above the map (kept there by mode 2) looks at rows
  // below 0: they are outside the map and never solid.
  CountingObj tall = Box(32, 352);
  // Cell 0, 0 is solid, yet an object spanning y -400 to -49 reaches no row of the map.
  world.SetSolid(0, 0);
  tall.x = 0;
  tall.y = -400;
  tall.KeepInAreaXByMode(2);
  EXPECT_EQ(tall.KeepInAreaYByMode(2), 0);
  EXPECT_FALSE(tall.TestBlockCorners());
}

}  // namespace
