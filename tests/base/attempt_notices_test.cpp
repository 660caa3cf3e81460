#include "base/attempt_notices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/temp_dir.h"

namespace {

struct AttemptNoticesTest : ::testing::Test {
  qmtest::TempDir dir;
  void SetUp() override {
    ASSERT_TRUE(CreateGameLog("Report_Game.txt"));
    EndRunNotices();  // nothing left of another test's attempt or run
    ASSERT_TRUE(CreateGameLog("Report_Game.txt"));
  }
  std::string Log() const { return dir.Read("Report_Game.txt"); }
};

TEST_F(AttemptNoticesTest, EachLineIsWrittenOnceAnAttemptAndItsRepeatsCountedAtTheEnd) {
  for (int i = 0; i < 1000; ++i) AttemptNotice("code text refused: %s", i % 2 ? "nested too deep" : "too long");
  AttemptNotice("once");
  EXPECT_EQ(Log(), "code text refused: too long\ncode text refused: nested too deep\nonce\n");
  EndAttemptNotices();
  EXPECT_EQ(Log(),
            "code text refused: too long\ncode text refused: nested too deep\nonce\n"
            "code text refused: too long: 499 more times this attempt\n"
            "code text refused: nested too deep: 499 more times this attempt\n");
  // The next attempt names it again; an attempt without repeats adds no count.
  ASSERT_TRUE(CreateGameLog("Report_Game.txt"));
  AttemptNotice("code text refused: too long");
  EndAttemptNotices();
  EndAttemptNotices();
  EXPECT_EQ(Log(), "code text refused: too long\n");
}

// Lines that differ every time (a loop cut, with its sizes) are written up
// to the attempt's budget, then only counted.
TEST_F(AttemptNoticesTest, AnAttemptWritesNoMoreThanItsBudget) {
  const int kNotices = 100000;
  for (int i = 0; i < kNotices; ++i) AttemptNotice("loop of %d x 3 commands cut at 1000000 commands", i);
  const std::string during = Log();
  EXPECT_LE(during.size(), kAttemptNoticeBytes + 100);
  EXPECT_NE(during.find("loop of 0 x 3 commands cut"), std::string::npos);
  EXPECT_NE(during.find("further notices of this attempt are counted, not logged"), std::string::npos);
  EndAttemptNotices();
  const std::string after = Log();
  EXPECT_LE(after.size(), during.size() + 100);
  std::size_t lines = 0;
  for (char c : during) lines += c == '\n' ? 1 : 0;
  const std::string counted = std::to_string(kNotices - (lines - 1)) + " notices of this attempt not logged\n";
  EXPECT_EQ(after.substr(during.size()), counted);
}

std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Attempts that end at once, each with its budget of first lines and its
// count lines: together they stop at the run's budget, and only the run's
// end adds one line, with the number of lines left out. The next run
// writes again.
TEST_F(AttemptNoticesTest, TheRunsAttemptsTogetherWriteNoMoreThanItsBudget) {
  // 150 missing files asked for twice: past the attempt's budget, with repeats.
  auto attempt = [] {
    for (int twice = 0; twice < 2; ++twice)
      for (int i = 0; i < 150; ++i) AttemptNotice("Midi bgm\\missing%d.mid Create cannot be opened", i);
    EndAttemptNotices();
  };
  attempt();
  const std::size_t linesOfOne = LineCount(Log());
  EndRunNotices();
  EXPECT_EQ(LineCount(Log()), linesOfOne) << "a run within its budget leaves nothing out";

  ASSERT_TRUE(CreateGameLog("Report_Game.txt"));
  constexpr std::size_t kAttempts = 200;
  for (std::size_t i = 0; i < kAttempts; ++i) attempt();
  const std::string during = Log();
  EXPECT_LE(during.size(), kRunNoticeBytes);
  EXPECT_GT(during.size(), kRunNoticeBytes - 200);
  EndRunNotices();
  const std::string after = Log().substr(during.size());
  const std::size_t left = kAttempts * linesOfOne - LineCount(during);
  EXPECT_EQ(after, std::to_string(left) + " notice lines of this run not logged\n");

  ASSERT_TRUE(CreateGameLog("Report_Game.txt"));
  attempt();
  EXPECT_EQ(LineCount(Log()), linesOfOne);
}

// A notice raised thousands of times a frame is written like any other:
// once an attempt, its repeats (however they were raised) counted at the
// end, again in the next attempt; past the budget, counted as not logged.
TEST_F(AttemptNoticesTest, AFrequentNoticeIsWrittenAndCountedAsAnyOther) {
  FrequentNotice refused;
  for (int i = 0; i < 1000; ++i) refused("launch refused: %d held", 5);
  AttemptNotice("launch refused: %d held", 5);
  EndAttemptNotices();
  EXPECT_EQ(Log(), "launch refused: 5 held\nlaunch refused: 5 held: 1000 more times this attempt\n");
  ASSERT_TRUE(CreateGameLog("Report_Game.txt"));
  refused("launch refused: %d held", 7);
  EXPECT_EQ(Log(), "launch refused: 7 held\n");
  EndAttemptNotices();
  ASSERT_TRUE(CreateGameLog("Report_Game.txt"));
  int filler = 0;
  while (Log().find("further notices") == std::string::npos) AttemptNotice("filler %d", filler++);
  for (int i = 0; i < 10; ++i) refused("launch refused: %d held", 9);
  const std::string during = Log();
  EXPECT_EQ(during.find("launch refused"), std::string::npos);
  EndAttemptNotices();
  EXPECT_EQ(Log().substr(during.size()), "11 notices of this attempt not logged\n");
}

}  // namespace
