// The expression language of the code command: values, assignments with
// their clamps and side effects, errors and hostile texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "chara/code_cmd.h"
#include "base/string_helpers.h"
#include "chara/code_words.h"
#include "flow_fixture.h"
#include "platform/os/crt_rand.h"

namespace {

using flowtest::FlowWorld;

struct CodeCmdTest : FlowWorld {
  cChara& me() { return Hero(); }
  // The text's value, the error flag after it, and the message boxes shown.
  int Eval(const std::string& text, bool* failed = nullptr, std::string* boxes = nullptr) {
    RunCodeCmd("", me());  // clears the error flag
    testing::internal::CaptureStderr();
    const int value = ReduceParens(text, &me());
    const std::string err = testing::internal::GetCapturedStderr();
    if (failed) *failed = CodeCmdFailed();
    if (boxes) *boxes = err;
    return value;
  }
  int Run(const std::string& text, std::string* boxes = nullptr) {
    testing::internal::CaptureStderr();
    const int ok = RunCodeCmd(text, me());
    const std::string err = testing::internal::GetCapturedStderr();
    if (boxes) *boxes = err;
    return ok;
  }
};

TEST_F(CodeCmdTest, ValuesOfTexts) {
  common[5] = 7;
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {
      {"2 * 3 + 4", 10},
      {"2 + 3 * 4", 14},
      {"10 - 4 - 3", 3},            // left to right
      {"(2 + 3) * 4", 20},
      {"((1 + 1) * (2 + 2))", 8},
      {"-7 / 2", -3},
      {"-7 % 2", -1},
      {"2147483647 + 1", INT_MIN},  // wraps
      {"-2147483648 / -1", INT_MAX},
      {"-2147483648 % -1", 0},
      {"99999999999 + 0", INT_MAX}, // constants saturate
      {"C5 * 2 + 1", 15},
      {"foo(1)", 0},                // not a function: a word read as 0
      {"3x + 2", 5},                // a word's leading number
      {"", 0},
      {"   4   ", 4},
  };
  for (const Case& c : cases) {
    bool failed = true;
    EXPECT_EQ(Eval(c.text, &failed), c.value) << c.text;
    EXPECT_FALSE(failed) << c.text;
  }
}

// A command run again keeps its parsed text and takes the text again when
// it has changed; a copy of the parsed text follows its own command.
TEST_F(CodeCmdTest, AParsedTextFollowsItsCommandsText) {
  struct Step {
    std::string text;
    int s1;
  };
  const Step steps[] = {
      {"S1 = S1 + 1", 1},
      {"S1 = S1 + 1", 2},
      {"S1 = S1 * 5", 10},
      {"S1 = (S1 - 4) * 2", 12},
      {"S1 = rand(3,3) + S1", 15},
      {std::string("S1 = S1 - 1\0S1 = 0", 19), 14},  // the text ends at its zero byte
      {"S1 = S1 + 1", 15},
      {"S1 = 7 + sys.S1", 22},
  };
  std::shared_ptr<const CodeProgram> parsed;
  for (const Step& step : steps) {
    EXPECT_EQ(RunCodeCmd(step.text, me(), parsed), 1) << step.text;
    EXPECT_EQ(stageVars[1], step.s1) << step.text;
  }
  std::shared_ptr<const CodeProgram> copy = parsed;
  RunCodeCmd("S2 = S2 + 3", me(), copy);
  RunCodeCmd("S1 = 7 + sys.S1", me(), parsed);
  EXPECT_EQ(stageVars[2], 3);
  EXPECT_EQ(stageVars[1], 29);
  // An error stops the run each time, not only when first parsed.
  for (int i = 0; i < 2; ++i) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunCodeCmd("S1 = S1 / 0", me(), parsed), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(CodeCmdFailed());
    EXPECT_EQ(stageVars[1], 29);
  }
}

