// Key conditions against input sequence buffers fed frame by frame.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "kit/input.h"
#include "chara/key_sequence.h"
#include "data/event/condition.h"

namespace {

// Direction words: 1 left, 2 right, 4 up, 8 down. Keys: 1 left, 2 right,
// 4 down, 11 the first button.
constexpr int kLeft = 1, kRight = 2, kDown = 8;
constexpr int kKeyLeft = 1, kKeyRight = 2, kKeyDown = 4, kKeyButton1 = 11;

// Frames of {direction word, button word}, each held `count` frames.
cInput Feed(const std::vector<std::pair<std::pair<int, int>, int>>& runs) {
  cInput input;
  for (const auto& [words, count] : runs) {
    for (int i = 0; i < count; ++i) {
      input.m_wDirection = static_cast<WORD>(words.first);
      input.m_wButtons = static_cast<WORD>(words.second);
      input.RecordSequences();
    }
  }
  return input;
}

cEdKeyCond Cond(std::vector<std::pair<int, int>> keys, int minFrames = 0, int maxFrames = 0, bool anyTime = true,
                int rule = 0, bool relative = false) {
  cEdKeyCond c;
  for (const auto& [key, requirement] : keys) c.keys[static_cast<std::size_t>(key)] = static_cast<std::uint8_t>(requirement);
  c.minFrames = static_cast<std::int16_t>(minFrames);
  c.maxFrames = static_cast<std::int16_t>(maxFrames);
  c.anyTime = anyTime ? 1 : 0;
  c.rule = static_cast<std::uint8_t>(rule);
  c.relative = relative ? 1 : 0;
  return c;
}

bool Matches(const cInput& input, const std::vector<cEdKeyCond>& conds, int gap, bool mirror = false,
             bool overlap = false) {
  return KeySequenceMatcher(input, mirror, overlap).MatchKeySequence(conds, gap, false);
}

TEST(KeySequence, HeldButtonWithinItsFrameWindow) {
  const std::vector<cEdKeyCond> conds = {Cond({{kKeyButton1, 1}}, 1, 5, false)};
  for (int held = 1; held <= 7; ++held) {
    const cInput input = Feed({{{0, 0}, 3}, {{0, 1}, held}});
    EXPECT_EQ(Matches(input, conds, 0), held <= 5) << held;
  }
}

TEST(KeySequence, TwoStepsWithinTheGap) {
  const std::vector<cEdKeyCond> conds = {Cond({{kKeyDown, 1}}), Cond({{kKeyRight, 1}})};
  const cInput direct = Feed({{{kDown, 0}, 3}, {{kRight, 0}, 1}});
  EXPECT_TRUE(Matches(direct, conds, 0));
  // Two neutral frames between the steps: the gap must reach back over them.
  const cInput paused = Feed({{{kDown, 0}, 3}, {{0, 0}, 2}, {{kRight, 0}, 1}});
  struct Case {
    int gap;
    bool expected;
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}})
    EXPECT_EQ(Matches(paused, conds, c.gap), c.expected) << "gap " << c.gap;
  // Out of order never matches.
  const cInput reversed = Feed({{{kRight, 0}, 3}, {{kDown, 0}, 1}});
  EXPECT_FALSE(Matches(reversed, conds, 3));
}

TEST(KeySequence, FacingRelativeDirectionsMirror) {
  const std::vector<cEdKeyCond> forward = {Cond({{kKeyRight, 1}}, 0, 0, true, 0, true)};
  const cInput left = Feed({{{kLeft, 0}, 2}});
  EXPECT_TRUE(Matches(left, forward, 0, true));
  EXPECT_FALSE(Matches(left, forward, 0, false));
  const std::vector<cEdKeyCond> absolute = {Cond({{kKeyRight, 1}})};
  EXPECT_FALSE(Matches(left, absolute, 0, true));
}

