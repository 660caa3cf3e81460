// The live stage's building blocks: scroll axes, the map's geometry, the
// shot-test spread, the music rule and the sound requests.
#include <gtest/gtest.h>

#include <cstdint>

#include <string>

#include "base/log.h"
#include "display/live_map.h"
#include "display/scroll_axis.h"
#include "stage/set_stage.h"
#include "chara/sound_requests.h"
#include "stage_fixture.h"

namespace {

cScrollAxis Axis(int minimum, int maximum, double position) {
  cScrollAxis a;
  a.viewSize = 640;
  a.minimum = minimum;
  a.maximum = maximum;
  a.position = position;
  return a;
}

TEST(ScrollAxis, ClampKeepsTheViewInsideAndFlagsTheEdge) {
  struct Case {
    int minimum, maximum;
    double position, expected;
    int atEdge;
  } cases[] = {
      {320, 2000, 100.0, 320.0, 1},    // below the minimum
      {320, 2000, 320.0, 320.0, 0},    // at the minimum: not an edge
      {320, 2000, 1000.0, 1000.0, 0},  // inside
      {320, 2000, 1359.5, 1359.5, 0},  // the far edge just short of the maximum
      {320, 2000, 1360.0, 1360.0, 1},  // reaching the maximum exactly counts
      {320, 2000, 5000.0, 1360.0, 1},
      {320, 700, 400.0, 320.0, 1},     // a range narrower than the view stays at the minimum
  };
  for (const Case& c : cases) {
    cScrollAxis a = Axis(c.minimum, c.maximum, c.position);
    a.Clamp(0);
    EXPECT_DOUBLE_EQ(a.position, c.expected) << c.position;
    EXPECT_EQ(a.atEdge, c.atEdge) << c.position;
  }
}

TEST(ScrollAxis, SetLimitsInBlocks) {
  struct Case {
    int a, b, low, high, minimum, maximum;
  } cases[] = {
      {0, 0, 0, 0, 320, 4160},      // no limits: base and the axis limit
      {5, 30, 1, 1, 480, 1312},     // base + a x 32, base + (b + 1) x 32
      {30, 5, 1, 1, 1280, 1280},    // b below a: the maximum rises to the minimum
      {30, 5, 0, 1, 320, 512},
      {-2147483647, 2147483646, 1, 1, INT32_MIN, INT32_MAX},  // no wrap
  };
  for (const Case& c : cases) {
    cScrollAxis axis;
    axis.base = 320;
    axis.limit = 4160;
    axis.SetLimits(c.a, c.b, c.low, c.high);
    EXPECT_EQ(axis.minimum, c.minimum) << c.a << " " << c.b;
    EXPECT_EQ(axis.maximum, c.maximum) << c.a << " " << c.b;
  }
  // The view then stays at the minimum.
  cScrollAxis axis = Axis(0, 0, 900.0);
  axis.base = 320;
  axis.SetLimits(30, 5, 1, 1);
  axis.Clamp(0);
  EXPECT_DOUBLE_EQ(axis.position, 1280.0);
}

TEST_F(StageTest, MapGeometryFollowsTheWidth) {
  struct Case {
    int width, columns, shift, pitch;
  } cases[] = {{1, 21, 5, 32}, {12, 32, 5, 32}, {13, 33, 6, 64}, {1000, 1020, 10, 1024}};
  for (const Case& c : cases) {
    stage.width = c.width;
    stage.height = 3;
    cLiveMap map;
    ASSERT_TRUE(map.Build(stage));
    EXPECT_EQ(map.m_nColumns, c.columns);
    EXPECT_EQ(map.m_nShift, c.shift);
    EXPECT_EQ(map.m_nPitch, c.pitch);
    EXPECT_EQ(map.CellCount(), c.pitch * 23);
    EXPECT_EQ(map.IndexOfStageBlock(0, 0), 10 + (10 << c.shift));
    EXPECT_EQ(map.IndexOfPixel(320, 320), map.IndexOfStageBlock(0, 0));
  }
}

TEST_F(StageTest, PlacedBlocksFillTheirCellsAndLaterOnesWin) {
  stage.width = 12;
  stage.height = 2;
  cEdBlock a, b;
  a.graphic = 3;
  a.x = 4;
  a.y = 1;
  b = a;
  b.graphic = 7;
  stage.placedBlocks = {a, b};
  cLiveMap map;
  ASSERT_TRUE(map.Build(stage));
  const int cell = map.IndexOfStageBlock(4, 1);
  EXPECT_EQ(map.BlockOf(cell).graphic, 7);
  // Every other cell is the empty, passable, unkept block.
  const cEdBlock& empty = map.BlockOf(map.IndexOfStageBlock(5, 1));
  EXPECT_EQ(empty.graphic, 0);
  EXPECT_EQ(empty.collision, 0);
  EXPECT_EQ(empty.fixed, 0);
  EXPECT_EQ(map.HitState(map.IndexOfStageBlock(5, 1), 1), 0);
  EXPECT_EQ(map.HitState(cell, 1), 1);
}

TEST_F(StageTest, ABlockPastTheRowIsReportedNotWrappedIntoTheNextRow) {
  // Width 12 gives 32 columns in a pitch of 32: column 32 would be the
  // first cell of the next row.
  stage.width = 12;
  stage.height = 4;
  cEdBlock block;
  block.graphic = 5;
  block.x = 22;  // column 32
  block.y = 0;
  stage.placedBlocks = {block};
  cLiveMap map;
  ASSERT_TRUE(map.Build(stage));
  for (int i = 0; i < map.CellCount(); ++i) EXPECT_EQ(map.m_vecCells[static_cast<std::size_t>(i)].block, 0) << i;
  EXPECT_NE(dir.Read("Report_Game.txt").find("err V["), std::string::npos);
}

TEST_F(StageTest, AHugeOrNegativeStageIsRefusedLikeAFailedAllocation) {
  for (auto [width, height] : {std::pair{60000, 60000}, std::pair{-40, 5}, std::pair{5, -25},
                                std::pair{INT32_MAX, 5}, std::pair{5, INT32_MAX}, std::pair{INT32_MIN, 5},
                                std::pair{5, INT32_MIN}, std::pair{INT32_MAX - 19, INT32_MAX - 19}}) {
    stage.width = width;
    stage.height = height;
    cLiveMap map;
    EXPECT_FALSE(map.Build(stage)) << width << "x" << height;
    EXPECT_EQ(map.CellCount(), 0);
  }
}

TEST(ShotTestFlags, SpreadOverTheSubSteps) {
  using V = std::vector<std::int32_t>;
  struct Case {
    int n, m;
    V flags;
  } cases[] = {
      {10, 3, {1, 0, 0, 1, 0, 0, 1, 0, 0, 0}},
      {8, 3, {1, 0, 1, 0, 0, 1, 0, 0}},
      {4, 4, {1, 1, 1, 1}},
      {3, 5, {1, 1, 1}},  // more tests than sub-steps
      {9, 8, {1, 1, 1, 1, 1, 1, 1, 1, 0}},
      {5, 0, {1, 1, 1, 1, 1}},
      {5, -3, {1, 1, 1, 1, 1}},  // a negative count tests every sub-step
      {1, 1, {1}},
  };
  for (const Case& c : cases) EXPECT_EQ(StageShotTestFlags(c.n, c.m), c.flags) << c.n << "/" << c.m;
}

TEST_F(StageTest, MusicRule) {
  struct Case {
    int reset, keep, playing, music;
    bool sent;
  } cases[] = {
      {1, 0, 3, 3, true},   // a new attempt asks again
      {1, 1, 3, 3, false},  // kept music keeps playing
      {1, 1, 0, 0, true},   // a kept 0 is sent again
      {1, 1, 2, 3, true},
      {0, 0, 3, 3, false},  // a restart keeps the running music
      {0, 0, 2, 3, true},
      {0, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    Requests().clear();
    Progress.StageBgmIndex = c.playing;
    stage.keepMusic = c.keep;
    stage.music = c.music;
    stage.musicLoop = 1;
    RequestStageMusic(c.reset, stage);
    const std::vector<std::pair<int, int>> expected =
        c.sent ? std::vector<std::pair<int, int>>{{c.music, 1}} : std::vector<std::pair<int, int>>{};
    EXPECT_EQ(Music(), expected) << c.reset << c.keep << c.playing << c.music;
  }
}

TEST_F(StageTest, SoundAndMusicRequests) {
  SendStageSoundRequest(0);
  SendStageSoundRequest(1);
  SendStageSoundRequest(-1);
  SendSoundRequest(12);
  EXPECT_EQ(Sounds(), (std::vector<int>{17, 15, 12}));
  // The loop flag is in place when the window thread handles the request.
  SendBgmRequest(5, 0);
  SendBgmRequest(0, 1);
  EXPECT_EQ(Music(), (std::vector<std::pair<int, int>>{{5, 0}, {0, 1}}));
  EXPECT_EQ(Progress.StageBgmIndex, 0);
}

}  // namespace
