// The effects' rules, boundaries and refusals on each pixel personality.
#include <cstring>

#include "fx_fixture.h"
#include "media/gfx/colour_effects.h"
#include "media/gfx/draw_ops.h"
#include "media/gfx/fades.h"
#include "media/gfx/filters.h"
#include "media/gfx/fx/fx_colour.h"
#include "media/gfx/fx/fx_filters.h"
#include "media/gfx/fx/fx_geometry.h"
#include "media/gfx/geometry_effects.h"
#include "media/gfx/palette_ops.h"

using namespace fxtest;
using gfxtest::PalNumAt;
using gfxtest::RawAt;
using gfxtest::RowNums;

namespace {

class FxEffectsTest : public FxTest {};

TEST_P(FxEffectsTest, MosaicBlocksClipAndSkipWhatIsOutsideTheSource) {
  DDSURFACEDATA* s = Sheet({"abcdefghij", "abcdefghij", "abcdefghij", "abcdefghij"}, 0);
  DDClear(&BackBuffer, 26);
  // w = 10, size 4: blocks at 0, 4 and 8, the last 2 wide. Top-left pixels
  // under Direct3D and 8 bits; DirectDraw 32 averages the block's colours.
  ASSERT_TRUE(DDMosaic(&BackBuffer, 0, 0, 10, 4, 4, s, 0, 0, 0));
  if (GetParam().bpp == 8 || D3D()) {
    EXPECT_EQ("aaaaeeeeii", RowNums(&BackBuffer, 0, 3, 10));
  } else {
    // The average of the test colours of a..d is not a palette colour; the
    // blocks still cut at 4 and 8.
    EXPECT_EQ(RawAt(&BackBuffer, 0, 0) & 0xFFFFFF, RawAt(&BackBuffer, 3, 3) & 0xFFFFFF);
    EXPECT_NE(RawAt(&BackBuffer, 3, 0) & 0xFFFFFF, RawAt(&BackBuffer, 4, 0) & 0xFFFFFF);
    EXPECT_EQ(RawAt(&BackBuffer, 8, 0) & 0xFFFFFF, RawAt(&BackBuffer, 9, 0) & 0xFFFFFF);
  }
  // Size 0 and below: nothing drawn, true (a negative size never advanced).
  DDClear(&BackBuffer, 26);
  EXPECT_TRUE(DDMosaic(&BackBuffer, 0, 0, 10, 4, 0, s, 0, 0, 0));
  EXPECT_TRUE(DDMosaic(&BackBuffer, 0, 0, 10, 4, -3, s, 0, 0, 0));
  EXPECT_EQ("zzzzzzzzzz", RowNums(&BackBuffer, 0, 0, 10));
  // A source rectangle hanging off the source: only existing pixels are
  // read; blocks whose pixels are all outside draw nothing.
  EXPECT_TRUE(DDMosaic(&BackBuffer, 0, 10, 8, 4, 4, s, 6, 0, 0));
  if (GetParam().bpp == 8 || D3D()) EXPECT_EQ("ggggzzzz", RowNums(&BackBuffer, 0, 10, 8));
  EXPECT_EQ("zzzz", RowNums(&BackBuffer, 4, 11, 4));
  // Clipping at the destination's edges.
  EXPECT_TRUE(DDMosaic(&BackBuffer, -2, -2, 10, 4, 4, s, 0, 0, 0));
  EXPECT_TRUE(DDMosaic(&BackBuffer, 636, 478, 10, 4, 4, s, 0, 0, 0));
}

TEST_P(FxEffectsTest, MosaicSizeOneCopiesExceptAt32BitDirectDrawWhereItAverages) {
  DDSURFACEDATA* s = Sheet({"a.c", "def"});
  DDClear(&BackBuffer, 26);
  ASSERT_TRUE(DDMosaic(&BackBuffer, 0, 0, 3, 2, 1, s, 0, 0, 1));
  EXPECT_EQ("azc", RowNums(&BackBuffer, 0, 0, 3));
  EXPECT_EQ("def", RowNums(&BackBuffer, 0, 1, 3));
}

TEST_P(FxEffectsTest, BlurAveragesTheBoxUpAndLeftAndRefusesAt8Bits) {
  DDSURFACEDATA* s = Sheet({"abc", "def"}, 0);
  DDClear(&BackBuffer, 26);
  ASSERT_TRUE(DDBlur(&BackBuffer, 0, 0, 3, 2, 1, 1, s, 0, 0, 0));
  if (Is8()) {
    EXPECT_EQ("zzz", RowNums(&BackBuffer, 0, 0, 3));
    return;
  }
  auto colour = [](std::vector<int> numbers) {
    std::uint32_t r = 0, g = 0, b = 0;
    for (int n : numbers) {
      r += (qmtest::TestColour(n) >> 16) & 255;
      g += (qmtest::TestColour(n) >> 8) & 255;
      b += qmtest::TestColour(n) & 255;
    }
    const auto c = static_cast<std::uint32_t>(numbers.size());
    return ((r / c) << 16) | ((g / c) << 8) | (b / c);
  };
  // rx = ry = 1: the pixel, its left neighbour, the one above and above-left;
  // the corner counts only itself.
  EXPECT_EQ(RawAt(&BackBuffer, 0, 0) & 0xFFFFFF, colour({1}));
  EXPECT_EQ(RawAt(&BackBuffer, 1, 0) & 0xFFFFFF, colour({1, 2}));
  EXPECT_EQ(RawAt(&BackBuffer, 2, 1) & 0xFFFFFF, colour({2, 3, 5, 6}));
  if (D3D()) EXPECT_EQ(RawAt(&BackBuffer, 2, 1) >> 24, 255u);
  // A radius of 0 in either direction draws nothing.
  DDClear(&BackBuffer, 26);
  EXPECT_TRUE(DDBlur(&BackBuffer, 0, 0, 3, 2, 0, 1, s, 0, 0, 0));
  EXPECT_TRUE(DDBlur(&BackBuffer, 0, 0, 3, 2, 1, 0, s, 0, 0, 0));
  EXPECT_EQ("zzz", RowNums(&BackBuffer, 0, 0, 3));
  // A transparent centre leaves the destination as it was; source pixels
  // outside the source never count.
  DDSURFACEDATA* holed = Sheet({"a.", "bc"});
  EXPECT_TRUE(DDBlur(&BackBuffer, 0, 0, 4, 4, 1, 1, holed, 0, 0, 1));
  EXPECT_EQ(PalNumAt(&BackBuffer, 1, 0), 26);
  EXPECT_EQ(PalNumAt(&BackBuffer, 3, 3), 26);
  EXPECT_EQ(PalNumAt(&BackBuffer, 0, 0), 1);
}

TEST(FxFilterPixels, BlurEqualsTheBoxAveragePixelByPixel) {
  // The summed-area tables give exactly the box average of the definition.
  const int w = 23, h = 17;
  std::vector<std::uint32_t> src(w * h), dst(w * h, 0x11223344), expect(w * h, 0x11223344);
  for (int i = 0; i < w * h; ++i) src[i] = (i * 2654435761u) | ((i % 5 == 0) ? 0 : 0xFF000000u);
  fx::PixelView s{reinterpret_cast<std::uint8_t*>(src.data()), w, w, h, 32};
  fx::PixelView d{reinterpret_cast<std::uint8_t*>(dst.data()), w, w, h, 32};
  fx::PixelRules rules;
  rules.mode = fx::Personality::kDirect3D32;
  const int rx = 3, ry = 2, x = 2, y = 1, rw = 18, rh = 15, sx = 3, sy = 1;
  fx::Blur(d, x, y, rw, rh, rx, ry, s, sx, sy, true, rules);
  for (int j = 0; j < rh; ++j) {
    for (int k = 0; k < rw; ++k) {
      if (x + k >= w || y + j >= h) continue;
      const std::uint32_t centre = src[(sy + j) * w + sx + k];
      if ((centre >> 24) == 0) continue;
      std::uint32_t r = 0, g = 0, b = 0, n = 0;
      for (int dy = -ry; dy < ry; ++dy) {
        for (int dx = -rx; dx < rx; ++dx) {
          if (k + dx < 0 || k + dx >= rw || j + dy < 0 || j + dy >= rh) continue;
          const int px = sx + k + dx, py = sy + j + dy;
          if (px >= w || py >= h) continue;
          const std::uint32_t p = src[py * w + px];
          if ((p >> 24) == 0) continue;
          r += (p >> 16) & 255;
          g += (p >> 8) & 255;
          b += p & 255;
          ++n;
        }
      }
      expect[(y + j) * w + x + k] = 0xFF000000u | ((r / n) << 16) | ((g / n) << 8) | (b / n);
    }
  }
  EXPECT_EQ(dst, expect);
}

TEST_P(FxEffectsTest, TranslucentBlitFollowsEachPath) {
  for (int r = 0; r < 256; ++r) {
    for (int c = 0; c < 256; ++c) BlendTable[r * 256 + c] = static_cast<BYTE>(r ^ c);
  }
  DDSURFACEDATA* s = Sheet({"a.b"});
  DDClear(&BackBuffer, 0);
  DDFillRect(&BackBuffer, 1, 0, 2, 1, 6);
  ASSERT_TRUE(DDBltTrans(&BackBuffer, 0, 0, 3, 1, s, 0, 0, 1, BlendTable));
  if (Is8()) {
    // Onto index 0 the source is copied; elsewhere the table row is the
    // destination, the column the source; index 0 in the source is left out.
    EXPECT_EQ(PalNumAt(&BackBuffer, 0, 0), 1);
    EXPECT_EQ(PalNumAt(&BackBuffer, 1, 0), 6);
    EXPECT_EQ(PalNumAt(&BackBuffer, 2, 0), 6 ^ 2);
  } else if (!D3D()) {
    // Onto the transparent colour the source is copied, elsewhere half and half.
    EXPECT_EQ(PalNumAt(&BackBuffer, 0, 0), 1);
    const std::uint32_t s2 = qmtest::TestColour(2), d6 = qmtest::TestColour(6);
    const std::uint32_t half = ((((s2 >> 16) & 255) + ((d6 >> 16) & 255)) >> 1) << 16 |
                               ((((s2 >> 8) & 255) + ((d6 >> 8) & 255)) >> 1) << 8 | (((s2 & 255) + (d6 & 255)) >> 1);
    EXPECT_EQ(RawAt(&BackBuffer, 2, 0) & 0xFFFFFF, half);
  }
  if (D3D()) {
    // Translucency 0 through the quad is opaque.
    DDClear(&BackBuffer, 6);
    DDBltTrans(&BackBuffer, 0, 0, 3, 1, s, 0, 0, 1, BlendTable, 0);
    EXPECT_EQ("a.b", RowNums(&BackBuffer, 0, 0, 3).replace(1, 1, "."));
    EXPECT_EQ(PalNumAt(&BackBuffer, 1, 0), 6);
    // 255 draws nothing visible.
    DDBltTrans(&BackBuffer, 0, 1, 3, 1, s, 0, 0, 1, BlendTable, 255);
    EXPECT_EQ(PalNumAt(&BackBuffer, 0, 1), 6);
  }
}

TEST_P(FxEffectsTest, TintHalvesPerLevelUnderDirectDrawAndWeighsUnderDirect3D) {
  // A white picture tinted toward black (palette entry 200 set to black).
  Palette[200] = PALETTEENTRY{0, 0, 0, 0};
  std::vector<std::uint8_t> white(4, 201);
  DDSURFACEDATA* s = SheetFromNumbers(4, 1, white, 0);
  if (!Is8()) {
    surfaces_.emplace_back();
    s = &surfaces_.back();
    env_->WriteFile("white.bmp", gfxtest::Bmp24(4, 1, std::vector<std::uint32_t>(4, 0xFFFFFF)));
    ASSERT_EQ(0, DDCreateSurfaceFromFile(s, "white.bmp", 0, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0));
  }
  if (Is8()) {
    // Each level looks the table up once more: index 201 -> 202 -> 203 -> 204.
    for (int r = 0; r < 256; ++r) {
      for (int c = 0; c < 256; ++c) BlendTable[r * 256 + c] = static_cast<BYTE>(r + 1);
    }
    ASSERT_TRUE(DDBltTint(&BackBuffer, 0, 0, 1, 1, s, 0, 0, 0, Palette, BlendTable, 200, 3));
    EXPECT_EQ(PalNumAt(&BackBuffer, 0, 0), 204);
    // A huge level costs no more and lands where the walk would.
    ASSERT_TRUE(DDBltTint(&BackBuffer, 0, 0, 1, 1, s, 0, 0, 0, Palette, BlendTable, 200, 1000));
    EXPECT_EQ(PalNumAt(&BackBuffer, 0, 0), (201 + 1000) % 256);
    return;
  }
  DDClear(&BackBuffer, 26);
  struct Case {
    int level;
    std::uint32_t directDraw, direct3DQuad;
  } cases[] = {{1, 127, 128}, {2, 63, 80}, {3, 31, 48}, {5, 7, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(DDBltTint(&BackBuffer, 0, 0, 1, 1, s, 0, 0, 0, Palette, BlendTable, 200, c.level));
    const std::uint32_t expected = D3D() ? c.direct3DQuad : c.directDraw;
    EXPECT_NEAR(static_cast<int>(RawAt(&BackBuffer, 0, 0) & 255), static_cast<int>(expected), 1) << c.level;
  }
  // Level 0 draws nothing and is done.
  DDClear(&BackBuffer, 26);
  EXPECT_TRUE(DDBltTint(&BackBuffer, 0, 0, 1, 1, s, 0, 0, 0, Palette, BlendTable, 200, 0));
  EXPECT_EQ(PalNumAt(&BackBuffer, 0, 0), 26);
}

TEST(FxColourPixels, SoftwareDirect3DTintWeighsLevelsByItsOwnTable) {
  // No quad: 1 -> (s + c) / 2, 2 -> 64/255, 3 -> 32/255, 4 -> 16/255, others the colour.
  std::uint32_t src = 0xFFFFFFFF, dst = 0;
  fx::PixelView s{reinterpret_cast<std::uint8_t*>(&src), 1, 1, 1, 32};
  fx::PixelView d{reinterpret_cast<std::uint8_t*>(&dst), 1, 1, 1, 32};
  fx::PixelRules rules;
  fx::TintColour black;
  const std::uint32_t expected[] = {0, 127, 64, 32, 16, 0};
  for (int level = 1; level <= 5; ++level) {
    fx::Tint(d, 0, 0, 1, 1, s, 0, 0, false, rules, nullptr, black, level);
    EXPECT_EQ(dst & 255, expected[level]) << level;
    EXPECT_EQ(dst >> 24, 255u);
  }
}

TEST_P(FxEffectsTest, RefusalsOfEachMode) {
  DDSURFACEDATA* s = Sheet({"ab"});
  DDClear(&BackBuffer, 26);
  // The colour overlay exists only under Direct3D.
  EXPECT_EQ(1, DDChangeColor(&BackBuffer, 0, 0, 640, 480, s, 0, 255, 0, 0));
  if (D3D()) {
    EXPECT_NE(PalNumAt(&BackBuffer, 0, 0), 26);
  } else {
    EXPECT_EQ(PalNumAt(&BackBuffer, 0, 0), 26);
  }
  // The per-pixel fade is a DirectDraw 16/32-bit operation.
  DDClear(&BackBuffer, 26);
  EXPECT_EQ(1, DDFade_UnPal(&BackBuffer, 0, 0, 0, 0, D3D() ? &BackBuffer : &SysBackBuffer));
  if (D3D()) EXPECT_EQ(PalNumAt(&BackBuffer, 0, 0), 26);
}

TEST_P(FxEffectsTest, BlendTableLoadsWhatThereIsOfAShortFile) {
  std::memset(BlendTable, 7, sizeof(BlendTable));
  env_->WriteFile("bmp/hbt/hbt0.dat", std::string(100, '\x05'));
  EXPECT_TRUE(DDLoadBlendTable(BlendTable, "bmp\\hbt\\hbt0.dat"));
  if (D3D()) {
    // Nothing is read under Direct3D.
    EXPECT_EQ(BlendTable[0], 7);
  } else {
    EXPECT_EQ(BlendTable[99], 5);
    EXPECT_EQ(BlendTable[100], 7);
    EXPECT_EQ(BlendTable[65535], 7);
    EXPECT_FALSE(DDLoadBlendTable(BlendTable, "bmp\\hbt\\missing.dat"));
  }
}

TEST_P(FxEffectsTest, CircleRowsAtTheSmallestRadii) {
  DDSURFACEDATA* s = Sheet({"abcd", "efgh", "ijkl", "mnop"}, 0);
  DDClear(&BackBuffer, 26);
  // Radius 1: rows 0 and -1 are both 0 wide.
  DDBltCircle(&BackBuffer, 10, 10, 8, 8, 1, 1, s, 2, 2, 0);
  EXPECT_EQ("zzzz", RowNums(&BackBuffer, 8, 9, 4));
  EXPECT_EQ("zzzz", RowNums(&BackBuffer, 8, 10, 4));
  // Radius 2: rows -1, 0 and 1 are 2 wide (offsets -1 and 0), row -2 is empty.
  DDBltCircle(&BackBuffer, 10, 10, 8, 8, 2, 1, s, 2, 2, 0);
  EXPECT_EQ("zzzz", RowNums(&BackBuffer, 8, 8, 4));
  EXPECT_EQ("zfgz", RowNums(&BackBuffer, 8, 9, 4));
  EXPECT_EQ("zjkz", RowNums(&BackBuffer, 8, 10, 4));
  EXPECT_EQ("znoz", RowNums(&BackBuffer, 8, 11, 4));
  // A window of half width 0 clips every span to nothing; a radius or band
  // that is not positive returns 0.
  DDClear(&BackBuffer, 26);
  DDBltCircle(&BackBuffer, 10, 10, 0, 8, 2, 1, s, 2, 2, 0);
  EXPECT_EQ("zzzz", RowNums(&BackBuffer, 8, 10, 4));
  EXPECT_EQ(0, DDBltCircle(&BackBuffer, 10, 10, 8, 8, 0, 1, s, 2, 2, 0));
  EXPECT_EQ(0, DDBltCircle(&BackBuffer, 10, 10, 8, 8, 2, -1, s, 2, 2, 0));
}

TEST_P(FxEffectsTest, LensParametersAndDepthZero) {
  DDSURFACEDATA* s = Sheet({"abcde", "fghij", "klmno", "pqrst", "uvwxy"}, 0);
  DDClear(&BackBuffer, 26);
  EXPECT_FALSE(DDBltLens(&BackBuffer, 10, 10, 1, 1, s, 2, 2, 0, 0));   // R = 1 <= depth
  EXPECT_FALSE(DDBltLens(&BackBuffer, 10, 10, -1, 0, s, 2, 2, 0, 0));
  EXPECT_FALSE(DDBltLens(&BackBuffer, 10, 10, 2, -1, s, 2, 2, 0, 0));
  EXPECT_EQ("zzz", RowNums(&BackBuffer, 9, 10, 3));
  // Depth 0: the disc is the centre pixel, except the rim points, which keep their own.
  ASSERT_TRUE(DDBltLens(&BackBuffer, 10, 10, 2, 0, s, 2, 2, 0, 0));
  EXPECT_EQ("zzczz", RowNums(&BackBuffer, 8, 8, 5));
  EXPECT_EQ("zmmmz", RowNums(&BackBuffer, 8, 9, 5));
  EXPECT_EQ("kmmmo", RowNums(&BackBuffer, 8, 10, 5));
  // Clipped at the surface's edges without harm.
  EXPECT_TRUE(DDBltLens(&BackBuffer, 0, 479, 30, 10, s, 2, 2, 0, 0));
}

TEST(FxGeometryPixels, LensClearFlagZeroesCornersAndTransparentPixelsUnderDirect3D) {
  std::vector<std::uint32_t> src(25, 0xFF123456), dst(25, 0xFFFFFFFF);
  src[12] = 0;  // a transparent centre
  fx::PixelView s{reinterpret_cast<std::uint8_t*>(src.data()), 5, 5, 5, 32};
  fx::PixelView d{reinterpret_cast<std::uint8_t*>(dst.data()), 5, 5, 5, 32};
  fx::PixelRules rules;
  fx::Lens(d, 2, 2, 2, 0, s, 2, 2, true, rules);
  EXPECT_EQ(dst[0], 0u);         // corner, outside the disc
  EXPECT_EQ(dst[12], 0u);        // the transparent centre
  EXPECT_EQ(dst[10], 0xFF123456u);  // rim point (-2, 0) keeps its own pixel
}

TEST_P(FxEffectsTest, RotationInSoftwareCopiesAtZeroAndTurnsAtNinety) {
  DDSURFACEDATA* s = Sheet({"abc", "def", "ghi"}, 0);
  if (D3D()) {
    // The software path of Direct3D needs a source in system memory.
    surfaces_.emplace_back();
    s = &surfaces_.back();
    env_->WriteFile("rot.bmp", gfxtest::Bmp8(3, 3, gfxtest::Picture({"abc", "def", "ghi"}), gfxtest::TestPalette()));
    ASSERT_EQ(0, DDCreateSurfaceFromFile(s, "rot.bmp", 1, 32, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0));
  }
  DDClear(&BackBuffer, 26);
  ASSERT_TRUE(DDBltRotate(&BackBuffer, 10, 10, 3, 3, 1, 1, 0, s, 0, 0, 1));
  EXPECT_EQ("zabcz", RowNums(&BackBuffer, 8, 9, 5));
  EXPECT_EQ("zdefz", RowNums(&BackBuffer, 8, 10, 5));
  EXPECT_EQ("zghiz", RowNums(&BackBuffer, 8, 11, 5));
  DDClear(&BackBuffer, 26);
  ASSERT_TRUE(DDBltRotate(&BackBuffer, 10, 10, 3, 3, 1, 1, 90, s, 0, 0, 1));
  EXPECT_EQ("gda", RowNums(&BackBuffer, 9, 9, 3));
  EXPECT_EQ("heb", RowNums(&BackBuffer, 9, 10, 3));
  EXPECT_EQ("ifc", RowNums(&BackBuffer, 9, 11, 3));
  // A source rectangle starting before the source reads nothing outside it.
  DDClear(&BackBuffer, 26);
  ASSERT_TRUE(DDBltRotate(&BackBuffer, 10, 10, 3, 3, 1, 1, 0, s, -1, 0, 1));
  EXPECT_EQ("zzabz", RowNums(&BackBuffer, 8, 9, 5));
}

// Under Direct3D a quarter or half turn of a video-memory source is an
// axis-aligned quad, a half turn a mirrored one: every texel must land
// turned, not one texel stretched over the whole quad.
TEST_P(FxEffectsTest, QuadPathTurnsByQuartersAndHalves) {
  if (!D3D()) GTEST_SKIP() << "the quad path is Direct3D's";
  DDSURFACEDATA* s = Sheet({"abcd", "efgh", "ijkl", "mnop"}, 0);
  struct Case {
    int angle;
    const char* rows[4];
  } cases[] = {{0, {"abcd", "efgh", "ijkl", "mnop"}},
               {90, {"miea", "njfb", "okgc", "plhd"}},
               {180, {"ponm", "lkji", "hgfe", "dcba"}},
               {270, {"dhlp", "cgko", "bfjn", "aeim"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    DDClear(&BackBuffer, 26);
    ASSERT_TRUE(DDBltRotate(&BackBuffer, 10, 10, 4, 4, 2, 2, c.angle, s, 0, 0, 1));
    for (int row = 0; row < 4; ++row) EXPECT_EQ(c.rows[row], RowNums(&BackBuffer, 8, 8 + row, 4)) << row;
  }
}

TEST_P(FxEffectsTest, NumbersWaveSplitFlipBurstBoundaries) {
  // Digit strip: digit d is palette number d + 1.
  DDSURFACEDATA* digits = Sheet({"abcdefghij"}, 1);
  DDClear(&BackBuffer, 26);
  DDDrawNumber(&BackBuffer, 0, 0, 1, 1, digits, 0, 0, 1, 0, 0, 0);
  EXPECT_EQ("az", RowNums(&BackBuffer, 0, 0, 2));
  DDDrawNumber(&BackBuffer, 0, 1, 1, 1, digits, 0, 0, 1, 7, 3, 1);
  EXPECT_EQ("zhz", RowNums(&BackBuffer, 0, 1, 3));
  DDDrawNumber(&BackBuffer, 0, 2, 1, 1, digits, 0, 0, 1, 2147483647, 0, 0);
  EXPECT_EQ("cbeheidgehz", RowNums(&BackBuffer, 0, 2, 11));

  DDSURFACEDATA* s = Sheet({"abcdefghij", "klmnopqrst"}, 0);
  // Wave: band 0, or a zero size, draws nothing; amplitude 0 is a plain copy.
  DDClear(&BackBuffer, 26);
  DDBltWave(&BackBuffer, 0, 0, 10, 2, 3, 5.0, 0, 0, s, 0, 0, 0, 1);
  DDBltWave(&BackBuffer, 0, 0, 0, 2, 3, 5.0, 0, 1, s, 0, 0, 0, 1);
  DDBltWave(&BackBuffer, 0, 0, 10, 0, 3, 5.0, 0, 1, s, 0, 0, 0, 0);
  EXPECT_EQ("zzzzzzzzzz", RowNums(&BackBuffer, 0, 0, 10));
  DDBltWave(&BackBuffer, 0, 0, 10, 2, 3, 0.0, 40, 1, s, 0, 0, 0, 1);
  EXPECT_EQ("abcdefghij", RowNums(&BackBuffer, 0, 0, 10));
  // Split: size 0 is a plain blit; w = 10 with size 4 leaves 2 columns out.
  DDClear(&BackBuffer, 26);
  DDBltSplit(&BackBuffer, 0, 4, 10, 2, 0, 1, s, 0, 0, 0, 1);
  EXPECT_EQ("abcdefghij", RowNums(&BackBuffer, 0, 4, 10));
  DDClear(&BackBuffer, 26);
  DDBltSplit(&BackBuffer, 0, 4, 10, 2, 4, 1, s, 0, 0, 0, 1);
  // Odd strips up by the shift, even strips down.
  EXPECT_EQ("zzzzefghzz", RowNums(&BackBuffer, 0, 3, 10));
  EXPECT_EQ("zzzzopqrzz", RowNums(&BackBuffer, 0, 4, 10));
  EXPECT_EQ("abcdzzzzzz", RowNums(&BackBuffer, 0, 5, 10));
  EXPECT_EQ("klmnzzzzzz", RowNums(&BackBuffer, 0, 6, 10));
  // Flip: phase 0 the front at full size; half - 1 two pixels of the front;
  // half the back, two pixels; a width under 2 the front as it is.
  DDSURFACEDATA* backImage = Sheet({"kkkkkkkkkk", "kkkkkkkkkk"}, 0);
  DDClear(&BackBuffer, 26);
  DDBltFlip(&BackBuffer, 0, 10, 10, 1, s, 0, 0, backImage, 0, 0, 10, 1, 0, 0, 0);
  EXPECT_EQ("abcdefghij", RowNums(&BackBuffer, 0, 10, 10));
  DDClear(&BackBuffer, 26);
  DDBltFlip(&BackBuffer, 0, 10, 10, 1, s, 0, 0, backImage, 0, 0, 10, 1, 0, 4, 0);
  EXPECT_EQ("zzzz", RowNums(&BackBuffer, 0, 10, 4));
  EXPECT_EQ(PalNumAt(&BackBuffer, 6, 10), 26);
  EXPECT_NE(PalNumAt(&BackBuffer, 4, 10), 26);
  EXPECT_NE(PalNumAt(&BackBuffer, 4, 10), 11);
  DDClear(&BackBuffer, 26);
  DDBltFlip(&BackBuffer, 0, 10, 10, 1, s, 0, 0, backImage, 0, 0, 10, 1, 0, 5, 0);
  EXPECT_EQ("zzzzkkzzzz", RowNums(&BackBuffer, 0, 10, 10));
  DDClear(&BackBuffer, 26);
  DDBltFlip(&BackBuffer, 0, 10, 1, 1, s, 0, 0, backImage, 0, 0, 1, 1, 0, 7, 0);
  EXPECT_EQ("az", RowNums(&BackBuffer, 0, 10, 2));
  EXPECT_EQ(0, DDBltFlip(&BackBuffer, 0, 10, 10, 1, s, 0, 0, backImage, 0, 0, 10, 1, 0, 7, 2));
  // Burst with spread 0 redraws the quarters in place, minus an odd column.
  DDSURFACEDATA* odd = Sheet({"abc", "def", "ghi"}, 0);
  DDClear(&BackBuffer, 26);
  DDBltBurst(&BackBuffer, 0, 20, 3, 3, odd, 0, 0, 0, 0);
  EXPECT_EQ("abz", RowNums(&BackBuffer, 0, 20, 3));
  EXPECT_EQ("dez", RowNums(&BackBuffer, 0, 21, 3));
  EXPECT_EQ("zzz", RowNums(&BackBuffer, 0, 22, 3));
}

TEST(FxWave, StepIsARealDivision) {
  // A strip of a wave wider than 360 pixels still moves: with an integer
  // step (360 / 400 = 0) every strip would sit at sin(phase) = 0.
  gfxtest::GfxEnv env(gfxtest::kDD32);
  ASSERT_TRUE(env.ok);
  std::vector<std::uint8_t> numbers(400 * 1, 5);
  env.WriteFile("wide.bmp", gfxtest::Bmp8(400, 1, numbers, gfxtest::TestPalette()));
  DDSURFACEDATA wide;
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&wide, "wide.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0));
  DDClear(&BackBuffer, 26);
  DDBltWave(&BackBuffer, 0, 100, 400, 1, 1, 20.0, 0, 1, &wide, 0, 0, 0, 1);
  // Column 100: step 0.9, accumulator 90.9 degrees -> displacement 19.
  EXPECT_EQ(PalNumAt(&BackBuffer, 100, 119), 5);
  EXPECT_EQ(PalNumAt(&BackBuffer, 100, 100), 26);
  DDReleaseSurface(&wide);
}

TEST(FxPalette, BlendAndRotate) {
  PALETTEENTRY src[256], dst[256];
  for (int i = 0; i < 256; ++i) src[i] = PALETTEENTRY{static_cast<BYTE>(i), 10, 200, 0};
  DDBlendPalette(dst, 0, 255, 256, 0, 0, 0, src);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(dst[i].peRed, i);
    EXPECT_EQ(dst[i].peFlags, 1);
  }
  DDBlendPalette(dst, 5, 5, 0, 9, 8, 7, src);
  EXPECT_EQ(dst[5].peRed, 9);
  EXPECT_EQ(dst[5].peBlue, 7);
  DDBlendPalette(dst, 6, 6, 128, 100, 0, 0, src);
  EXPECT_EQ(dst[6].peRed, (100 * 128 + 6 * 128) >> 8);
  // Count 1, direction 1 on 208..211: (a, b, c, d) -> (b, c, d, a).
  DDRotatePalette(dst, 208, 211, 1, 1, src);
  EXPECT_EQ(dst[208].peRed, 209);
  EXPECT_EQ(dst[210].peRed, 211);
  EXPECT_EQ(dst[211].peRed, 208);
  EXPECT_EQ(dst[212].peRed, 212);
  // Direction 0 moves up; direction 2 only copies; in place works too.
  DDRotatePalette(dst, 208, 211, 1, 0, src);
  EXPECT_EQ(dst[208].peRed, 211);
  EXPECT_EQ(dst[209].peRed, 208);
  DDRotatePalette(dst, 208, 211, 1, 2, src);
  EXPECT_EQ(dst[208].peRed, 208);
  DDRotatePalette(src, 16, 207, 32, 1, src);
  EXPECT_EQ(src[16].peRed, 48);
  EXPECT_EQ(src[207].peRed, 47);
}

TEST_P(FxEffectsTest, FadesRunTenFramesAndKeepTheirAngles) {
  DDClear(&BackBuffer, 26);
  // Fade-in: the angles 0, 10, ..., 90, true on the tenth call.
  // The scene draws its frame before each call (under Direct3D the cover
  // lies over the live frame).
  int calls = 0;
  while (calls < 20) {
    DDClear(&BackBuffer, 26);
    if (DDFadeIn(PaletteBase, 0, 255, 0, 0, 0, 10, Palette, 0)) break;
    ++calls;
  }
  EXPECT_EQ(calls + 1, 10);
  if (Is8()) {
    // The last frame is level 256: the device palette equals the program's.
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(PaletteBase[i].peRed, Palette[i].peRed);
      EXPECT_EQ(PaletteBase[i].peGreen, Palette[i].peGreen);
      EXPECT_EQ(PaletteBase[i].peBlue, Palette[i].peBlue);
    }
    EXPECT_EQ(lpDDPalette->entries[7].peRed, Palette[7].peRed);
  } else {
    EXPECT_EQ(PalNumAt(&BackBuffer, 0, 0), 26);
  }
  // A reset fade-out draws one frame fully covered and is done; the next
  // fade-out starts again at 90.
  EXPECT_TRUE(DDFadeOut(PaletteBase, 0, 255, 0, 0, 0, 10, Palette, 1));
  if (Is8()) {
    EXPECT_EQ(PaletteBase[26].peRed, 0);
  } else {
    EXPECT_EQ(RawAt(&BackBuffer, 0, 0) & 0xFFFFFF, 0u);
  }
  DDClear(&BackBuffer, 26);
  EXPECT_FALSE(DDFadeOut(PaletteBase, 0, 255, 0, 0, 0, 10, Palette, 0));
  if (!Is8()) EXPECT_EQ(PalNumAt(&BackBuffer, 0, 0), 26);
  // Abandoned half-way: the next fade-out goes on from there (8 more calls).
  calls = 0;
  while (!DDFadeOut(PaletteBase, 0, 255, 0, 0, 0, 10, Palette, 0) && calls < 20) ++calls;
  EXPECT_EQ(calls + 1, 9);
}

TEST(FxFade, DirectDrawThirtyTwoFadesAFrozenSnapshot) {
  gfxtest::GfxEnv env(gfxtest::kDD32);
  ASSERT_TRUE(env.ok);
  DDClear(&BackBuffer, 26);
  // The first call snapshots the frame; what is drawn afterwards does not show.
  EXPECT_FALSE(DDFadeOut(PaletteBase, 0, 255, 0, 0, 0, 45, Palette, 0));
  DDClear(&BackBuffer, 100);
  EXPECT_FALSE(DDFadeOut(PaletteBase, 0, 255, 0, 0, 0, 45, Palette, 0));
  // Level trunc(sin 45 x 256) = 181 of the snapshot's colour toward black.
  const std::uint32_t c = qmtest::TestColour(26);
  EXPECT_EQ(RawAt(&BackBuffer, 5, 5) & 0xFFFFFF,
            (((c >> 16 & 255) * 181 >> 8) << 16) | (((c >> 8 & 255) * 181 >> 8) << 8) | ((c & 255) * 181 >> 8));
  while (!DDFadeOut(PaletteBase, 0, 255, 0, 0, 0, 45, Palette, 0)) {
  }
}

INSTANTIATE_TEST_SUITE_P(Fx, FxEffectsTest, testing::Values(gfxtest::kD3D32, gfxtest::kDD8, gfxtest::kDD32),
                         gfxtest::PersonalityName);

}  // namespace
