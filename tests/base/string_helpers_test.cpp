/*
 * Tests the small string helpers: StrMid's handling of start and count, StrSync's cut at a zero
 * byte, RandRange for either order of its ends and for the full int span, double-byte pairs and
 * character counts, and formatting of any length.
 */
#include <gtest/gtest.h>

#include <climits>

#include "base/format.h"
#include "base/string_helpers.h"
#include "platform/os/crt_rand.h"
#include "platform/os/text.h"

namespace {

TEST(StrMid, FollowsItsRulesForStartAndCount) {
  struct Case {
    int start;
    int count;
    const char* expected;
  };
  // A start before 0 keeps only the part of the count that falls inside the text: -2, 3 gives "a".
  const Case cases[] = {
      {2, 3, "cde"}, {4, 10, "ef"}, {7, 1, ""},  {6, 1, ""},
      {-2, 3, "a"},  {3, 0, ""},    {-5, 3, "abcdef"}, {0, -1, "abcdef"},
      {INT_MIN, INT_MIN, "abcdef"}, {2, INT_MAX, "cdef"},
  };
  for (const Case& c : cases) {
    std::string s = "abcdef";
    EXPECT_EQ(StrMid(s, c.start, c.count), c.expected) << c.start << ", " << c.count;
  }
  // StrMid first cuts s itself at its zero byte, so the call also changes withZero.
  std::string withZero("abc\0def", 7);
  EXPECT_EQ(StrMid(withZero, 1, 5), "bc");
  EXPECT_EQ(withZero, "abc");
}

TEST(StrSync, CutsAtTheFirstZeroByte) {
  std::string s(16, '\0');
  s.replace(0, 5, "hello");
  EXPECT_EQ(StrSync(s), 5);
  EXPECT_EQ(s, "hello");
}

TEST(RandRange, StaysWithinBothEndsInEitherOrder) {
  platform::srand(1);
  bool seen[4] = {};
  for (int i = 0; i < 200; ++i) {
    int a = RandRange(5, 2);
    int b = RandRange(2, 5);
    ASSERT_TRUE(a >= 2 && a <= 5 && b >= 2 && b <= 5);
    seen[a - 2] = seen[b - 2] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
  EXPECT_EQ(RandRange(7, 7), 7);
}

TEST(RandRange, AFullIntSpanDoesNotOverflow) {
  platform::srand(1);
  // The span INT_MAX - INT_MIN + 1 needs 64 bits; rand() gives 41 first.
  EXPECT_EQ(RandRange(INT_MIN, INT_MAX), INT_MIN + 41);
  // With the ends reversed the range is -1 to INT_MAX, and the second draw after srand(1) adds
  // 18467.
  EXPECT_EQ(RandRange(INT_MAX, -1), -1 + 18467);
}

TEST(DoubleByteText, PairsAndCharacterCounts) {
  EXPECT_TRUE(IsDbcsPair("\x95\x5C"));
  EXPECT_TRUE(IsDbcsPair("\xE0\x40"));
  EXPECT_FALSE(IsDbcsPair("\x95\x3F"));
  EXPECT_FALSE(IsDbcsPair("A\x95"));
  EXPECT_FALSE(IsDbcsPair("\x95"));  // the terminator is no trail byte
  EXPECT_EQ(CountChars(Sjis("表ソ") + "A\n"), 3);
  // CR LF counts as one character: a, CR LF and b make 3.
  EXPECT_EQ(CountChars("a\r\nb"), 3);
  // A lone lead byte at the end still counts as one character.
  EXPECT_EQ(CountChars("\x95"), 1);
  EXPECT_EQ(CountChars(""), 0);
}

TEST(Formatting, TakesAnyLengthAndCutsAtAZeroByte) {
  std::string s;
  FormatString(s, "%s", std::string(5119, 'x').c_str());
  EXPECT_EQ(s.size(), 5119u);
  FormatString(s, "%s%d", std::string(6000, 'y').c_str(), 7);
  EXPECT_EQ(s.size(), 6001u);
  // %c with 0 writes a zero byte, and the result stops there.
  FormatString(s, "ab%cde", 0);
  EXPECT_EQ(s, "ab");
  FormatString(s, "%s", "");
  EXPECT_EQ(s, "");
  EXPECT_EQ(AppendFormat(s, "%d-%s", 1, "x"), "1-x");
  EXPECT_EQ(AppendFormat(s, "%%"), "1-x%");
}

}  // namespace
