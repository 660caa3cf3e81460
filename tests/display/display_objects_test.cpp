// Effect objects (placement between two objects, jitter, frames, frozen
// frames, bad numbers) and picture objects (sizes, placement, time-outs).
#include <gtest/gtest.h>

#include <cstdlib>

#include "../gfx/fx_fixture.h"
#include "data/database/database.h"
#include "effect_db_fixture.h"
#include "fake_host.h"
#include "media/gfx/fill.h"
#include "media/gfx/video_memory.h"
#include "platform/os/crt_rand.h"
#include "display/effect_obj.h"
#include "display/picture_obj.h"

namespace {

class EffectObjTest : public testing::Test {
 protected:
  // Entry 1 is a 32-pixel two-frame effect and entry 2 the same with scalable set. The pattern
  // tables are rebuilt after the edits so they reflect them.
  void SetUp() override {
    ClearEffectLists();
    GameDatabase.effects.resize(3);
    cEdEffect& plain = GameDatabase.effects[1];
    plain.cellWidth = plain.cellHeight = 32;
    plain.frames.resize(2);
    plain.frames[0].cell = 0;
    plain.frames[0].duration = 1;  // 6 frames
    plain.frames[1].cell = 1;
    plain.frames[1].duration = 1;
    cEdEffect& scalable = GameDatabase.effects[2];
    scalable = plain;
    scalable.scalable = 1;
    BuildEffectTables(GameDatabase, GamePreparedTables.effectPatterns);
  }
  // Clearing the globals keeps the edited effects out of other tests.
  void TearDown() override { ClearEffectLists(); }
};

TEST_F(EffectObjTest, ScalableEntryWithFactorThreeCentredOnTheOverlapWithJitter) {
  // A fixed seed makes the jitter sequence repeat from run to run.
  srand(7);
  const DisplayRect a{100, 100, 199, 149};
  const DisplayRect b{150, 120, 300, 400};
  // Overlap (150, 120) .. (199, 149): its centre less half of 96.
  const double cx = 150 + (50 >> 1) - 48, cy = 120 + (30 >> 1) - 48;
  bool moved = false;
  for (int i = 0; i < 200; ++i) {
    cEffectObj e;
    e.CreateAt(2, a, b, 3);
    EXPECT_EQ(e.width, 96);
    EXPECT_EQ(e.scaled, 1);
    // Each placement may sit up to 12 pixels from the centre each way, and over 200 tries at least
    // one x must differ from it.
    EXPECT_LE(std::abs(e.x - cx), 12);
    EXPECT_LE(std::abs(e.y - cy), 12);
    moved = moved || e.x != cx;
  }
  EXPECT_TRUE(moved);
}

TEST_F(EffectObjTest, DisjointRectanglesAndFactorsThatDoNotScale) {
  struct Case {
    int number, factor, width, scaled, jitter;
  } cases[] = {
      {1, 3, 32, 0, 4},   // not scalable: factor 1
      {2, 1, 32, 0, 4},
      {2, 0, 32, 0, 0},   // factor 0: no jitter
      {2, -2, 32, 0, 8},  // a signed byte below 1: cell size
      {2, 0x103, 96, 1, 12},
  };
  // For these disjoint rectangles the expected centre is x = 0, so jitter bounds x + width / 2.
  // 0x103 scales like 3.
  for (const Case& c : cases) {
    // Reseeding per case gives each case the same random draws.
    srand(1);
    cEffectObj e;
    e.CreateAt(c.number, DisplayRect{0, 0, 10, 10}, DisplayRect{20, 20, 30, 30}, c.factor);
    EXPECT_EQ(e.width, c.width) << c.number << " x" << c.factor;
    EXPECT_EQ(e.scaled, c.scaled);
    EXPECT_LE(std::abs(e.x + (c.width >> 1)), c.jitter);
  }
}

TEST_F(EffectObjTest, BadNumbersUseEntryZero) {
  // 0x8001, 3 (one past the last entry) and -1 all lie outside the three-entry table.
  for (int bad : {0x8001, 3, -1}) {
    cEffectObj e(EffectObjRecord{bad, 0, 0, 32, 32, 0});
    EXPECT_EQ(e.effectNumber, 0) << bad;
  }
}

TEST_F(EffectObjTest, PlaysOnceAndWaitsInFrozenFramesUnlessModal) {
  FakeHost host;
  cEffectObj e(EffectObjRecord{1, 0, 0, 32, 32, 0});
  // While frozen (third argument 1), a non-modal effect does not advance and stays on step 0.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(e.Draw(nullptr, 1, host), 0);
  EXPECT_EQ(e.animation.CurrentStep(), 0);
  int frames = 0;
  while (e.Draw(nullptr, 0, host) == 0 && frames < 100) ++frames;
  EXPECT_EQ(frames, 11);  // 12 frames shown; the end step finishes it
  // A modal effect (last field 1) advances even while frozen and takes the same 11 steps.
  cEffectObj modal(EffectObjRecord{1, 0, 0, 32, 32, 1});
  frames = 0;
  while (modal.Draw(nullptr, 1, host) == 0 && frames < 100) ++frames;
  EXPECT_EQ(frames, 11);
}

using fxtest::FxTest;
class EffectDrawTest : public FxTest {};

TEST_P(EffectDrawTest, DrawsTheCellOfTheFrameAtTheScreenPosition) {
  ClearEffectLists();
  GameDatabase.effects.resize(2);
  // Cells are 4 pixels and frame 0 shows cell 1, the b columns of the sheet.
  GameDatabase.effects[1].cellWidth = GameDatabase.effects[1].cellHeight = 4;
  GameDatabase.effects[1].frames.resize(2);
  GameDatabase.effects[1].frames[0].cell = 1;
  GameDatabase.effects[1].frames[1].cell = 0;
  BuildEffectTables(GameDatabase, GamePreparedTables.effectPatterns);
  DDSURFACEDATA* sheet = Sheet({"aaaabbbb", "aaaabbbb", "aaaabbbb", "aaaabbbb"});
  FakeHost host;
  host.sheets[0] = sheet;
  host.sheets[1] = sheet;
  host.scrollX = 100.5;
  host.scrollY = 50;
  DDSURFACEDATA* target = Empty(32, 32);
  DDFillRect(target, 0, 0, 32, 32, 30);
  cEffectObj e(EffectObjRecord{1, 110, 60, 4, 4, 0});
  EXPECT_EQ(e.Draw(target, 1, host), 0);
  EXPECT_EQ(gfxtest::RowNums(target, 8, 10, 6), "?bbbb?");  // at (9, 10): trunc(110 - 100.5)
  // An 8-by-8 record on a 4-pixel cell sets scaled, and the cell is drawn stretched to 8 columns.
  cEffectObj big(EffectObjRecord{1, 110, 70, 8, 8, 0});
  EXPECT_EQ(big.scaled, 1);
  EXPECT_EQ(big.Draw(target, 1, host), 0);
  EXPECT_EQ(gfxtest::RowNums(target, 8, 21, 10), "?bbbbbbbb?");
  ClearEffectLists();
}

// Runs the draw test under each of the three renderer personalities.
INSTANTIATE_TEST_SUITE_P(Personalities, EffectDrawTest,
                         testing::Values(gfxtest::kD3D32, gfxtest::kDD8, gfxtest::kDD32), gfxtest::PersonalityName);

TEST(PictureObj, SizesRoundHalfAwayFromZero) {
  struct Case {
    int size, scale, out;
  } cases[] = {{101, 50, 51}, {101, 100, 101}, {3, 50, 2}, {-3, 50, -2}, {10, 0, 0}, {7, 1000000000, 65536}};
  // At 50%, 101 gives 50.5, which rounds up to 51, and -3 gives -1.5, which rounds to -2. A huge
  // scale is capped at 65536.
  for (const Case& c : cases) EXPECT_EQ(ScaledSize(c.size, c.scale), c.out) << c.size << " at " << c.scale;
  cPictureObj p;
  PictureObjParams params;
  params.sourceWidth = 101;
  params.sourceHeight = 40;
  params.scale = 50;
  p.Set(params);
  EXPECT_EQ(p.width, 51);
  // Only the scale that differs from 100 sets scaled.
  EXPECT_EQ(p.scaled, 1);
  params.scale = 100;
  p.Set(params);
  EXPECT_EQ(p.scaled, 0);
}

TEST(PictureObj, PlacementFollowsTheCharacterAndKeepsItsLastCentre) {
  FakeHost host;
  host.scrollX = 20.7;
  DisplayCharaBox c;
  c.x = 100;
  c.y = 50;
  c.pictureWidth = 32;
  c.pictureHeight = 32;
  host.charas[4] = c;
  cPictureObj p;
  PictureObjParams params;
  // positionKind 1 centres on character 4's box, 100 + 32 / 2 = 116 across and 50 + 16 = 66 down,
  // less half the 10-pixel picture.
  params.positionKind = 1;
  params.charaId = 4;
  params.sourceWidth = 10;
  params.sourceHeight = 10;
  params.offsetX = 2;
  p.Set(params);
  int x, y;
  p.Place(host, x, y);
  EXPECT_EQ(x, 116 - 5 - 20 + 2);
  EXPECT_EQ(y, 66 - 5);
  // With the character gone, Place uses the centre remembered from the previous call.
  host.charas.clear();
  host.scrollX = 0;
  p.Place(host, x, y);
  EXPECT_EQ(x, 116 - 5 + 2);  // the last centre, the new scroll
  params.positionKind = 4;
  params.blockX = 1;
  params.blockY = 2;
  p.Set(params);
  host.scrollX = 10.5;
  p.Place(host, x, y);
  EXPECT_EQ(x, 343);  // trunc((1 + 10) x 32 + 2 - 10.5)
  EXPECT_EQ(y, (2 + 10) * 32);
}

TEST(PictureObj, TimedPictureEndsAndFrozenFramesCountOnlyWhenModal) {
  FakeHost host;
  cPictureObj p;
  PictureObjParams params;
  // closeMode 2 ends the picture after frames. A non-modal picture counts nothing while frozen, so
  // only the second unfrozen draw returns 1.
  params.closeMode = 2;
  params.frames = 1;
  p.Set(params);
  EXPECT_EQ(p.Draw(nullptr, nullptr, 1, host), 0);
  EXPECT_EQ(p.Draw(nullptr, nullptr, 1, host), 0);
  EXPECT_EQ(p.Draw(nullptr, nullptr, 0, host), 0);
  EXPECT_EQ(p.Draw(nullptr, nullptr, 0, host), 1);
  // A modal picture counts frozen draws too and ends on the second.
  params.modal = 1;
  p.Set(params);
  EXPECT_EQ(p.Draw(nullptr, nullptr, 1, host), 0);
  EXPECT_EQ(p.Draw(nullptr, nullptr, 1, host), 1);
}

TEST(VideoMemory, TheSoftwareRendererReportsNone) {
  // Both outputs start at -1 so the checks show GetVideoMemory wrote them.
  int total = -1, free = -1;
  GetVideoMemory(total, free);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(free, 0);
}

}  // namespace