// A text changed in one byte, its length kept, is taken again: whichever
// byte it is, for the short lengths a command's text has.
TEST_F(CodeCmdTest, AParsedTextSeesAChangeOfAnyByte) {
  std::shared_ptr<const CodeProgram> parsed;
  for (std::size_t digits = 1; digits <= 13; ++digits) {
    std::string text = "S1 = " + std::string(digits, '1');
    ASSERT_EQ(RunCodeCmd(text, me(), parsed), 1);
    for (std::size_t at = 5; at < text.size(); ++at) {
      text[at] = '2';
      ASSERT_EQ(RunCodeCmd(text, me(), parsed), 1);
      EXPECT_EQ(parsed->source, text);
      EXPECT_EQ(stageVars[1], std::min(SaturatingAtoi(text.c_str() + 5), 999999)) << text;
      text[at] = '1';
    }
  }
}

TEST_F(CodeCmdTest, OldExpressionRuleKeepsTheRightOperand) {
  system.m_bRule752 = 1;
  EXPECT_EQ(Eval("2 * 3 + 4"), 7);
}

// A command's flat text runs by the reductions planned when it was parsed;
// reduced the long way it leaves the same values, error flag and messages,
// under either expression rule.
TEST_F(CodeCmdTest, PlannedReductionsMatchTheLongWay) {
  const char* const texts[] = {
      "C1 = C1 + 1",       "C1 = 2 * 3 + 4",    "C1 = 2 + 3 * 4 - 10 / 3 % 2", "C1 = 10 - 4 - 3",
      "C1 = C2 = 5",       "C1 = S1 + C2 = 3",  "C1 = * 2",                   "C1 = + 3",
      "C1 =",              "= 1",               "+ 3",                        "C1 = 5 -",
      "C1 = C2 * S1 * 2",  "C1 = 7 / 0",        "C1 = 999999999 * 9",         "S1 = C1 - C2 - S1 - 1",
      "C1 = 4 % 3 * 2 + 1 = 2", "3 4 + 5",      "C1 C2 = 6",                  "",
      "C1 = C1 * C1 + C1", "C1 = 999999 + 5",   "C1 = 2147483647 + 1",        "C1 = -999999 - 9",
      "C1 = C2 = C1 + 1",  "my.C1 = my.C2 - 1", "tg1.C1 = 1",                 "C1 = tg1.C2",
      "C1 = + = 2",        "5 = 1",             "C1 + 1 = 2",                 "C1 = hp + 1",
      "S1 = S1 + 1 S2",    "S1 = S0 + C0",      "C1 = 5 C2 = 6",              "sys.C1 = 3",
      "C1 = C5000 + 1",    "S1 = 2 * S-1",
  };
  struct Outcome {
    bool failed;
    std::int32_t c1, c2, s1;
    std::string boxes;
  };
  for (int rule : {0, 1}) {
    system.m_bRule752 = rule;
    for (const char* text : texts) {
      const auto run = [&](bool planned) {
        common[1] = 3;
        common[2] = 4;
        stageVars[1] = 5;
        RunCodeCmd("", me());
        testing::internal::CaptureStderr();
        if (planned) RunCodeCmd(text, me());
        else EvalFlatExpr(text, &me());
        const std::string boxes = testing::internal::GetCapturedStderr();
        return Outcome{CodeCmdFailed(), common[1], common[2], stageVars[1], boxes};
      };
      const Outcome planned = run(true);
      const Outcome longWay = run(false);
      SCOPED_TRACE(testing::Message() << "rule " << rule << ": " << text);
      EXPECT_EQ(planned.failed, longWay.failed);
      EXPECT_EQ(planned.c1, longWay.c1);
      EXPECT_EQ(planned.c2, longWay.c2);
      EXPECT_EQ(planned.s1, longWay.s1);
      EXPECT_EQ(planned.boxes, longWay.boxes);
    }
  }
}