TEST(KeySequence, ContinuousFlowNeedsOnlyTheLastStepAfterAMatch) {
  const std::vector<cEdKeyCond> conds = {Cond({{kKeyDown, 1}}), Cond({{kKeyRight, 1}})};
  const cInput onlyRight = Feed({{{kRight, 0}, 10}});
  const KeySequenceMatcher matcher(onlyRight, false, false);
  EXPECT_FALSE(matcher.MatchKeySequence(conds, 0, false));
  EXPECT_TRUE(matcher.MatchKeySequence(conds, 0, true));
}

TEST(KeySequence, OverlapSettingAllowsStepsHeldTogether) {
  // Down-right held: down and right both on at every moment; the first step
  // is found only one frame later, when the second also holds.
  const std::vector<cEdKeyCond> conds = {Cond({{kKeyDown, 2}}), Cond({{kKeyRight, 1}})};
  const cInput input = Feed({{{kRight, 0}, 2}});
  EXPECT_FALSE(Matches(input, conds, 1, false, false));
  EXPECT_TRUE(Matches(input, conds, 1, false, true));
}

TEST(KeyCondNow, ModesAndFirstDirection) {
  const cInput input = Feed({{{kRight, 1}, 2}});
  EXPECT_TRUE(KeyCondNow(input, Cond({{kKeyRight, 1}, {kKeyButton1, 1}}, 0, 0, true, 0)));
  EXPECT_FALSE(KeyCondNow(input, Cond({{kKeyRight, 1}, {kKeyLeft, 1}}, 0, 0, true, 0)));
  EXPECT_TRUE(KeyCondNow(input, Cond({{kKeyRight, 1}, {kKeyLeft, 1}}, 0, 0, true, 1)));
  EXPECT_TRUE(KeyCondNow(input, Cond({{kKeyRight, 1}, {kKeyLeft, 1}}, 0, 0, true, 2)));
  EXPECT_FALSE(KeyCondNow(input, Cond({{kKeyRight, 1}, {kKeyButton1, 1}}, 0, 0, true, 2)));
  EXPECT_TRUE(KeyCondNow(input, Cond({{kKeyLeft, 2}}, 0, 0, true, 0)));
  EXPECT_TRUE(KeyCondNow(input, Cond({{kKeyLeft, 1}}, 0, 0, true, 7)));  // other modes always hold
  EXPECT_EQ(FirstDirectionHeld(input), 2);
  EXPECT_EQ(FirstDirectionHeld(cInput()), 0);
}

TEST(ShiftCursors, StopsAtBothEndsOfTheHistory) {
  const cInput input = Feed({{{kRight, 0}, 1}, {{0, 0}, 1}, {{kRight, 0}, 1}});
  KeyCursors cursors{};
  for (KeyCursor& c : cursors) c = {0, 1};
  ShiftCursors(cursors, input, -1000000);
  for (const KeyCursor& c : cursors) EXPECT_EQ(c.index, kSequenceLength - 1);
  ShiftCursors(cursors, input, 1000000);
  for (const KeyCursor& c : cursors) EXPECT_EQ(c.index, 0);
}

// Back past the oldest of the 32 entries the cursor stays there with its
// frames below zero: a step held "0 frames" does not match before the
// history began. Right is held 100 frames; the button flickers in its last
// 64, so its 32 kept entries (the oldest on) span only 32 frames.
TEST(ShiftCursors, PastTheOldestEntryTheFramesStayNegative) {
  std::vector<std::pair<std::pair<int, int>, int>> runs = {{{kRight, 0}, 36}};
  for (int j = 0; j < 64; ++j) runs.push_back({{kRight, j % 2 == 0 ? 1 : 0}, 1});
  const cInput input = Feed(runs);
  KeyCursors cursors{};
  for (int key = 0; key < kKeyCount; ++key) cursors[static_cast<std::size_t>(key)] = {0, 1};
  ShiftCursors(cursors, input, -100);
  const KeyCursor& button = cursors[kKeyButton1];
  EXPECT_EQ(button.index, kSequenceLength - 1);
  EXPECT_LT(button.frames, 0);

  const std::vector<cEdKeyCond> conds = {Cond({{kKeyButton1, 1}}, 0, 0, false), Cond({{kKeyRight, 1}})};
  EXPECT_FALSE(Matches(input, conds, 0));
}

}  // namespace
