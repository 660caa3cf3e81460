/*
 * Pins down, case by case, how FormatNumber pads and signs integers, how DigitCount counts the
 * digits of a magnitude, how CountEqual tallies matches and how FormatTimeText splits a count into
 * minutes, seconds and hundredths, including the INT_MIN and INT_MAX extremes.
 */
#include "records/number_text.h"

#include <gtest/gtest.h>

#include <climits>

// The sign goes before the padding, so -7 at width 3 without zeros gives "-  7", and a value wider
// than digits is written whole, never cut.
TEST(NumberText, FormatNumberTable) {
  struct Case {
    int v, digits;
    bool zero, plus;
    const char* text;
  } cases[] = {
      {7, 3, true, false, "007"},      {7, 3, false, false, "  7"},   {-7, 3, false, false, "-  7"},
      {42, 0, false, true, "+42"},     {0, 3, false, false, "  0"},   {12345, 3, true, false, "12345"},
      {-5, 3, true, false, "-005"},    {0, 0, false, true, "+0"},     {INT_MIN, 0, false, false, "-2147483648"},
      {INT_MAX, 2, true, false, "2147483647"}, {INT_MIN, 12, true, false, "-002147483648"},
  };
  for (const Case& c : cases) {
    std::string out;
    FormatNumber(out, c.v, c.digits, c.zero, c.plus);
    EXPECT_EQ(out, c.text) << c.v << " " << c.digits;
  }
}

TEST(NumberText, DigitCountAndCountEqual) {
  EXPECT_EQ(DigitCount(0), 1);
  EXPECT_EQ(DigitCount(9), 1);
  EXPECT_EQ(DigitCount(10), 2);
  EXPECT_EQ(DigitCount(-99), 2);
  EXPECT_EQ(DigitCount(INT_MIN), 10);
  EXPECT_EQ(DigitCount(INT_MAX), 10);
  EXPECT_EQ(CountEqual({-1, 2, -1, -1}, -1), 3);
  EXPECT_EQ(CountEqual({}, 0), 0);
}

// 12345 hundredths is 123 seconds and 45, so 02:03.45; minutes are not capped at two digits, as
// 600000 gives 100:00.00.
TEST(NumberText, TimeText) {
  struct Case {
    int t;
    const char* text;
  } cases[] = {{0, "00:00.00"}, {12345, "02:03.45"}, {600000, "100:00.00"}, {5999, "00:59.99"},
               {INT_MAX, "357913:56.47"}};
  for (const Case& c : cases) {
    std::string out;
    FormatTimeText(out, c.t);
    EXPECT_EQ(out, c.text);
  }
  std::string out;
  FormatTimeText(out, INT_MIN);  // no undefined arithmetic, a text comes out
  EXPECT_FALSE(out.empty());
}
