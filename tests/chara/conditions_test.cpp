// Condition lists, the condition kinds, the status operation and the spans
// of distance conditions.
#include <gtest/gtest.h>

#include <vector>

#include "chara/conditions.h"
#include "chara/distance_span.h"
#include "data/event/condition.h"
#include "flow_fixture.h"
#include "platform/os/crt_rand.h"

namespace {

using namespace flowtest;

cEdCond VarCond(int kind, int index, int op, int value) {
  cEdCond c;
  c.kind = static_cast<std::int8_t>(kind);
  c.varIndex = static_cast<std::int16_t>(index);
  c.op = static_cast<std::int8_t>(op);
  c.value = value;
  return c;
}

// A status condition on the condition's character: property `item`
// compared with a constant.
cEdCond StatusCond(int item, int op, int value, bool percent = false) {
  cEdCond c;
  c.kind = 4;
  c.compared = 0;
  c.subject = 0;
  c.item = static_cast<std::int8_t>(item);
  c.valueSource = 0;
  c.value = value;
  c.op = static_cast<std::int8_t>(op);
  c.percent = percent ? 1 : 0;
  return c;
}

cEdCond StateCond(int subject, int item, int rule) {
  cEdCond c;
  c.kind = 6;
  c.subject = static_cast<std::int8_t>(subject);
  c.item = static_cast<std::int8_t>(item);
  c.op = static_cast<std::int8_t>(rule);
  return c;
}

// The status operation's 18 parameters.
cEdCmd StatusOp(std::vector<std::pair<int, int>> set) {
  cEdCmd c = Cmd(22, std::vector<std::int32_t>(18, 0));
  for (const auto& [i, v] : set) c.params[static_cast<std::size_t>(i)] = v;
  return c;
}

using ConditionTest = FlowWorld;

// An empty list passes only in mode 0. With one failing and one passing condition, mode 0 fails
// and mode 1 passes, so the test reads mode 0 as "all must hold" and mode 1 as "any may hold".
TEST_F(ConditionTest, ListRules) {
  cChara& me = Hero();
  const std::vector<cEdCond> none;
  EXPECT_TRUE(CheckCondList(none, 0, me));
  EXPECT_FALSE(CheckCondList(none, 1, me));
  EXPECT_FALSE(CheckCondList(none, 2, me));
  const std::vector<cEdCond> mixed = {VarCond(2, 1, 0, 0), VarCond(2, 1, 0, 1)};
  EXPECT_FALSE(CheckCondList(mixed, 0, me));
  EXPECT_TRUE(CheckCondList(mixed, 1, me));
}

// The first condition fails, which decides a mode-0 list, so the second condition, a random value,
// must never be evaluated.
TEST_F(ConditionTest, EvaluationStopsAtTheDecidingCondition) {
  cEdCond random = StatusCond(1, 0, 0);
  random.valueSource = 1;
  random.randomLow = 1;
  random.randomHigh = 100;
  const std::vector<cEdCond> list = {VarCond(2, 1, 0, 1), random};
  // Reseeding with 77 before and after the check makes the next draw equal `expected` only if the
  // check drew no number.
  platform::srand(77);
  const int expected = platform::rand();
  platform::srand(77);
  EXPECT_FALSE(CheckCondList(list, 0, Hero()));
  EXPECT_EQ(platform::rand(), expected);  // no value was drawn for the second
}

TEST_F(ConditionTest, VariableAndStatusComparisons) {
  cChara& me = Hero();
  // Each case below reads one of these three stores, so each gets a distinct value.
  stageVars[4] = -6;
  common[4] = 7;
  me.variables[2] = 3;
  struct Case {
    cEdCond cond;
    bool expected;
  };
  // These feed the status cases: the ID for the low-byte comparison, HP 50 out of 200 for the
  // percent case, and zeros for the defence, stage variable 5 and score cases.
  me.def.charaId = 44;
  me.hp = 50;
  me.def.maxHp = 200;
  me.def.defence = 0;
  stageVars[5] = 0;
  Progress.m_nPartScore = 0;
  // With the percent flag a variable or a system value on the left is
  // compared with the percentage of 0.
  cEdCond varPercent = StatusCond(0, 0, 25, true);
  varPercent.compared = 1;
  varPercent.varScope = 1;
  varPercent.varIndex = 5;
  cEdCond scorePercent = StatusCond(3, 0, 40, true);
  scorePercent.subject = 5;
  const Case cases[] = {
      {VarCond(2, 4, 6, 3), true},
      {VarCond(1, 4, 7, 0), false},
      {VarCond(1, 4, 6, 0), true},
      {VarCond(3, 2, 0, 3), true},
      {VarCond(9, 2, 0, 3), false},
      {StatusCond(5, 0, 300), true},         // the ID against 300's low byte, 44
      {StatusCond(1, 0, 25, true), true},    // 25 % of max HP 200 is 50
      {StatusCond(11, 0, 25, true), true},   // defence against 0
      {varPercent, true},                    // stage variable 5 (0) against 0
      {scorePercent, true},                  // the score (0) against 0
      {StatusCond(1, 9, 1), false},          // unknown operator
      {StatusCond(40, 0, 0), false},         // unknown property
  };
  // On a failure, the message names the case by its kind and property.
  for (const Case& c : cases) EXPECT_EQ(CheckCond(c.cond, me), c.expected) << int(c.cond.kind) << " " << int(c.cond.item);
}

TEST_F(ConditionTest, LivesReadAsAHundredOrZero) {
  // With unlimited lives, the lives value compares as 100, so the first check needs stage variable
  // 2 at 100.
  Progress.m_nLivesLeft = kUnlimitedLives;
  cEdCond lives = StatusCond(0, 0, 100);
  lives.compared = 1;  // a variable on the left, the lives on the right
  lives.varScope = 1;
  lives.varIndex = 2;
  lives.valueSource = 2;
  lives.sourceSubject = 5;
  lives.sourceStatus = 4;
  stageVars[2] = 100;
  EXPECT_TRUE(CheckCond(lives, Hero()));
  // With this system flag, unlimited lives compare as 0 instead, so the variable is set to 0 to
  // keep the condition true.
  system.m_bInfiniteLivesZero = 1;
  stageVars[2] = 0;
  EXPECT_TRUE(CheckCond(lives, Hero()));
}

TEST_F(ConditionTest, StateConditionsOnEmptySlots) {
  cChara& me = Hero();
  EXPECT_TRUE(CheckCond(StateCond(1, 4, 1), me));   // "存在している", inverted, empty slot
  EXPECT_FALSE(CheckCond(StateCond(1, 1, 1), me));  // "右向き", inverted, empty slot
  // Facing 1 makes property 1 hold for the character itself while property 0 does not.
  me.facing = 1;
  EXPECT_TRUE(CheckCond(StateCond(0, 1, 0), me));
  EXPECT_FALSE(CheckCond(StateCond(0, 0, 0), me));
}

TEST_F(ConditionTest, StatusOperationArithmetic) {
  cChara& me = Hero();
  struct Case {
    const char* name;
    cEdCmd cmd;
    std::int32_t* target;
    std::int32_t before, after;
  };
  // The target of the unknown-store case, so that case can show that no value was written anywhere
  // it checks.
  std::int32_t id = 0;
  // Parameter 1 picks the store: 1 reaches the stage variables and 0 the common ones, as the
  // targets show. 600000 x 10000 saturates to 999999, and the negative case to -999999.
  const Case cases[] = {
      {"variable x 10000 saturates", StatusOp({{0, 1}, {1, 1}, {2, 6}, {5, 3}, {7, 10000}}), &stageVars[6], 600000,
       999999},
      {"negative variable saturates low", StatusOp({{0, 1}, {1, 1}, {2, 6}, {5, 3}, {7, 10000}}), &stageVars[6],
       -600000, -999999},
      {"divide by 0 leaves it", StatusOp({{0, 1}, {1, 1}, {2, 6}, {5, 4}}), &stageVars[6], 77, 77},
      {"remainder by 0 leaves it", StatusOp({{0, 1}, {1, 0}, {2, 6}, {5, 5}}), &common[6], 77, 77},
      {"percent of the variable", StatusOp({{0, 1}, {1, 1}, {2, 6}, {5, 0}, {7, 50}, {14, 1}}), &stageVars[6], 30,
       15},
      {"random", StatusOp({{0, 1}, {1, 1}, {2, 6}, {6, 1}, {8, 4}, {9, 4}}), &stageVars[6], 0, 4},
      {"from a variable", StatusOp({{0, 1}, {1, 1}, {2, 6}, {6, 3}, {10, 0}, {11, 9}}), &stageVars[6], 0, 123},
      {"unknown store", StatusOp({{0, 1}, {1, 2}, {2, 6}, {7, 5}}), &id, 0, 0},
  };
  // Read by the "from a variable" case, whose parameters 10 = 0 and 11 = 9 name common variable 9,
  // giving 123.
  common[9] = 123;
  for (const Case& c : cases) {
    *c.target = c.before;
    // The target is reset before each operation, so every case starts from its own `before` value.
    ChangeStatusCmd(me, c.cmd);
    EXPECT_EQ(*c.target, c.after) << c.name;
  }
}

TEST_F(ConditionTest, StatusOperationOnCharacterValues) {
  cChara& me = Hero();
  me.def.charaId = 99;
  // charaId keeps only a byte, so 99 + 100 = 199 reads as -57, which the operation then lifts to
  // 0.
  ChangeStatusCmd(me, StatusOp({{4, 5}, {5, 1}, {7, 100}}));  // ID + 100 wraps to -57, clamped to 0
  EXPECT_EQ(me.def.charaId, 0);
  me.hp = 50;
  ChangeStatusCmd(me, StatusOp({{4, 1}, {5, 0}, {7, 25}, {15, 1}}));  // 25 % of max HP 100
  EXPECT_EQ(me.hp, 25);
  ChangeStatusCmd(me, StatusOp({{4, 1}, {5, 1}, {7, 10}, {15, 9}}));  // unknown mode: unchanged
  EXPECT_EQ(me.hp, 25);
  ChangeStatusCmd(me, StatusOp({{4, 3}, {5, 0}, {7, 20}}));  // max HP 20 cuts HP
  EXPECT_EQ(me.def.maxHp, 20);
  EXPECT_EQ(me.hp, 20);
  Progress.m_nLivesLeft = kUnlimitedLives;
  // Subject 5, value 4 names the lives. Adding 3 leaves unlimited lives unlimited.
  ChangeStatusCmd(me, StatusOp({{3, 5}, {4, 4}, {5, 1}, {7, 3}}));
  EXPECT_EQ(Progress.m_nLivesLeft, kUnlimitedLives);
  Progress.m_nLivesLeft = 98;
  // 98 + 3 is capped at 99.
  ChangeStatusCmd(me, StatusOp({{3, 5}, {4, 4}, {5, 1}, {7, 3}}));
  EXPECT_EQ(Progress.m_nLivesLeft, 99);
  // An empty target slot as the subject, or as the source: nothing.
  me.hp = 20;
  // Parameter 3 = 2 points the operation at target slot 2, which is empty, so nothing changes.
  ChangeStatusCmd(me, StatusOp({{3, 2}, {4, 1}, {7, 0}}));
  ChangeStatusCmd(me, StatusOp({{4, 1}, {6, 2}, {12, 3}, {13, 1}}));
  EXPECT_EQ(me.hp, 20);
}

TEST(JudgeSpan, Extensions) {
  struct Case {
    int before, after;
    bool whole;
    int start, end;
  };
  const Case cases[] = {
      {0, 0, true, 100, 132}, {0, 0, false, 116, 116}, {40, 0, false, 60, 116}, {0, 40, false, 116, 172},
      {10, 10, true, 90, 142},
  };
  for (const Case& c : cases) {
    int start = 0, end = 0;
    // Span start 100, size 32. "Whole" gives 100..132, otherwise the single point 116 at its
    // middle. `before` moves the start back (40 gives 60), and `after` moves the end on (40 gives
    // 172).
    JudgeSpan(start, end, 100, 32, c.before, c.after, c.whole);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
  }
}

}  // namespace
