// Comparisons, percentages and the assignment operators at each width.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "chara/var_ops.h"

namespace {

enum { kEq, kNe, kGe, kLe, kGt, kLt, kDiv, kNotDiv };

TEST(CompareValues, OperatorsIncludingDivisibility) {
  struct Case {
    std::int32_t left, right;
    int op;
    bool expected;
  };
  const Case cases[] = {
      {3, 3, kEq, true},        {3, 4, kNe, true},      {4, 4, kGe, true},      {5, 4, kLe, false},
      {5, 4, kGt, true},        {4, 5, kLt, true},      {-6, 3, kDiv, true},    {7, 0, kNotDiv, false},
      {7, 0, kDiv, true},       {7, 2, kNotDiv, true},  {9, -3, kDiv, true},    {INT_MIN, -1, kDiv, true},
      {INT_MIN, 7, kNotDiv, true}, {1, 1, 8, false},    {1, 1, -1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompareValues(c.left, c.right, c.op), c.expected) << c.left << " op " << c.op << " " << c.right;
}

TEST(CompareValues, NarrowFormsCompareAtTheirWidth) {
  // A byte-wide property against 300 compares with its low byte, 44.
  EXPECT_TRUE(CompareBytes(44, static_cast<std::int8_t>(300), kEq));
  EXPECT_TRUE(CompareShorts(-1, static_cast<std::int16_t>(65535), kEq));
  EXPECT_TRUE(CompareBytes(-128, 2, kDiv));
}

TEST(PercentOf, RoundsHalvesAwayFromZeroFromTheWrappedProduct) {
  EXPECT_EQ(PercentOf(1, -50), -1);
  EXPECT_EQ(PercentOf(1, 50), 1);
  EXPECT_EQ(PercentOf(1, 49), 0);
  EXPECT_EQ(PercentOf(200, 25), 50);
  // 65536 x 65536 wraps to 0 before the percentage is taken.
  EXPECT_EQ(PercentOf(65536, 65536), 0);
  EXPECT_EQ(PercentOf(INT_MIN, 1), -21474836);
  EXPECT_EQ(PercentOfByte(-128, 50), -64);
}

TEST(ApplyVarOp, ThirtyTwoBitOperatorsWithClamps) {
  struct Case {
    std::int32_t target, value;
    int op;
    std::int32_t expected;
  };
  const Case cases[] = {
      {5, 7, 0, 7},
      {999990, 100, 1, 999999},
      {-999990, 100, 2, -999999},
      {600000, 10000, 3, 999999},   // positive product wrapped: saturates at the top
      {-600000, 10000, 3, -999999},
      {4096, 1048576, 3, 0},        // wraps to exactly 0
      {-7, 2, 4, -3},               // truncates toward zero
      {-7, 2, 5, -1},               // remainder keeps the target's sign
      {7, 0, 4, 7},                 // by zero leaves the target
      {7, 0, 5, 7},
      {7, -1, 5, 0},
      {200, 50, 6, 100},
      {5, 1, 9, 5},                 // unknown operator: no change
  };
  for (const Case& c : cases) {
    std::int32_t target = c.target;
    ApplyVarOp(target, c.value, c.op, -999999, 999999);
    EXPECT_EQ(target, c.expected) << c.target << " op " << c.op << " " << c.value;
  }
}

TEST(ApplyVarOp, ExtremesNeverTrap) {
  std::int32_t target = INT_MIN;
  ApplyVarOp(target, -1, 4, INT_MIN, INT_MAX);
  EXPECT_EQ(target, INT_MAX);
  target = INT_MIN;
  ApplyVarOp(target, -1, 5, INT_MIN, INT_MAX);
  EXPECT_EQ(target, 0);
  target = INT_MAX;
  ApplyVarOp(target, 1, 1, INT_MIN, INT_MAX);
  EXPECT_EQ(target, INT_MIN);  // the add wraps; the clamp allows everything
  target = INT_MIN;
  ApplyVarOp(target, -1, 3, INT_MIN, INT_MAX);
  EXPECT_EQ(target, INT_MAX);  // same signs, negative product: the top
}

TEST(ApplyVarOp, NarrowWidthsWrapBeforeTheClamp) {
  std::int8_t id = 99;
  ApplyVarOpByte(id, 100, 1, 0, 99);  // 199 wraps to -57, clamped to 0
  EXPECT_EQ(id, 0);
  std::int8_t impact = -128;
  ApplyVarOpByte(impact, -1, 4, -128, 127);  // 128 wraps at 8 bits
  EXPECT_EQ(impact, -128);
  std::int8_t small = 100;
  ApplyVarOpByte(small, 2, 3, -20, 20);  // 200 wraps negative with same signs: high
  EXPECT_EQ(small, 20);
  std::int16_t stop = 30000;
  ApplyVarOpShort(stop, 30000, 1, 0, 200);  // wraps negative, clamped to 0
  EXPECT_EQ(stop, 0);
  std::int16_t mark = 50;
  ApplyVarOpShort(mark, 3, 5, 0, 119);
  EXPECT_EQ(mark, 2);
}

}  // namespace