// The texts whose plan reads plain values and can fail at no step: the
// words of the running character only, "+" "-" "*" and "=" into a variable.
TEST(CodePlans, DirectOnlyWhereNoStepCanFail) {
  struct Case {
    const char* text;
    bool direct;
  };
  const Case cases[] = {
      {"S1 = S1 + 1", true},   {"C1 = C2 * 3 - S4", true}, {"my.C1 = 2", true},     {"C1 = 5 - C2", true},
      {"3 + 4", true},         {"", true},                 {"C1 = 6 / 2", false},   {"C1 = 6 % 4", false},
      {"tg1.C1 = 1", false},   {"sys.C1 = 1", false},      {"C1 = hp", false},      {"C1 = time", false},
      {"5 = 1", false},        {"C1 + 1 = 2", false},      {"C1 = +", false},       {"foo.C1 = 1", false},
  };
  for (const Case& c : cases) {
    std::vector<CodeWord> words;
    SplitCodeWords(c.text, words);
    for (bool keepRight : {false, true}) {
      const CodeReductions plan = PlanReductions(words, keepRight);
      EXPECT_EQ(plan.direct, c.direct) << c.text << (keepRight ? " keeping the right operand" : "");
    }
  }
}

TEST_F(CodeCmdTest, AssignmentsClampAndStore) {
  common[5] = 7;
  EXPECT_EQ(Run("C5 = C5 * 2 + 1"), 1);
  EXPECT_EQ(common[5], 15);
  EXPECT_EQ(Run("hp = hp + 10"), 1);
  EXPECT_EQ(me().hp, 60);
  EXPECT_EQ(Run("hp = hp + 1000"), 1);
  EXPECT_EQ(me().hp, 100);
  EXPECT_EQ(Run("hp = 3.5"), 1);  // "3." after another word is dropped
  EXPECT_EQ(me().hp, 5);
  EXPECT_EQ(Run("hp = 5 sp = 3"), 1);
  EXPECT_EQ(me().sp, 3);
  EXPECT_EQ(Run("cid = 300"), 1);
  EXPECT_EQ(me().def.charaId, 99);
  EXPECT_EQ(Run("imp = -300"), 1);
  EXPECT_EQ(static_cast<std::int8_t>(me().def.bodyImpact), -20);
  EXPECT_EQ(Run("S3 = 5000000"), 1);
  EXPECT_EQ(stageVars[3], 999999);
  EXPECT_EQ(Run("v1 = v1 + 1"), 1);
  EXPECT_EQ(me().variables[1], 1);
  me().hp = 0;
  EXPECT_EQ(Run("mhp = 10"), 1);
  EXPECT_EQ(me().def.maxHp, 10);
  EXPECT_EQ(me().hp, 1);
}

TEST_F(CodeCmdTest, RandomValuesAndArguments) {
  platform::srand(5);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(Run("S3 = rand(6, 1)"), 1);
    EXPECT_GE(stageVars[3], 1);
    EXPECT_LE(stageVars[3], 6);
  }
  bool failed = false;
  Eval("rand(1,,6)", &failed);  // empty arguments are skipped
  EXPECT_FALSE(failed);
  for (const char* bad : {"rand(1)", "rand()", "rand(1,2,3)", "C1 = rand(1,2"}) {
    Eval(bad, &failed);
    EXPECT_TRUE(failed) << bad;
  }
}

TEST_F(CodeCmdTest, LivesStayUnlimited) {
  Progress.m_nLivesLeft = kUnlimitedLives;
  EXPECT_EQ(Eval("life"), 100);
  EXPECT_EQ(Run("life = 5"), 1);
  EXPECT_EQ(Progress.m_nLivesLeft, kUnlimitedLives);
  system.m_bInfiniteLivesZero = 1;
  EXPECT_EQ(Eval("life"), 0);
  Progress.m_nLivesLeft = 3;
  EXPECT_EQ(Run("life = 500"), 1);
  EXPECT_EQ(Progress.m_nLivesLeft, 99);
}

