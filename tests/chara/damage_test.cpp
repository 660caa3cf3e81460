// HP and SP changes, damage against defence, the damage triggers with their
// relay, the defeat's order, invincibility counts and the gauges' values.
#include <gtest/gtest.h>

#include <climits>

#include "flow_fixture.h"
#include "chara/shot.h"

namespace {

using namespace flowtest;

// FlowWorld with a helper that installs a counting flow on a character's trigger.
class DamageTest : public FlowWorld {
 protected:
  // A flow on `c` for the trigger that takes the other object into slot 0
  // (only for sub-key `id` when it is not 0).
  static void Listen(cChara& c, int trigger, int id = 0) {
    // The flow adds 1 to stage variable 9, so a test can see whether the flow actually ran.
    cEdFlow f = Flow(trigger, {Code("S9 = S9 + 1")}, id);
    f.takeOther = 1;
    f.targetSlot = 0;
    c.def.flows.push_back(f);
    // The run list is rebuilt from all the definition's flows, so flows added earlier stay
    // installed once each.
    c.runFlows.clear();
    c.AddFlows(c.def.flows, 0, 0);
  }
};

// One AddHp case: the start state, the change and whether it is forced, then the expected HP,
// return value, gauge timer and gauge change.
struct HpCase {
  const char* what;
  int hp, maxHp, invincible, delta, force;
  int hpAfter, result, gaugeTimer;
  double change;
};

TEST_F(DamageTest, AddHpFollowsInvincibilityLimitsAndGauge) {
  // A change shows on the gauge as the actual HP moved x 50 / max HP. For example, 90 healed by 30
  // stops at 100, so the gauge change is 10 x 50 / 100 = 5. A defeat returns 1 and starts no
  // gauge, and an invincible character loses HP only when the loss is forced.
  const HpCase cases[] = {
      {"invincible, unforced loss", 50, 100, 1, -10, 0, 50, 0, 0, 0},
      {"invincible, unforced zero", 50, 100, 2, 0, 0, 50, 0, 0, 0},
      {"invincible, forced loss", 50, 100, 1, -10, 1, 40, 0, 120, -5},
      {"invincible, healing", 50, 100, 1, 10, 0, 60, 0, 120, 5},
      {"overkill", 50, 100, 0, -80, 0, 0, 1, 0, 0},
      {"exactly to zero", 50, 100, 0, -50, 0, 0, 1, 0, 0},
      {"full HP healing", 100, 100, 0, 30, 0, 100, 0, 0, 0},
      {"healing past the maximum", 90, 100, 0, 30, 0, 100, 0, 120, 5},
      {"most negative delta", 50, 100, 0, INT_MIN, 0, 0, 1, 0, 0},
      {"largest healing", 50, 100, 0, INT_MAX, 0, 100, 0, 120, 25},
  };
  for (const HpCase& k : cases) {
    SCOPED_TRACE(k.what);
    cCpuChara& c = AddCpu();
    c.hp = k.hp;
    c.def.maxHp = k.maxHp;
    c.def.invincible = static_cast<std::uint8_t>(k.invincible);
    EXPECT_EQ(c.AddHp(k.delta, k.force, 1), k.result);
    EXPECT_EQ(c.hp, k.hpAfter);
    EXPECT_EQ(c.hpGauge.timer, k.gaugeTimer);
    EXPECT_DOUBLE_EQ(c.hpGauge.change, k.change);
    // The gauge length is the new HP on the same 50-unit scale: 60 of 100 gives 30.
    if (k.gaugeTimer) EXPECT_EQ(c.hpGauge.length, k.hpAfter * 50 / k.maxHp);
  }
}

TEST_F(DamageTest, SpGaugeOnlyWithAPositiveMaximum) {
  cCpuChara& c = AddCpu();
  c.AddSp(-2, 1);
  EXPECT_EQ(c.sp, 3);
  EXPECT_EQ(c.spGauge.timer, 120);
  // The shrink step spreads the change over 60 ticks.
  EXPECT_DOUBLE_EQ(c.spGauge.change, -10.0);
  EXPECT_DOUBLE_EQ(c.spGauge.shrinkStep, -10.0 / 60);
  cCpuChara& none = AddCpu();
  none.def.maxSp = 0;
  none.sp = 0;
  none.AddSp(5, 1);
  EXPECT_EQ(none.sp, 0);
  EXPECT_EQ(none.spGauge.timer, 0);
  // A gauge asked for with a maximum of 0 is not started (no division).
  none.StartHpGauge(3);
  none.def.maxHp = 0;
  none.StartHpGauge(3);
  EXPECT_EQ(none.hpGauge.timer, 120);  // the first call, maximum 100
  none.hpGauge = CharaGauge();
  none.StartHpGauge(3);
  EXPECT_EQ(none.hpGauge.timer, 0);
}

TEST_F(DamageTest, PowerAgainstDefence) {
  struct Case {
    int power, defence, hpAfter;
  } cases[] = {{5, 8, 50}, {12, 8, 46}, {0, 8, 50}, {-7, 8, 57}, {INT_MAX, INT_MIN, 0}, {2000000, 0, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.power << " vs " << k.defence);
    cCpuChara& victim = AddCpu();
    cCpuChara& attacker = AddCpu();
    victim.def.defence = k.defence;
    attacker.def.bodyPower = k.power;
    victim.DamageByChara(attacker);
    EXPECT_EQ(victim.hp, k.hpAfter);
  }
}

TEST_F(DamageTest, NoDamageStillFiresTheTriggerAndTheImpact) {
  cCpuChara& victim = AddCpu();
  cCpuChara& attacker = AddCpu();
  victim.def.defence = 8;
  attacker.def.bodyPower = 5;
  attacker.def.bodyImpact = 20;
  attacker.vx = 3;  // the impact's direction
  Listen(victim, 1);
  // A return of 0 with HP unchanged means no damage, yet the impact still moves the victim.
  EXPECT_EQ(victim.DamageByChara(attacker), 0);
  EXPECT_EQ(victim.hp, 50);
  EXPECT_EQ(victim.hpGauge.timer, 0);
  EXPECT_NE(victim.knockVx, 0.0);  // the impact pushed it
  // The trigger is fired on its own: damage trigger 1 puts the attacker into slot 0.
  victim.FireDamageTriggers(attacker);
  EXPECT_EQ(victim.targets[0], &attacker);
}

TEST_F(DamageTest, RelayCreditsTheParentWithItsKey) {
  cCpuChara& victim = AddCpu();
  cCpuChara& parent = AddCpu();
  cCpuChara& thrown = AddCpu();
  thrown.def.bodyPower = 3;
  thrown.parent = &parent;
  thrown.relay = 1;
  thrown.relayKey = 7;
  Listen(victim, 1);
  Listen(parent, 18, 7);
  // With relay on, the victim's trigger sees the parent, and the parent's trigger 18 for key 7
  // sees the victim.
  victim.FireDamageTriggers(thrown);
  EXPECT_EQ(victim.targets[0], &parent);
  EXPECT_EQ(parent.targets[0], &victim);
  // Without the relay flag the victim sees the attacker itself.
  cCpuChara& victim2 = AddCpu();
  Listen(victim2, 1);
  thrown.relay = 0;
  victim2.FireDamageTriggers(thrown);
  EXPECT_EQ(victim2.targets[0], &thrown);
  thrown.parent = nullptr;  // set by hand above, without its back reference
}

TEST_F(DamageTest, ShotTriggersNameTheOwnerOrNothing) {
  cCpuChara& victim = AddCpu();
  cCpuChara& owner = AddCpu();
  cCpuChara& marker = AddCpu();
  Listen(victim, 1);
  Listen(owner, 18, 2);
  cShot shot;
  shot.power = 4;
  shot.hitTrigger = 1;
  shot.hitTriggerKey = 2;
  shot.SetOwnerLink(&owner);
  // The shot's hit trigger credits its owner under key 2, the same as a relay.
  victim.FireShotDamageTriggers(shot);
  EXPECT_EQ(victim.targets[0], &owner);
  EXPECT_EQ(owner.targets[0], &victim);
  shot.ReleaseLinks();
  // The owner gone: the trigger fires with no other object.
  victim.ResetTriggerOnce();
  victim.SetTargetSlot(0, &marker, 1);
  victim.FireShotDamageTriggers(shot);
  EXPECT_EQ(victim.targets[0], &marker);
  // The trigger has only queued the flow; variable 9 changes once RunFlows runs it.
  EXPECT_EQ(stageVars[9], 0);
  victim.RunFlows(0);
  EXPECT_GT(stageVars[9], 0);
}

TEST_F(DamageTest, DefeatAddsScoreClampedAndUnlinks) {
  struct Case {
    int before, score, after;
  } cases[] = {{100, 50, 150}, {999990, 50, 999999}, {10, -50, 0}, {5, INT_MAX, 999999}};
  for (const Case& k : cases) {
    cCpuChara& c = AddCpu();
    Progress.m_nPartScore = k.before;
    c.def.score = k.score;
    EXPECT_EQ(c.Defeat(), 0);
    EXPECT_EQ(Progress.m_nPartScore, k.after);
    EXPECT_EQ(c.defeated, 1);
  }
}

TEST_F(DamageTest, DefeatRunsTheDeathFlowsFirst) {
  cCpuChara& c = AddCpu();
  // Trigger 3's flow must have run by the time Defeat returns, leaving its mark in stage variable
  // 4.
  Install(c, {Flow(3, {Code("S4 = S4 + 1")})});
  EXPECT_EQ(c.Defeat(), 0);
  EXPECT_EQ(stageVars[4], 1);
  EXPECT_EQ(c.defeated, 1);
}

TEST_F(DamageTest, DefeatStopsEarlyWhenThePickupEndsTheStage) {
  cCpuChara& c = AddCpu();
  cCpuChara& watcher = AddCpu();
  watcher.SetTargetSlot(0, &c, 1);
  c.item.carried = 1;
  c.item.present = 1;
  c.item.def.pickUpDisplay = 0;
  // The carried item's pick-up ends the stage, so Defeat returns 1 before marking the character
  // defeated or dropping the watcher's link.
  cEdCmd clear = Cmd(2);  // the event list's stage clear: the pick-up returns 1
  clear.family = cEdCmd::kEventFamily;
  c.item.def.cmds = {clear};
  EXPECT_EQ(c.Defeat(), 1);
  EXPECT_EQ(c.defeated, 0);
  EXPECT_EQ(watcher.targets[0], &c);  // still linked
}

TEST_F(DamageTest, InvincibilityTicks) {
  stage.invincibility[0] = 2;  // computer: per key
  stage.invincibility[1] = 3;  // computer: after a hit
  stage.invincibility[2] = 1;  // player: per key
  stage.invincibility[3] = 4;  // player: after a hit
  // Two sub-steps double every count: per-key 2 becomes 4 sub-steps and after-hit 3 becomes timer
  // 6 for the computer character, and 1 and 4 become 2 and 8 for the hero.
  SubSteps(2);
  cCpuChara& c = AddCpu();
  c.AddKeyInvincible(17);
  EXPECT_EQ(c.invincibleTimer, 6);
  ASSERT_EQ(c.keyInvincible.size(), 1u);
  EXPECT_EQ(c.keyInvincible.front().subSteps, 4);
  Hero().AddKeyInvincible(5);
  EXPECT_EQ(Hero().invincibleTimer, 8);
  EXPECT_EQ(Hero().keyInvincible.front().subSteps, 2);
  for (int i = 0; i < 3; ++i) Hero().TickInvincible();
  EXPECT_TRUE(Hero().keyInvincible.empty());  // 2 -> 1 -> removed
  for (int i = 0; i < 6; ++i) c.TickInvincible();
  EXPECT_EQ(c.invincibleTimer, 0);
  EXPECT_FALSE(c.IsInvincible());
  EXPECT_TRUE(c.keyInvincible.empty());
  c.TickInvincible();
  EXPECT_EQ(c.invincibleTimer, 0);  // never below 0
  c.invincibleTimer = -5;
  c.TickInvincible();
  EXPECT_EQ(c.invincibleTimer, 0);
  // Key 9 with one sub-step left: a single tick removes it.
  c.keyInvincible.push_back({9, 1});
  EXPECT_TRUE(c.IsInvincibleTo(9));
  EXPECT_FALSE(c.IsInvincibleTo(8));
  c.TickInvincible();
  EXPECT_FALSE(c.IsInvincibleTo(9));
}

}  // namespace
