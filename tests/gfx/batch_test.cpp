// The sprite batch's runs and order, fills through the primitive batch,
// holes in keyed render targets, and the debug text.
#include <gtest/gtest.h>

#include <cstring>

#include "gfx_fixture.h"
#include "media/gfx/gfx.h"

using namespace gfxtest;

namespace {

class BatchTest : public testing::Test {
 protected:
  void SetUp() override {
    env_ = std::make_unique<GfxEnv>(kD3D32);
    ASSERT_TRUE(env_->ok);
    env_->WriteFile("a.bmp", Bmp8(2, 1, {1, 1}, TestPalette()));
    env_->WriteFile("b.bmp", Bmp8(2, 1, {2, 2}, TestPalette()));
    ASSERT_EQ(0, DDCreateSurfaceFromFile(&a_, "a.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0));
    ASSERT_EQ(0, DDCreateSurfaceFromFile(&b_, "b.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0));
    DDClear(&BackBuffer, 26);
  }
  void TearDown() override {
    DDReleaseSurface(&a_);
    DDReleaseSurface(&b_);
    env_.reset();
  }
  std::unique_ptr<GfxEnv> env_;
  DDSURFACEDATA a_, b_;
};

TEST_F(BatchTest, GroupingDrawsEachSheetTogetherInBlitOrder) {
  DDBeginSprite(1);
  DDAddSpriteTexture(&a_);
  DDAddSpriteTexture(&b_);
  DDBlt(&BackBuffer, 0, 0, 2, 1, &a_, 0, 0, 1);
  DDBlt(&BackBuffer, 1, 0, 2, 1, &b_, 0, 0, 1);
  DDBlt(&BackBuffer, 2, 0, 2, 1, &a_, 0, 0, 1);
  EXPECT_EQ("zzzz", RowNums(&BackBuffer, 0, 0, 4));  // nothing drawn before the end
  DDEndSprite();
  EXPECT_EQ((std::vector<int>{2, 1}), DDLastSpriteRuns());
  EXPECT_EQ("abba", RowNums(&BackBuffer, 0, 0, 4));  // b drawn last, over both a

  DDBeginSprite(0);
  DDBlt(&BackBuffer, 0, 1, 2, 1, &a_, 0, 0, 1);
  DDBlt(&BackBuffer, 1, 1, 2, 1, &b_, 0, 0, 1);
  DDBlt(&BackBuffer, 2, 1, 2, 1, &a_, 0, 0, 1);
  DDEndSprite();
  EXPECT_EQ((std::vector<int>{1, 1, 1}), DDLastSpriteRuns());
  EXPECT_EQ("abaa", RowNums(&BackBuffer, 0, 1, 4));
}

TEST_F(BatchTest, UnregisteredSheetsSortFirstAndDiffuseSplitsRuns) {
  DDBeginSprite(1);
  DDAddSpriteTexture(&a_);
  DDBlt(&BackBuffer, 0, 0, 2, 1, &a_, 0, 0, 1);
  DDBlt(&BackBuffer, 0, 0, 2, 1, &b_, 0, 0, 1);  // unregistered: drawn first
  DDSetDiffuse(0xFFFFFFFE);
  DDBlt(&BackBuffer, 4, 0, 2, 1, &a_, 0, 0, 1);
  DDResetDiffuse();
  DDEndSprite();
  EXPECT_EQ((std::vector<int>{1, 1, 1}), DDLastSpriteRuns());
  EXPECT_EQ(1, PalNumAt(&BackBuffer, 0, 0));
}

TEST_F(BatchTest, PrimitiveBatchAndTransparentHoles) {
  DDBeginPrimitive();
  DDFillRect(&BackBuffer, 0, 0, 2, 1, 3);
  EXPECT_EQ(26, PalNumAt(&BackBuffer, 0, 0));
  DDEndPrimitive();
  EXPECT_EQ(3, PalNumAt(&BackBuffer, 1, 0));
  // Palette number 0 on a keyed render target makes a real hole, alpha included.
  DDSURFACEDATA rt;
  ASSERT_TRUE(DDCreateSurface(&rt, 4, 4, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  EXPECT_EQ(0xFF000000u | TestColour(0), RawAt(&rt, 0, 0));  // cleared to the opaque key colour
  DDFillRect(&rt, 1, 1, 2, 2, 0);
  EXPECT_EQ(0u, RawAt(&rt, 1, 1));
  EXPECT_EQ(0xFF000000u | TestColour(0), RawAt(&rt, 0, 0));
  DDReleaseSurface(&rt);
}

TEST_F(BatchTest, LockPathSkipsTransparentTexels) {
  DDSURFACEDATA sys;
  ASSERT_TRUE(DDCreateSurface(&sys, 4, 1, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
  DDFillRect(&sys, 0, 0, 4, 1, 7);
  env_->WriteFile("k.bmp", Bmp8(4, 1, Picture({"a.b."}), TestPalette()));
  DDSURFACEDATA k;
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&k, "k.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0));
  DDBlt(&sys, 0, 0, 4, 1, &k, 0, 0, 1);
  EXPECT_EQ("agbg", RowNums(&sys, 0, 0, 4));
  // Stretched through locks: floor(i * sw / w).
  DDBltStretch(&sys, 0, 0, 4, 1, &k, 0, 0, 2, 1, 0);
  EXPECT_EQ(1, PalNumAt(&sys, 1, 0));
  EXPECT_EQ(-1, PalNumAt(&sys, 2, 0));  // copied transparent texel (alpha 0)
  DDReleaseSurface(&k);
  DDReleaseSurface(&sys);
}

TEST(DebugText, WrapsAtTheScreenEdgeAndCutsLongTextAtACharacter) {
  GfxEnv env(kDD32);
  ASSERT_TRUE(env.ok);
  // A sheet of 16 x 16 cells of 1 x 1 pixel: cell (c & 15, c >> 4) has palette number c.
  std::vector<std::uint8_t> cells(256);
  for (int i = 0; i < 256; ++i) cells[i] = static_cast<std::uint8_t>(i);
  env.WriteFile("sheet.bmp", Bmp8(16, 16, cells, TestPalette()));
  DDSURFACEDATA sheet;
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&sheet, "sheet.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0));
  DDClear(&BackBuffer, 26);
  DDPrintDebugText(&BackBuffer, 638, 0, 1, 1, &sheet, "%s", "ABC");
  EXPECT_EQ('A', PalNumAt(&BackBuffer, 638, 0));
  EXPECT_EQ('B', PalNumAt(&BackBuffer, 639, 0));
  EXPECT_EQ('C', PalNumAt(&BackBuffer, 638, 1));  // next row, at x again
  DDDrawDebugText(&BackBuffer, 0, 5, 1, 1, &sheet, "\xB1");  // half-width katakana row 11 -> 1
  EXPECT_EQ(0x11, PalNumAt(&BackBuffer, 0, 5));

  char buffer[8];
  auto format = [&](const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatSjisBounded(buffer, sizeof(buffer), fmt, args);
    va_end(args);
  };
  format("%s", "abcdef\x82\xA0");  // 6 + a 2-byte character: does not fit in 7
  EXPECT_STREQ("abcdef", buffer);
  format("%s", "abcde\x82\xA0z");
  EXPECT_STREQ("abcde\x82\xA0", buffer);
  DDReleaseSurface(&sheet);
}

}  // namespace