TEST_F(CodeCmdTest, ErrorsSetTheFlagAndShowTheirMessage) {
  struct Case {
    const char* text;
    const char* message;  // empty: no box
  };
  const Case cases[] = {
      {"hp = (3 / 0)", "0除算が行われました！(3 / 0)"},
      {"(1 + 2", "\")\"が見つかりません！"},
      {"rand(1)", "関数 rand の引数が不正です！"},
      {"C1 = rand(1,2", "関数 rand で\")\"が見つかりません！"},
      {".hp = 1", "オブジェクト \".\" が認識できません！"},
      {"foo.hp = 1", "オブジェクト \"foo.\" が認識できません！"},
      {"$v[0] = $v[0] + 1", "代入先が不正です！"},
      {"hp = sp = 3", "代入先が不正です！"},
      {"tg.hp = 0", ""},   // empty target slot: no box
      {"sys.hp = 1", ""},  // no character after sys
  };
  for (const Case& c : cases) {
    std::string boxes;
    EXPECT_EQ(Run(c.text, &boxes), 0) << c.text;
    if (*c.message) EXPECT_NE(boxes.find(c.message), std::string::npos) << c.text << "\n" << boxes;
    else EXPECT_EQ(boxes.find("messagebox"), std::string::npos) << c.text << "\n" << boxes;
  }
}

TEST_F(CodeCmdTest, ErrorsKeepWhatWasAlreadyAssigned) {
  me().sp = 7;
  EXPECT_EQ(Run("hp = (3 / 0)"), 0);
  EXPECT_EQ(me().hp, 0);  // the group gave 0, the assignment still ran
  me().hp = 20;
  EXPECT_EQ(Run("hp = sp = 3"), 0);
  EXPECT_EQ(me().hp, 7);  // the old SP
  EXPECT_EQ(me().sp, 7);
  me().hp = 20;
  EXPECT_EQ(Run("tg.hp = 0"), 0);
  EXPECT_EQ(me().hp, 20);
}

TEST_F(CodeCmdTest, TargetsAndTheHero) {
  cCpuChara& other = AddCpu();
  me().SetTargetSlot(1, &other, 1);
  EXPECT_EQ(Run("tg2.hp = 0"), 1);
  EXPECT_EQ(other.hp, 0);
  me().SetTargetSlot(0, &other, 1);
  EXPECT_EQ(Run("tg.v2 = 9"), 1);
  EXPECT_EQ(other.variables[2], 9);
  EXPECT_EQ(Eval("pl.hp"), me().hp);
}

TEST_F(CodeCmdTest, HostileTextsEndCleanly) {
  bool failed = false;
  const std::string deep = std::string(10000, '(') + "1" + std::string(10000, ')');
  Eval(deep, &failed);
  EXPECT_TRUE(failed);
  const std::string nested = std::string(100, '(') + "1" + std::string(100, ')');
  Eval(nested, &failed);
  EXPECT_TRUE(failed);  // deeper than the nesting cap
  const std::string fine = std::string(30, '(') + "1" + std::string(30, ')');
  EXPECT_EQ(Eval(fine, &failed), 1);
  EXPECT_FALSE(failed);
  std::string longText = "C1 = 1";
  while (longText.size() <= kMaxCodeText) longText += " + 1";
  Eval(longText, &failed);
  EXPECT_TRUE(failed);
  // A group whose value makes the text too long after the substitution.
  std::string grows = std::string(kMaxCodeText - 4, ' ') + "(1)";
  Eval(grows, &failed);
  EXPECT_FALSE(failed);
  Eval("C1 = 5 +", &failed);  // an operator with nothing after it
  EXPECT_TRUE(failed);
  Eval("* 5", &failed);
  EXPECT_TRUE(failed);
  Eval(std::string("C1 = 2\0 / 0", 11), &failed);  // the text ends at its zero byte
  EXPECT_FALSE(failed);
}

}  // namespace
