// The shot object: initialisation from a definition and a launch record,
// flight sub-steps, lifetime and range, the auto-scroll part, map blocks,
// links and the lists.
#include "chara/shot.h"

#include <gtest/gtest.h>

#include "shot_fixture.h"
#include "support/temp_dir.h"

using ShotTest = ShotStage;

// A zero launch vx keeps the owner's facing. Any negative vx, even -0.01, gives 0 and any positive
// gives 1.
TEST_F(ShotTest, FacingFollowsTheLaunchVelocityAndZeroKeepsTheOwners) {
  struct Case {
    double vx;
    int ownerFacing;
    int expected;
  } cases[] = {{0.0, 1, 1}, {0.0, 0, 0}, {-0.01, 1, 0}, {0.01, 0, 1}};
  for (const Case& c : cases) {
    Hero().facing = c.ownerFacing;
    cEdShot d;
    cShot shot;
    shot.Init(0, Hero(), 11, d, Launch(500, 500, c.vx, 0, 1));
    EXPECT_EQ(shot.facing, c.expected) << c.vx;
  }
}

// Init writes 1 back into the caller's record. The judge width, 16, is the stage shot size 16
// times that scale.
TEST_F(ShotTest, ScaleZeroBecomesOneInTheCallersDefinition) {
  cEdShot d;
  d.nScale = 0;
  cShot shot;
  shot.Init(0, Hero(), 11, d, Launch(500, 500, 1, 0, 1));
  EXPECT_EQ(d.nScale, 1);
  EXPECT_EQ(shot.judgeWidth, 16);
}

// Sub-steps, speed (pixels per frame), distance (16-pixel units): range steps
// and the base velocity of the first sub-step.
TEST_F(ShotTest, RangeStepsAndTheOneFrameSplit) {
  struct Case {
    int subSteps;
    double speed;
    int distance;
    int rangeSteps;
    double baseVx;
  } cases[] = {
      {2, 4, 3, 16, 2.0},   // v = 32, B = 2
      {1, 40, 2, 1, 16.0},  // v = 16 shorter than one frame: flown in one frame
      {1, 4, 1, 1, 4.0},    // v = 0: one frame at its own speed
      {1, 40, 1, 1, 0.0},   // v = 0 and trunc(40) > 16: shown for one frame
  };
  // The sub-step count is set before each Init, as the cases show Init depends on it.
  for (const Case& c : cases) {
    SetSubSteps(c.subSteps);
    cEdShot d;
    d.bRangeLimit = 1;
    cShot shot;
    shot.Init(0, Hero(), 11, d, Launch(500, 500, c.speed, 0, c.speed, c.distance));
    EXPECT_EQ(shot.rangeSteps, c.rangeSteps) << c.subSteps << " " << c.speed << " " << c.distance;
    EXPECT_DOUBLE_EQ(shot.baseVx, c.baseVx) << c.subSteps << " " << c.speed << " " << c.distance;
  }
}

// A range shorter than a frame, with zero launch velocity, gives a zero base velocity. The first
// step neither ends the shot nor moves it from 500.
TEST_F(ShotTest, ShortRangeWithAZeroLaunchVelocityStandsStillInsteadOfNaN) {
  cEdShot d;
  d.bRangeLimit = 1;
  cShot shot;
  shot.Init(0, Hero(), 11, d, Launch(500, 500, 0, 0, 40, 2));
  EXPECT_EQ(shot.baseVx, 0.0);
  EXPECT_EQ(shot.baseVy, 0.0);
  EXPECT_EQ(Step(shot), 0);
  EXPECT_EQ(shot.x, 500.0);
}

// Speed 4, distance 3 and 2 sub-steps give 16 range steps at 2 pixels each, as in the first range
// case. The 17th Step ends the shot, so x stops at 532.
TEST_F(ShotTest, RangeEndsOnTheMoveAfterItsLastDecrement) {
  SetSubSteps(2);
  cEdShot d;
  d.bRangeLimit = 1;
  cShot shot;
  shot.Init(0, Hero(), 11, d, Launch(500, 500, 4, 0, 4, 3));
  int moves = 0;
  while (moves < 100 && Step(shot) == 0) ++moves;
  EXPECT_EQ(moves, 16);
  EXPECT_DOUBLE_EQ(shot.x, 500 + 16 * 2.0);
}

// The first Move ends a life-0 shot and leaves rangeSteps untouched, so life is checked before the
// range is counted down.
TEST_F(ShotTest, LifeZeroEndsBeforeTheRangeIsCounted) {
  cEdShot d;
  d.bLifeLimit = 1;
  d.bRangeLimit = 1;
  cShot shot;
  shot.Init(0, Hero(), 11, d, Launch(500, 500, 4, 0, 4, 3, 0));
  const int range = shot.rangeSteps;
  EXPECT_EQ(shot.Move(), 1);
  EXPECT_EQ(shot.rangeSteps, range);
}

