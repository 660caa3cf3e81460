// Computer characters (set-up boxes, activation, move codes) and the hero
// (flight switch and its grace, hit-area order, camera, screen box).
#include <gtest/gtest.h>

#include <cstdint>

#include "chara_fixture.h"

namespace {

TEST(CpuCharaTest, MoveCodesLeavingTheStage) {
  CharaStage world;  // y: stage 320..800, outer bound 1120
  struct Case {
    int flying;
    double y, vy;
    int code;
  } cases[] = {
      {0, 790, 2, 7},    // a walker below the stage end falls out
      {0, 1110, 6, 7},   // below the outer bound as well
      {0, 500, 1, 0},
      {1, 4, -6, 8},     // a flyer leaving through the top is removed
      {1, 1110, 6, 8},
      {1, 790, 2, 5},
  };
  for (const Case& c : cases) {
    cEdChara def = TestCharaDef();
    def.flying = static_cast<std::uint8_t>(c.flying);
    cCpuChara ch;
    ch.Setup(1, &def, nullptr, 0, 0, 0, nullptr);
    ch.y = c.y;
    ch.vy = c.vy;
    EXPECT_EQ(ch.MoveY(), c.code) << c.flying << " " << c.y;
  }
  cEdChara def = TestCharaDef();
  cCpuChara ch;
  ch.Setup(1, &def, nullptr, 0, 0, 0, nullptr);
  ch.x = 2;
  ch.vx = -5;
  EXPECT_EQ(ch.MoveX(), 4);  // struck the outer bound sideways
}

TEST(CpuCharaTest, ActiveRangeGroupsAndAwakening) {
  CharaStage world(60, 40);
  world.ax.position = 320;
  world.ay.position = 320;
  std::vector<std::uint8_t> switches(60, 0);
  struct Case {
    int range;
    double x, y;
    int inRange;
  } cases[] = {
      {0, 400, 400, 1}, {0, 2000, 400, 0}, {1, 400, 1200, 1}, {1, 2000, 400, 0},
      {2, 2000, 400, 1}, {3, 1900, 1200, 1},
  };
  for (const Case& c : cases) {
    cEdChara def = TestCharaDef();
    def.activityRange = static_cast<std::uint8_t>(c.range);
    cCpuChara ch;
    ch.Setup(1, &def, nullptr, 0, 0, 0, nullptr);
    ch.x = c.x;
    ch.y = c.y;
    ch.KeepInAreaXByMode(5);
    ch.KeepInAreaYByMode(5);
    EXPECT_EQ(ch.UpdateActive(switches), c.inRange) << c.range << " " << c.x;
  }
  // A member of group 7 in range wakes a far member of the same group.
  cEdChara def = TestCharaDef();
  def.activationOn = 1;
  def.activationSwitch = 7;
  def.stayActive = 1;
  cCpuChara near, far;
  near.Setup(1, &def, nullptr, 0, 0, 0, nullptr);
  far.Setup(2, &def, nullptr, 0, 0, 0, nullptr);
  near.x = 400;
  near.y = 400;
  far.x = 1800;
  far.y = 1000;
  for (cCpuChara* c : {&near, &far}) {
    c->KeepInAreaXByMode(5);
    c->KeepInAreaYByMode(5);
  }
  EXPECT_EQ(near.UpdateActive(switches), 1);
  EXPECT_EQ(far.UpdateActive(switches), 0);
  EXPECT_EQ(far.TestActivate(switches), 1);
  // Rule 1 widens both axes for good.
  EXPECT_EQ(far.rangeWidenedX, 1);
  std::fill(switches.begin(), switches.end(), 0);
  EXPECT_EQ(far.UpdateActive(switches), 1);

  // Rule 0 out of range: asleep, unless in a jump or falling after waking.
  cEdChara plain = TestCharaDef();
  cCpuChara sleeper;
  sleeper.Setup(3, &plain, nullptr, 0, 0, 0, nullptr);
  sleeper.inRange = 0;
  std::fill(switches.begin(), switches.end(), 0);
  EXPECT_EQ(sleeper.TestActivate(switches), 0);
  sleeper.motion.falling = 1;
  EXPECT_EQ(sleeper.TestActivate(switches), 0);
  sleeper.activated = 1;
  EXPECT_EQ(sleeper.TestActivate(switches), 1);
  plain.flying = 1;
  cCpuChara flyer;
  flyer.Setup(4, &plain, nullptr, 0, 0, 0, nullptr);
  flyer.motion.jumping = 1;
  EXPECT_EQ(flyer.TestActivate(switches), 0);
}

TEST(CpuCharaTest, BoxesOfBlockAndScaledCharacters) {
  CharaStage world;
  cEdChara def = TestCharaDef(1, 1, 2);
  cCpuChara ch;
  ch.Setup(1, &def, nullptr, 0, 0, 0, nullptr);
  // Walking judge size 16 x 24 on the cell's bottom, doubled.
  EXPECT_EQ(ch.baseDrawInsetX, 8);
  EXPECT_EQ(ch.baseDrawInsetY, 8);
  EXPECT_EQ(ch.judgeWidth, 32);
  EXPECT_EQ(ch.judgeHeight, 48);
  EXPECT_EQ(ch.bodyBox.width, 2 * ch.bodyBox.baseWidth);
  def.blockChara = 1;
  cCpuChara block;
  block.Setup(2, &def, nullptr, 0, 0, 0, nullptr);
  EXPECT_EQ(block.baseJudgeWidth, 32);
  EXPECT_EQ(block.judgeWidth, 64);
  EXPECT_EQ(block.shotBox.width, 64);
  EXPECT_EQ(block.bodyBox.width, 64);
  EXPECT_EQ(IsBoxOverlap(block, block.right, block.bottom, block.right + 5, block.bottom + 5), 1);
  EXPECT_EQ(IsBoxOverlap(block, block.right + 1, block.y, block.right + 5, block.bottom), 0);
}

// Box sizes and offsets come from the stage file: scaled and placed, a huge
// one wraps as 32-bit arithmetic does, never overflows.
TEST(CpuCharaTest, HugeHitBoxesWrapWhenScaledAndPlaced) {
  CharaBox box;
  box.SetBoth(-927530769, INT32_MAX, INT32_MIN, 5);
  box.Scale(3);
  EXPECT_EQ(box.offsetX, 1512374989);  // 3 x -927530769 - 2^32
  EXPECT_EQ(box.offsetY, 2147483645);  // 3 x (2^31 - 1) - 2^32
  EXPECT_EQ(box.width, INT32_MIN);
  EXPECT_EQ(box.height, 15);
  box.UpdateX(INT32_MAX);
  EXPECT_EQ(box.left, -635108660);  // 2^31 - 1 + 1512374989 - 2^32
  EXPECT_EQ(box.right, 1512374987);
  box.UpdateY(100);
  EXPECT_EQ(box.top, -2147483551);
  EXPECT_EQ(box.bottom, -2147483537);
}

TEST(CpuCharaTest, PlacingScaledCharactersOnACell) {
  CharaStage world;
  world.stage.charaBox[0] = 24;  // base judge 24 x 24, centred in the cell
  world.stage.charaBox[1] = 24;
  world.stage.charaBoxPlace[0] = 0;
  cEdChara def = TestCharaDef(1, 1, 2);
  struct Case {
    int feet;
    double y;
  } cases[] = {
      {0, (5 + 10) * 32 + 4 - 32 + 4},  // the drawn box's bottom stays on the cell's bottom
      {1, (5 + 10) * 32 + 4 - 24},      // the judge box's bottom stays
  };
  for (const Case& c : cases) {
    world.system.m_bRescaleFeet = c.feet;
    cCpuChara ch;
    ch.Setup(1, &def, nullptr, 0, 0, 0, nullptr);
    ch.PlaceAtCell(0, 5);
    EXPECT_DOUBLE_EQ(ch.x, 10 * 32 + 4 + 0.5 - 12);
    EXPECT_DOUBLE_EQ(ch.y, c.y);
    EXPECT_DOUBLE_EQ(ch.bottom, c.y + 47);
  }
}

TEST(HeroTest, FlightSwitchGraceAndRestore) {
  CharaStage world;
  world.heroes.resize(1);
  cHero& hero = world.heroes.front();
  cEdChara def = TestCharaDef();
  def.op = 0;
  hero.Setup(0, &def, 0, 0, 0);
  hero.PlaceAtCell(3, 4);
  const double x0 = hero.x, y0 = hero.y;
  hero.vx = 2;
  hero.SetFlying(1, 1, 1, 1);
  EXPECT_EQ(hero.screenBound, 1);
  EXPECT_EQ(hero.motion.graceCounter, 2);
  EXPECT_EQ(hero.motion.falling, 1);
  EXPECT_EQ(hero.judgeHeight, 16);  // the flying judge size
  hero.BeginFlowStep();
  EXPECT_EQ(hero.motion.graceCounter, 1);
  hero.x += 40;
  EXPECT_EQ(hero.RestoreSavedBox(), 1);
  EXPECT_EQ(hero.x, x0);
  EXPECT_EQ(hero.y, y0);
  EXPECT_EQ(hero.RestoreSavedBox(), 1);  // once restored, still in the grace
  hero.BeginFlowStep();
  EXPECT_EQ(hero.RestoreSavedBox(), 0);
  EXPECT_EQ(hero.restoreRequest, 0);
  // Walking again stops the flight's motion.
  hero.vx = hero.pushVy = 1;
  hero.SetFlying(0, 1, 0, 0);
  EXPECT_EQ(hero.vx, 0);
  EXPECT_EQ(hero.pushVy, 0);
}

TEST(HeroTest, HitAreasLargestFirstWithStableTies) {
  CharaStage world;
  world.stage.heroBox[0] = 16;  // judge 16 x 24
  world.stage.heroBox[1] = 24;
  world.stage.heroSizes2[0] = 24;  // body 24 x 16: same area as the judge box
  world.stage.heroSizes2[1] = 16;
  world.stage.heroSizes4[0] = 12;  // shot box 12 x 8
  world.stage.heroSizes4[1] = 8;
  world.stage.charaSizes4[0] = 30;  // item box 30 x 30
  world.stage.charaSizes4[1] = 30;
  world.stage.heroHitList[1] = 2;
  world.stage.heroHitList[5] = 3;
  world.heroes.resize(1);
  cHero& hero = world.heroes.front();
  cEdChara def = TestCharaDef();
  hero.Setup(0, &def, 0, 0, 0);
  ASSERT_EQ(hero.hitAreas.size(), 4u);
  EXPECT_EQ(hero.hitAreas[0].kind, 2);
  EXPECT_EQ(hero.hitAreas[1].kind, 0);
  EXPECT_EQ(hero.hitAreas[2].kind, 1);
  EXPECT_EQ(hero.hitAreas[3].kind, 3);
  EXPECT_EQ(hero.hitAreas[2].mode, 2);
  EXPECT_EQ(hero.hitAreas[2].palette, 220);
}

TEST(HeroTest, CameraFollowsAndScreenBoxTruncates) {
  CharaStage world(60, 40);
  world.heroes.resize(1);
  cHero& hero = world.heroes.front();
  cEdChara def = TestCharaDef();
  hero.Setup(0, &def, 0, 0, 0);
  hero.x = 1000.7;
  hero.AfterMoveX();
  EXPECT_DOUBLE_EQ(world.ax.position, 1000.7 - (320 - 8));
  hero.x = 330;
  hero.AfterMoveX();
  EXPECT_EQ(world.ax.position, world.ax.minimum);
  // While the axis scrolls by itself the camera stays and the screen box
  // truncates x and the scroll separately.
  world.ax.autoSpeed = 0.5;
  world.ax.position = 400.6;
  hero.x = 500.5;
  hero.AfterMoveX();
  EXPECT_EQ(world.ax.position, 400.6);
  hero.UpdateScreenBox();
  EXPECT_EQ(hero.screenLeft, 500 - 400 - hero.drawInsetX);
  world.ax.autoSpeed = 0;
  hero.UpdateScreenBox();
  EXPECT_EQ(hero.screenLeft, static_cast<int>(500.5 - 400.6 - hero.drawInsetX));
}

// The speed-factor floor changes the hero's inertia only while its effect
// runs: once the count is out, a hero that slides on keeps its speed.
TEST(HeroTest, SpeedFactorFloorActsOnlyWhileItRuns) {
  CharaStage world(60, 40, 1);
  world.heroes.resize(1);
  cHero& hero = world.heroes.front();
  cEdChara def = TestCharaDef();
  hero.Setup(0, &def, 0, 0, 0);
  struct Case {
    int kind, count;
    double value, pushAfter;
  } cases[] = {
      {3, 1, 1.5, 2 + 4.0 / 60 * 0.5},  // running: speeds the inertia up
      {3, 1, 0.5, 2 - 4.0 / 60 * 0.5},  // running: slows it
      {3, 0, 1.5, 2},                   // over: the speed stands
      {4, 1, 1.5, 2},                   // a conveyor leaves the inertia alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " count " << c.count << " value " << c.value);
    hero.x = 1000;
    hero.vx = 0;
    hero.pushVx = 2;
    hero.decelFlagX = 0;
    hero.floorKind = c.kind;
    hero.floorCount = c.count;
    hero.floorValue = c.value;
    hero.MoveX();
    EXPECT_NEAR(hero.pushVx, c.pushAfter, 1e-12);
  }
}

}  // namespace
