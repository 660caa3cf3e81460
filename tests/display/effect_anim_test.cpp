// The two effect animators: character effects (constant speed, exact
// comparisons) and screen effects (truncated comparisons), by mode and
// repeat, fixed entries and running times of 0.
#include <gtest/gtest.h>

#include "effect_db_fixture.h"
#include "display/chara_effect_anim.h"
#include "display/scr_effect_anim.h"

namespace {

// Steps until the animator reports its end; -1 when it runs past the limit.
template <class Step>
int StepsToEnd(Step step, int limit = 1000) {
  for (int i = 1; i <= limit; ++i) {
    if (step() == 1) return i;
  }
  return -1;
}

class CharaEffectAnimTest : public testing::Test {
 protected:
  void SetUp() override {
    SetEffectLists({{1, {10, 0, 90, 0, 0}},   // 1: 0 -> 90 in one second
                    {1, {10, 5, 5, 0, 0}},    // 2: start equals end
                    {1, {0, 0, 90, 0, 0}},    // 3: running time 0
                    {1, {0, 5, 5, 0, 0}},     // 4: running time 0, start equals end
                    {6, {0, 0, 0, 0, 0}},     // 5: counting kind, time 0
                    {1, {-3, 0, 90, 0, 0}}},  // 6: negative time (damaged)
                   {});
  }
  void TearDown() override { ClearEffectLists(); }
};

TEST_F(CharaEffectAnimTest, ConstantSpeedReachesTheEndExactlyThenFinishes) {
  cCharaEffectAnim a;
  a.Start(1, 0, 0);
  EXPECT_DOUBLE_EQ(a.step, 1.5);
  for (int i = 0; i < 60; ++i) ASSERT_EQ(a.Step(), 0) << i;
  EXPECT_DOUBLE_EQ(a.current, 90.0);
  EXPECT_EQ(a.Step(), 1);  // 91.5 is past the end
}

TEST_F(CharaEffectAnimTest, EqualStartAndEndCountTimeInSixths) {
  cCharaEffectAnim a;
  a.Start(2, 0, 0);
  const int steps = StepsToEnd([&] { return a.Step(); });
  EXPECT_GT(a.counter, 10.0);
  EXPECT_LE(a.counter - a.step, 10.0);
  EXPECT_NEAR(steps, 61, 1);
}

TEST_F(CharaEffectAnimTest, ModesAndRepeat) {
  struct Case {
    int mode, repeat, steps;  // steps to the end, -1: never ends
  } cases[] = {{0, 0, 61}, {1, 0, 61}, {2, 0, 122}, {0, 1, -1}, {2, 1, -1}};
  for (const Case& c : cases) {
    cCharaEffectAnim a;
    a.Start(1, c.mode, c.repeat);
    EXPECT_EQ(StepsToEnd([&] { return a.Step(); }), c.steps) << "mode " << c.mode << " repeat " << c.repeat;
  }
}

TEST_F(CharaEffectAnimTest, BackwardModeRunsFromTheEndToTheStart) {
  cCharaEffectAnim a;
  a.Start(1, 1, 0);
  EXPECT_EQ(a.start, 90);
  EXPECT_EQ(a.end, 0);
  EXPECT_EQ(a.variant, 1);
  a.Step();
  EXPECT_DOUBLE_EQ(a.current, 88.5);
}

TEST_F(CharaEffectAnimTest, RunningTimeZeroEndsOnTheFirstStep) {
  for (int n : {3, 4, 5, 6}) {
    cCharaEffectAnim a;
    a.Start(n, 0, 0);
    EXPECT_EQ(a.Step(), 1) << "entry " << n;
  }
}

class ScrEffectAnimTest : public testing::Test {
 protected:
  void SetUp() override {
    SetEffectLists({}, {{4, {1, 0, 12, 4, 0}},    // 1: split, 0 -> 12 in 6 frames (step 2)
                        {4, {1, 5, 5, 4, 0}},     // 2: fixed entry
                        {1, {1, 0, 0, 60, 0}},    // 3: move, timed by the duration
                        {9, {2, 0, -7, 0, 0}}});  // 4: rotate backwards, step 7/12
  }
  void TearDown() override { ClearEffectLists(); }

  // Steps with the values a handler passes for the entry's kind.
  static int StepAsHandler(cScrEffectAnim& a) {
    const cEdScrEffect& e = a.Element();
    if (e.kind == 1 || e.kind == 2 || e.kind == 3 || e.kind == 8) return a.Step(0, e.param[0], a.step);
    return a.Step(e.param[1], e.param[2], a.step);
  }
};

TEST_F(ScrEffectAnimTest, StepByModeRepeatAndFixedEntries) {
  struct Case {
    int number, mode, repeat, steps;
  } cases[] = {
      {1, 0, 0, 7},    // 2, 4, .. 12 run; 14 ends
      {1, 1, 0, 7},    // 10, 8, .. 0 run; -2 ends
      {1, 2, 0, 14},   // forward, then backward once
      {1, 0, 1, -1},   // repeats from its own start
      {1, 2, 1, -1},   // back and forth without end
      {2, 0, 0, 7},    // counter in sixths passes the duration 1 on the 7th
      {3, 0, 0, 12},   // time in sixths: trunc reaches 2 on the 12th
      {4, 0, 0, 14},   // -7/12 per frame: trunc stays >= -7 until -8.17
  };
  for (const Case& c : cases) {
    cScrEffectAnim a;
    a.Start(c.number, c.mode, c.repeat);
    EXPECT_EQ(StepsToEnd([&] { return StepAsHandler(a); }), c.steps)
        << "entry " << c.number << " mode " << c.mode << " repeat " << c.repeat;
  }
}

TEST_F(ScrEffectAnimTest, RestartLoadsTheOtherVariantInModeTwo) {
  cScrEffectAnim a;
  a.Start(1, 2, 0);
  for (int i = 0; i < 7; ++i) StepAsHandler(a);
  EXPECT_EQ(a.variant, 1);
  EXPECT_DOUBLE_EQ(a.current, 12.0);  // the backward run starts at the end value
  EXPECT_EQ(a.number, 1);
}

}  // namespace