// Life 3 and 2 sub-steps give 3 x 6 x 2 = 36 steps, and the 37th Step ends the shot.
TEST_F(ShotTest, LifetimeCountsSixSubStepsPerTenthPerSubStep) {
  SetSubSteps(2);
  cEdShot d;
  d.bLifeLimit = 1;
  cShot shot;
  shot.Init(0, Hero(), 11, d, Launch(500, 500, 1, 0, 1, 0, 3));
  EXPECT_EQ(shot.lifeSteps, 36);
  int moves = 0;
  while (moves < 100 && Step(shot) == 0) ++moves;
  EXPECT_EQ(moves, 36);
}

TEST_F(ShotTest, StopAtRangeStandsStillOrDriftsWithTheScroll) {
  // After five steps the shot has reached its range and stopped; the wave motion is switched off.
  // Three further steps leave x still, or add 3 x 0.5 = 1.5 when the shot follows the 0.5-per-step
  // auto-scroll.
  for (int follow : {0, 1}) {
    scene.m_AxisX.autoSpeed = 0.5;
    scene.m_AxisX.atEdge = 0;
    cEdShot d;
    d.bRangeLimit = 1;
    d.bStopAtRange = 1;
    d.bFollowScroll = static_cast<std::int8_t>(follow);
    d.nMotion = 8;
    cShot shot;
    shot.Init(0, Hero(), 11, d, Launch(500, 500, 4, 0, 4, 2));  // v = 16: 4 steps at 4
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Step(shot), 0);
    const double x = shot.x;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Step(shot), 0) << "a stopped shot lives on";
    EXPECT_EQ(shot.def.nMotion, 0);
    EXPECT_DOUBLE_EQ(shot.x, x + (follow ? 3 * 0.5 : 0.0)) << follow;
  }
}

// The shot-scroll switch of projects before 214: shots ignore the auto-scroll.
TEST_F(ShotTest, ShotScrollSwitchOfOldProjects) {
  // For each version, default system data is saved at that version and loaded into the fixture's
  // system data. A still shot that follows the scroll is then stepped once with auto-scroll 1.0.
  for (int version : {213, 829}) {
    cSystemData written;
    qmtest::TempDir dir;
    ASSERT_TRUE(written.SaveFileAtVersion("System.dat", static_cast<std::uint32_t>(version)));
    ASSERT_TRUE(system.LoadFile("System.dat"));
    scene.m_AxisX.autoSpeed = 1.0;
    cEdShot d;
    d.bFollowScroll = 1;
    cShot shot;
    shot.Init(0, Hero(), 11, d, Launch(500, 500, 0, 0, 0));
    Step(shot);
    EXPECT_DOUBLE_EQ(shot.x, version < 214 ? 500.0 : 501.0) << version;
  }
}

// With pushVx a = 1, one step takes x from 500 to 503.
TEST_F(ShotTest, AccelerationEntersTwicePerSubStep) {
  cEdShot d;
  d.bAccelerate = 1;
  d.nAccel = 600;  // 60 pixels per second per sub-step: 1/60 after SpeedPerFrame
  cShot shot;
  shot.Init(0, Hero(), 11, d, Launch(500, 500, 1, 0, 1));
  const double a = shot.pushVx;
  EXPECT_NEAR(a, 60.0 / 60.0, 1e-12);
  Step(shot);
  // vx = base (1 + a) + push a again in MoveX.
  EXPECT_NEAR(shot.x, 500 + 1 + a + a, 1e-9);
}

TEST_F(ShotTest, WideShotTestsItsFarColumnAndRow) {
  // A 40 x 16 shot at x = 601 tests the column offsets 0, 32 and 39: only
  // the last reaches column 20 (pixel 640). Rows: offsets 0 and 15, row 20.
  const int x = 601, y = 640;
  cEdBlock solid;
  solid.graphic = 1;
  solid.collision = 1;
  cEdBlock deadly = solid;
  deadly.collision = 2;
  struct Case {
    int column, row;
    const cEdBlock* block;
    int expected;
  } cases[] = {
      {20, 20, &solid, 1},
      {21, 20, &solid, 0},
      {20, 21, &solid, 0},
      {18, 20, &deadly, 1},
  };
  // The map is rebuilt per case so that only that case's block is on it. Column 18 spans pixels
  // 576 to 607 and holds x 601, so the deadly block there is hit. Rows 20 and 21 split at 640, and
  // y 640 + 15 stays in row 20. Pass mode 1 ignores blocks; pass mode 2 gives the same result as
  // mode 0 for these blocks.
  for (const Case& c : cases) {
    LiveMap.Build(stage);
    LiveMap.PutBlock(LiveMap.IndexOfCell(c.column, c.row), *c.block);
    cEdShot d;
    cShot shot;
    shot.Init(0, Hero(), 11, d, Launch(x, y, 1, 0, 1));
    shot.baseJudgeWidth = shot.judgeWidth = 40;  // no size factor gives 40: set it
    shot.ClampX();
    EXPECT_EQ(shot.HitsBlock(), c.expected) << c.column << "," << c.row;
    shot.def.nBlockPass = 1;
    EXPECT_EQ(shot.HitsBlock(), 0);
    shot.def.nBlockPass = 2;
    EXPECT_EQ(shot.HitsBlock(), c.expected);
  }
}

