// Knock-back, landing and ceilings, gravity, jump conversions with absurd
// stage values, the sway curves and heading for points.
#include <gtest/gtest.h>

#include <cmath>

#include "chara/chara.h"
#include "chara/steering.h"
#include "chara_fixture.h"

namespace {

TEST(ImpactTest, FourUnitsAtFourSubStepsCarrySixtyFourPixels) {
  CharaStage world(20, 15, 4);
  cChara c;
  c.ApplyImpact(4, 1, 0);
  EXPECT_NEAR(c.knockVx, 5.533, 0.001);
  EXPECT_EQ(c.knockVy, 0);
  EXPECT_EQ(c.knocked, 1);
  double travelled = 0;
  for (int i = 0; i < 1000 && c.knockVx != 0; ++i) {
    travelled += c.knockVx;
    c.DecayImpactX();
  }
  EXPECT_NEAR(travelled, 64, 3);
}

TEST(ImpactTest, ResistanceAndCap) {
  CharaStage world;
  cChara c;
  c.def.impactResist = 5;
  c.knockVx = 0.25;
  c.ApplyImpact(3, 1, 0);
  EXPECT_EQ(c.knockVx, 0.25);  // reduced to nothing: the speeds stay
  EXPECT_EQ(c.knocked, 1);

  cChara capped, twenty;
  capped.def.impactResist = 2;
  capped.ApplyImpact(30, -1, 0);
  twenty.ApplyImpact(-20, 1, 0);
  EXPECT_EQ(capped.knockVx, twenty.knockVx);
  EXPECT_LT(capped.knockVx, 0);

  // A walking attacker standing still knocks horizontally only; opposed
  // inertia is cancelled.
  cChara attacker, victim;
  attacker.def.bodyImpact = 3;
  attacker.vx = 2;
  attacker.vy = 0.2;  // below 8 S g: a walker's small fall
  victim.pushVx = -1;
  victim.ImpactFromChara(attacker);
  EXPECT_GT(victim.knockVx, 0);
  EXPECT_EQ(victim.knockVy, 0);
  EXPECT_EQ(victim.pushVx, 0);
}

TEST(ContactTest, LandingAndCeilingMoveToTheCellEdge) {
  CharaStage world;
  struct Case {
    double bottom;
    double expectedY;
  } cases[] = {{95, -32}, {64, -1}};
  for (const Case& c : cases) {
    cChara ch;
    ch.judgeHeight = 24;
    ch.y = c.bottom - 23;
    ch.bottom = c.bottom;
    ch.vy = 3;
    ch.Land();
    EXPECT_EQ(ch.y, c.bottom - 23 + c.expectedY);
    EXPECT_EQ(ch.vy, 0);
    EXPECT_EQ(ch.contactBelow, 1);
  }
  cChara ch;
  ch.y = 100.5;
  ch.knockVy = -2;
  ch.HitCeiling();
  EXPECT_EQ(ch.y, 128.5);
  EXPECT_EQ(ch.knockVy, 0);
  EXPECT_EQ(ch.motion.jumpLock, 1);
  world.system.m_bRule781 = 1;  // the ceiling keeps the knock-back
  ch.knockVy = -2;
  ch.HitCeiling();
  EXPECT_EQ(ch.knockVy, -2);
}

TEST(GravityTest, NoGravityWhileRidingOrKnockedUp) {
  CharaStage world;
  cChara c;
  c.ApplyGravity();
  EXPECT_DOUBLE_EQ(c.vy, 0.4 / 100);
  c.vy = 0;
  c.riding = 1;
  c.ApplyGravity();
  EXPECT_EQ(c.vy, 0);
  c.riding = 0;
  c.knockVy = -1;
  c.ApplyGravity();
  EXPECT_EQ(c.vy, 0);
}

TEST(JumpTest, AbsurdStageValuesGiveFiniteResults) {
  {
    CharaStage world;
    cChara c;
    c.controlKind = 1;
    EXPECT_LT(c.JumpSpeedFromHeight(4), 0);
    const double negative = c.JumpSpeedFromHeight(-4);  // a negative height byte
    EXPECT_TRUE(std::isfinite(negative));
    EXPECT_EQ(negative, -0.004 * 0.5);
    EXPECT_GT(c.RiseTime(4), 1);
  }
  {
    CharaStage flat(20, 15, 10, 0.0);  // gravity 0
    cChara c;
    EXPECT_EQ(cChara::RiseSteps(-3), 0);
    EXPECT_EQ(c.JumpSpeedFromHeight(4), 0);
    EXPECT_EQ(c.RiseTime(4), 1);
  }
}

TEST(SwayTest, AccumulatorWrapsAtAFullTurn) {
  CharaStage world(20, 15, 4);
  double acc = 4 * 360 - 1;
  const double v = SwayCos(10, 90, acc, 1, 0);
  EXPECT_EQ(acc, 0);
  const double k = 90 * 0.017453292519943295;
  EXPECT_DOUBLE_EQ(v, 10 * k * std::cos(k * (1439.0 / 4)) / 4);
  acc = 4;
  SwaySin(10, 90, acc, 2, 0);
  EXPECT_EQ(acc, 6);
}

TEST(TowardTest, SamePointStraightFleeAndInterception) {
  CharaStage world;
  double vx = 9, vy = 9;
  int dir = 7;
  EXPECT_EQ(VelocityToward(vx, vy, dir, nullptr, 5, 5, 5, 5, 2, 0, 0, 1), 1);
  EXPECT_EQ(vx, 0);
  EXPECT_EQ(vy, 0);
  EXPECT_EQ(dir, 0);

  EXPECT_EQ(VelocityToward(vx, vy, dir, nullptr, 0, 0, -30, 40, 5, 0, 0, 1), 0);
  EXPECT_DOUBLE_EQ(vx, -3);
  EXPECT_DOUBLE_EQ(vy, 4);
  EXPECT_EQ(dir, 1);

  VelocityToward(vx, vy, dir, nullptr, 0, 0, 10, 10, -2, 0, 0, 0);  // flee
  EXPECT_DOUBLE_EQ(vx, -2 * 0.7071067811865476);
  EXPECT_DOUBLE_EQ(vy, -2 * 0.7071067811865476);
  EXPECT_EQ(dir, 1);

  // A target that moves with a scroll of 1 pixel per sub-step across: the
  // mover at speed 2 meets it with (1, sqrt 3).
  world.ax.autoSpeed = 1;
  cChara target;
  target.scrollFollower = 1;
  EXPECT_EQ(VelocityToward(vx, vy, dir, &target, 0, 0, 0, 100, 2, 0, 0, 0), 0);
  EXPECT_NEAR(vx, 1, 1e-12);
  EXPECT_NEAR(vy, std::sqrt(3.0), 1e-12);
  EXPECT_EQ(dir, 2);
  // A target that does not follow the scroll: the scroll is taken off.
  target.scrollFollower = 0;
  VelocityToward(vx, vy, dir, &target, 0, 0, 0, 100, 2, 0, 0, 0);
  EXPECT_DOUBLE_EQ(vx, -1);
  EXPECT_DOUBLE_EQ(vy, 2);
}

}  // namespace
