/*
 * Tests cAnimPattern through the frames its Update returns tick by tick. They cover hold, loop and
 * jump steps, steps that refuse an ordinary pattern change, a player with no patterns, the end
 * step, and independent playback by players that share one pattern set or are copies of each
 * other.
 */
#include "base/anim_pattern.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gathers the frame that Update returns on each of `ticks` ticks, in order.
std::vector<int> Ticks(cAnimPattern& player, int ticks) {
  std::vector<int> frames;
  for (int i = 0; i < ticks; ++i) frames.push_back(player.Update());
  return frames;
}

TEST(AnimPattern, HoldLoopAndJump) {
  const int hold[] = {5, 3, 0, 6, 2, 0, -1, 0, 0};
  const int loop[] = {1, 1, 0, 2, 1, 0, -2, 0, 0};
  const int jumpTo1[] = {7, 2, 0, -3, 3, 0};
  // The null entry ends the list, so four patterns are created.
  const int* const patterns[] = {hold, loop, jumpTo1, hold, nullptr};
  cAnimPattern player;
  player.Create(patterns);
  ASSERT_EQ(player.Patterns().size(), 4u);
  EXPECT_EQ(player.Patterns()[0].size(), 3u);

  EXPECT_EQ(Ticks(player, 8), (std::vector<int>{5, 5, 6, 6, 6, 6, 6, 6}));
  player.SetPattern(1, 1);
  EXPECT_EQ(Ticks(player, 4), (std::vector<int>{2, 1, 2, 1}));
  player.SetPattern(2, 1);
  // The jump step carries 3, so after frame 7 the player is in pattern 3, which is hold, and shows
  // its 5.
  EXPECT_EQ(Ticks(player, 2), (std::vector<int>{7, 5}));
  EXPECT_EQ(player.CurrentPattern(), 3);
}

TEST(AnimPattern, UninterruptibleStepsAndChangePattern) {
  const int locked[] = {1, 10, 1, -1, 0, 0};
  const int free[] = {2, 10, 0, 3, 10, 0, -2, 0, 0};
  const int* const patterns[] = {free, locked, free, nullptr};
  cAnimPattern player;
  player.Create(patterns);
  // SetPattern gives 1 when it takes effect; after a tick on the locked step, a plain request (0)
  // gives 0 and a forced one (1) gives 1.
  EXPECT_EQ(player.SetPattern(1, 0), 1);
  player.Update();
  EXPECT_EQ(player.SetPattern(2, 0), 0);
  EXPECT_EQ(player.CurrentPattern(), 1);
  EXPECT_EQ(player.SetPattern(2, 1), 1);
  EXPECT_EQ(player.GetFrame(), 2);

  Ticks(player, 10);  // now on the second step of pattern 2
  // ChangePattern to the current pattern keeps the step, while SetPattern restarts it at step 0.
  EXPECT_EQ(player.ChangePattern(2, 0), 1);
  EXPECT_EQ(player.CurrentStep(), 1);
  EXPECT_EQ(player.SetPattern(2, 0), 1);
  EXPECT_EQ(player.CurrentStep(), 0);
}

TEST(AnimPattern, EmptyPlayerAndNullSource) {
  cAnimPattern player;
  EXPECT_EQ(player.Update(), 0);
  EXPECT_EQ(player.GetFrame(), 0);
  player.Create(static_cast<const int* const*>(nullptr));
  EXPECT_TRUE(player.Patterns().empty());
  // With no patterns, SetPattern still reports 1, and Update keeps returning 0.
  EXPECT_EQ(player.SetPattern(3, 0), 1);
  EXPECT_EQ(player.Update(), 0);
}

TEST(AnimPattern, EndStepStaysAtTheEnd) {
  cAnimPattern player;
  player.Create(std::vector<AnimPatternSteps>{{{4, 2, 0}, {kAnimEnd, 0, 0}}});
  EXPECT_EQ(Ticks(player, 5), (std::vector<int>{4, kAnimEnd, kAnimEnd, kAnimEnd, kAnimEnd}));
  EXPECT_EQ(player.CurrentStep(), 1);
  EXPECT_EQ(player.GetFrame(), kAnimEnd);
}

// Players sharing one set, and copies of a player, each keep their own
// place; re-creating one of them leaves the others' patterns alone.
TEST(AnimPattern, SharedPatternsKeepEachPlayersOwnPlace) {
  const int loop[] = {1, 1, 0, 2, 1, 0, -2, 0, 0};
  const int hold[] = {9, 2, 0, -1, 0, 0};
  const int* const patterns[] = {loop, hold, nullptr};
  const AnimPatternSet set = MakeAnimPatternSet(patterns);
  cAnimPattern a, b;
  a.Share(set);
  b.Share(set);
  b.SetPattern(1, 1);
  EXPECT_EQ(Ticks(a, 3), (std::vector<int>{2, 1, 2}));
  EXPECT_EQ(Ticks(b, 3), (std::vector<int>{9, 9, 9}));

  // A copy carries the position of a (next frame 1), and ticking the copy does not move a.
  cAnimPattern copy = a;
  EXPECT_EQ(Ticks(copy, 1), (std::vector<int>{1}));
  EXPECT_EQ(a.GetFrame(), 2);  // the original did not move

  const int other[] = {7, 1, 0, -1, 0, 0};
  const int* const otherPatterns[] = {other, nullptr};
  // Re-creating the copy gives it its own set, and the shared set keeps its two patterns.
  copy.Create(otherPatterns);
  ASSERT_EQ(copy.Patterns().size(), 1u);
  EXPECT_EQ(a.Patterns().size(), 2u);
  EXPECT_EQ(b.Patterns().size(), 2u);
  EXPECT_EQ(Ticks(a, 2), (std::vector<int>{1, 2}));
  EXPECT_EQ(set->size(), 2u);
}

}  // namespace