TEST_F(ShotTest, CellsBeyondTheRowArePassableNotTheNextRow) {
  LiveMap.Build(stage);
  cEdBlock solid;
  solid.graphic = 1;
  solid.collision = 1;
  // The first cell of the row below, which the linear index of a column
  // one past the pitch would reach.
  LiveMap.PutBlock(LiveMap.IndexOfCell(0, 21), solid);
  cEdShot d;
  cShot shot;
  shot.Init(0, Hero(), 11, d, Launch(500, 500, 1, 0, 1));
  // A column equal to the pitch finds nothing, though the block sits at (0, 21). A column of -1 on
  // row 22 finds nothing either. The last check hits the block itself, showing it is really there.
  shot.cellLeft = shot.cellRight = LiveMap.m_nPitch;
  shot.cellTop = shot.cellBottom = 20;
  EXPECT_EQ(shot.HitsBlock(), 0);
  shot.cellLeft = shot.cellRight = -1;
  shot.cellTop = shot.cellBottom = 22;
  EXPECT_EQ(shot.HitsBlock(), 0);
  shot.cellLeft = shot.cellRight = 0;
  shot.cellTop = shot.cellBottom = 21;
  EXPECT_EQ(shot.HitsBlock(), 1);
}

// Motion 6 with a target keeps the target link, so both the target and the hero hold one link
// each. EraseShot returns the position after the erased shot, here end, and empties both link
// lists and every group list.
TEST_F(ShotTest, LinksAreReleasedWhenTheShotIsErased) {
  cCpuChara& target = AddChara(1, 2, 400, 200);
  Hero().targets[0] = &target;
  cEdShot d;
  d.nMotion = 6;
  cShot& shot = Launched(Hero(), d, Launch(500, 500, 1, 0, 1));
  ASSERT_EQ(target.shotLinks.size(), 1u);
  ASSERT_EQ(Hero().shotLinks.size(), 1u);
  EXPECT_EQ(target.shotLinks.front().shot, &shot);
  auto next = EraseShot(shots, scene.m_vecGroupShot, shots.begin());
  EXPECT_EQ(next, shots.end());
  EXPECT_TRUE(target.shotLinks.empty());
  EXPECT_TRUE(Hero().shotLinks.empty());
  for (auto& g : scene.m_vecGroupShot) EXPECT_TRUE(g.empty());
}

// Motion 4 drops the target link even though the hero has a target, and the target gets no link.
TEST_F(ShotTest, OtherMotionKindsDropTheTargetLink) {
  cCpuChara& target = AddChara(1, 2, 400, 200);
  Hero().targets[0] = &target;
  cEdShot d;
  d.nMotion = 4;
  cShot& shot = Launched(Hero(), d, Launch(500, 500, 1, 0, 1));
  EXPECT_EQ(shot.targetLink, nullptr);
  EXPECT_TRUE(target.shotLinks.empty());
}

// Left at its default, bUserGroup makes the shot take the owner's group 3 rather than nGroup 5.
// Clearing it uses 5. Each shot is entered in the group list of the group it took.
TEST_F(ShotTest, UserGroupTakesTheOwnersDefinitionGroupAndIndexesIt) {
  Hero().def.group = 3;
  cEdShot d;
  d.nGroup = 5;
  cShot& shot = Launched(Hero(), d, Launch(500, 500, 1, 0, 1));
  EXPECT_EQ(shot.group, 3);
  EXPECT_EQ(scene.m_vecGroupShot[3].size(), 1u);
  d.bUserGroup = 0;
  cShot& own = Launched(Hero(), d, Launch(500, 500, 1, 0, 1));
  EXPECT_EQ(own.group, 5);
  EXPECT_EQ(scene.m_vecGroupShot[5].size(), 1u);
}

// Insets centre the 10 x 6 box in the 16-pixel cell: (16 - 10) / 2 = 3 and (16 - 6) / 2 = 5.
// hitLeft is 500 + 3 = 503 and hitBottom is 600 + 5 + 6 - 1 = 610. One step at speed 1 moves
// hitLeft to 504.
TEST_F(ShotTest, HitBoxIsCentredOnTheSixteenPixelCellAndFollowsX) {
  stage.shotSizes[0] = 10;
  stage.shotSizes[1] = 6;
  cEdShot d;
  cShot shot;
  shot.Init(0, Hero(), 11, d, Launch(500, 600, 1, 0, 1));
  EXPECT_EQ(shot.hitInsetX, 3);
  EXPECT_EQ(shot.hitInsetY, 5);
  EXPECT_DOUBLE_EQ(shot.hitLeft, 503);
  EXPECT_DOUBLE_EQ(shot.hitBottom, 610);
  Step(shot);
  EXPECT_DOUBLE_EQ(shot.hitLeft, 504);
}
