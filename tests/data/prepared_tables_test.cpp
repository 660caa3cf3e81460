/*
 * Tests the tables built from the database before play. Animation and effect frame lists become
 * step lists of frame, duration and flag that end in a marker step. Character and screen effects
 * each get a forward and a backward parameter table, and a second build is checked to change
 * nothing.
 */
#include <gtest/gtest.h>

#include <array>

#include "data/database/database.h"

namespace {

// Default frames are cleared first, so an empty initializer gives an animation with no frames.
cEdAnime Animation(std::initializer_list<std::array<int, 3>> frames) {
  cEdAnime a;
  a.frames.clear();
  for (auto [cell, duration, hold] : frames) {
    cEdAnimeFrame f;
    f.cell = cell;
    f.duration = duration;
    f.hold = hold;
    a.frames.push_back(f);
  }
  return a;
}

// Steps must match in count and in frame, duration and flag, in order.
bool Same(const AnimPatternSteps& steps, std::initializer_list<std::array<int, 3>> expected) {
  if (steps.size() != expected.size()) return false;
  size_t i = 0;
  for (auto [frame, duration, flag] : expected) {
    const ANIMSTEP& s = steps[i++];
    if (s.frame != frame || s.duration != duration || s.flag != flag) return false;
  }
  return true;
}

// Entry 0 gives each frame with duration 0 and flag 1, then a -2 step; this holds even when it is
// empty. Other entries multiply durations by 6 and end with a -4 step, so {5, 2} becomes {5, 12}.
// Frame 6's hold flag also shows on frame 7. Multiplying 0x7FFFFFFF by 6 would overflow a 32-bit
// int; the result saturates instead.
TEST(PreparedTables, AnimationPatterns) {
  std::vector<cEdAnime> animes = {Animation({{2, 3, 0}}), Animation({}), Animation({}),
                                  Animation({{5, 2, 0}, {6, 1, 1}, {7, 1, 0}}),
                                  Animation({{1, 0x7FFFFFFF, 0}})};
  std::vector<AnimPatternSteps> patterns;
  BuildAnimeTables(animes, patterns);
  ASSERT_EQ(patterns.size(), 5u);
  EXPECT_TRUE(Same(patterns[0], {{2, 0, 1}, {-2, 0, 1}}));
  EXPECT_TRUE(Same(patterns[1], {{-4, 0, 0}}));
  EXPECT_TRUE(Same(patterns[3], {{5, 12, 0}, {6, 6, 1}, {7, 6, 1}, {-4, 0, 0}}));
  EXPECT_EQ(patterns[4][0].duration, 0x7FFFFFFF);  // saturated, no overflow

  std::vector<AnimPatternSteps> none;
  BuildAnimeTables({Animation({})}, none);
  EXPECT_TRUE(Same(none[0], {{-2, 0, 1}}));
}

TEST(PreparedTables, EffectPatterns) {
  cDatabase db;
  db.effects[1].frames.resize(2);
  db.effects[1].frames[0].cell = 3;
  db.effects[1].frames[0].duration = 2;
  db.effects[1].frames[1].cell = 4;
  db.effects[1].frames[1].duration = 1;
  std::vector<AnimPatternSteps> patterns;
  BuildEffectTables(db, patterns);
  // Entry 0, with no frames set, still follows the entry 0 form.
  EXPECT_TRUE(Same(patterns[0], {{0, 0, 1}, {-2, 0, 1}}));
  EXPECT_TRUE(Same(patterns[1], {{3, 12, 0}, {4, 6, 0}, {-4, 0, 0}}));
}

// Param 0 is the running time in units of six frames. Kind 1 thus moves from 0 to 32 over 5 * 6 =
// 30 frames, a step of 32/30. The backward table swaps start and end and marks variant 1. Only
// charaEffectWork is swapped, and a second build leaves both tables and the working list as they
// were.
TEST(PreparedTables, CharaEffectVariantsRunOnce) {
  cDatabase db;
  db.charaEffects.resize(4);
  auto set = [&](int i, int kind, std::array<int, 5> p) {
    db.charaEffects[i].kind = kind;
    std::copy(p.begin(), p.end(), db.charaEffects[i].param);
  };
  set(1, 1, {5, 0, 32, 0, 0});    // burst: 0 -> 32 in 30 frames
  set(2, 6, {10, 2, 0, 0, 0});    // blink: counts time
  set(3, 11, {0, 40, 40, 0, 0});  // zero running time, start equals end
  PreparedTables tables;
  PrepareDatabaseTables(db, tables);
  const auto& fwd = tables.charaEffectParams[0];
  const auto& back = tables.charaEffectParams[1];
  ASSERT_EQ(fwd.size(), 4u);
  EXPECT_EQ(fwd[1].start, 0);
  EXPECT_EQ(fwd[1].end, 32);
  EXPECT_DOUBLE_EQ(fwd[1].step, 32.0 / 30);
  EXPECT_EQ(back[1].start, 32);
  EXPECT_EQ(back[1].end, 0);
  EXPECT_EQ(back[1].variant, 1);
  EXPECT_EQ(db.charaEffectWork[1].param[1], 32);  // the working list is swapped
  EXPECT_EQ(db.charaEffects[1].param[1], 0);      // the loaded list is not
  EXPECT_EQ(fwd[2].end, 10);
  EXPECT_DOUBLE_EQ(fwd[2].step, 1.0 / 6);
  EXPECT_EQ(fwd[3].duration, 0);                  // kept: it ends on its first step
  EXPECT_EQ(db.charaEffects[3].param[0], 0);      // element as read
  EXPECT_DOUBLE_EQ(fwd[3].step, 1.0 / 6);

  // A second pass would swap the working list back: it does nothing.
  BuildCharaEffectTables(db, tables.charaEffectParams);
  EXPECT_EQ(db.charaEffectWork[1].param[1], 32);
  EXPECT_EQ(tables.charaEffectParams[1][1].start, 32);
}

// For kind 1 the backward table takes the second coordinate pair (3, 4). Kind 6 with running time
// -3 still gets a step of 640/6 and runs back from 640. Kind 12 with equal ends is fixed, with
// step 1/6.
TEST(PreparedTables, ScrEffectVariants) {
  cDatabase db;
  db.scrEffects.resize(4);
  auto set = [&](int i, int kind, std::array<int, 5> p) {
    db.scrEffects[i].kind = kind;
    std::copy(p.begin(), p.end(), db.scrEffects[i].param);
  };
  set(1, 1, {10, 1, 2, 3, 4});       // move: both coordinate pairs swap
  set(2, 6, {-3, 0, 640, 4, 8});     // wave with a negative running time
  set(3, 12, {10, 50, 50, 0, 0});    // lens with equal ends: fixed
  PreparedTables tables;
  PrepareDatabaseTables(db, tables);
  const auto& fwd = tables.scrEffectParams[0];
  const auto& back = tables.scrEffectParams[1];
  EXPECT_EQ(fwd[1].work1, 1);
  EXPECT_EQ(fwd[1].work2, 2);
  EXPECT_EQ(back[1].work1, 3);
  EXPECT_EQ(back[1].work2, 4);
  EXPECT_DOUBLE_EQ(fwd[2].step, 640.0 / 6);
  EXPECT_DOUBLE_EQ(back[2].current, 640);
  EXPECT_EQ(fwd[3].fixed, 1);
  EXPECT_EQ(fwd[3].duration, 10);
  EXPECT_DOUBLE_EQ(fwd[3].step, 1.0 / 6);
  EXPECT_EQ(fwd[0].number, 0);
}

}  // namespace
