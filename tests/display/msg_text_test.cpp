// The escapes of message texts: variables by kind and number, width, plus
// sign, leading zeros, the "." that goes with an escape, and the escapes
// that stay as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/msg_text.h"

namespace {

struct Case {
  const char* text;
  const char* expanded;
};

class ExpandMsgTextTest : public testing::Test {
 protected:
  void SetUp() override {
    common[7] = 42;
    common[8] = -5;
    common[3] = 1234;
    stage[7] = 9;
    stage[999] = 77;
    stage[0] = 13;  // what a checked access past the list falls back on
    common[1000] = 2147483647;
    common[2] = -2147483647 - 1;
  }
  std::string Expand(const char* text) {
    std::string s = text;
    ExpandMsgText(s, common, stage);
    return s;
  }
  std::vector<int> common = std::vector<int>(1001, 0);
  std::vector<int> stage = std::vector<int>(1000, 0);
};

TEST_F(ExpandMsgTextTest, FormatsOfTheVariables) {
  const Case cases[] = {
      {"#C7.", "42"},
      {"#C7_5", "   42"},
      {"#C7_5Z", "00042"},
      {"#C7_3P", "+ 42"},
      {"#C8_3", "-  5"},
      {"#c7_5z", "00042"},        // lower-case letters
      {"#C7_12", "42"},           // one-digit width: the later digit replaces it
      {"#C7_1", "42"},            // a width below the digits is ignored
      {"#C7_0Z", "42"},
      {"#C3_2", "1234"},
      {"#C1000", "2147483647"},
      {"#C2", "-2147483648"},     // the most negative value keeps all its digits
      {"#S7", "9"},
      {"#s999.", "77"},
      {"#CS7", "42"},             // common wins over stage
      {"#SC7", "42"},
      {"#7C", "42"},              // the letter may follow the digits
      {"x#C7.y", "x42y"},         // "." ends the escape and goes with it
      {"#C7..", "42."},
      {"#C7 pts", "42 pts"},      // other characters end it and stay
      {"#C3_9_", "     1234_"},   // the second "_" ends it and stays
      {"#C7#S7", "429"},          // one escape ends where the next begins
      {"#C7", "42"},              // the end of the text ends it
      {"#S0", "#S0"},             // numbers outside 1..1000 stay
      {"#S1001", "#S1001"},
      {"#C0.", "#C0."},
      {"#7", "#7"},               // no kind: stays
      {"#", "#"},
      {"##C7", "#42"},
      {"#S99999999999999999999", "#S99999999999999999999"},  // no overflow: out of range
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.expanded) << c.text;
}

TEST_F(ExpandMsgTextTest, StageVariableThousandGoesThroughTheCheckedAccess) {
  // The stage list has 1000 entries: variable 1000 is past it and element
  // 0 stands in (the bad index itself is logged and closes the program).
  EXPECT_EQ(Expand("#S1000"), "13");
}

TEST_F(ExpandMsgTextTest, DoubleByteCharactersAreSkippedAsPairs) {
  // "表" is 0x95 0x5C: the trail byte is a backslash, no escape starts in it;
  // the escape after the pair is expanded.
  EXPECT_EQ(Expand("\x95\x5C#C7."), "\x95\x5C" "42");
  EXPECT_EQ(Expand("\x82\xA0#S7\x82\xA0"), "\x82\xA0" "9\x82\xA0");
}

}  // namespace
