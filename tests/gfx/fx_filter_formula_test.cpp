// The blur and the mosaic against their plain formulas, every box and
// block summed pixel by pixel: random rectangles, boxes small and too large
// for the single-precision quotients, blocks of every size, targets and
// sources partly outside, each personality, with and without the key. The
// blur at every CPU level of the effects' kernels this machine runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "media/gfx/fx/fx_filters.h"
#include "media/gfx/fx/fx_kernels.h"
#include "media/gfx/fx/fx_pixels.h"
#include "pixel_case.h"

namespace {

using qmtest::PixelCase;

// Box average of the counted pixels around each counted centre, over columns dx from -rx to rx-1
// and rows dy from -ry to ry-1, so rx = 2 spans 4 columns; red, green and blue are averaged on
// their own.
void PlainBlur(const fx::PixelView& dst, int x, int y, int w, int h, int rx, int ry, const fx::PixelView& src, int sx,
               int sy, bool key, const fx::PixelRules& rules) {
  // A zero or negative radius draws nothing, and so does every 8-bit personality.
  if (rx <= 0 || ry <= 0 || rules.Is8()) return;
  // A position counts only inside the w by h rectangle, inside src and, with the key, when it is
  // not the transparent value; it then leaves the pixel in p.
  auto counted = [&](int k, int j, std::uint32_t& p) {
    if (k < 0 || j < 0 || k >= w || j >= h || !src.Inside(sx + k, sy + j)) return false;
    p = src.Get(sx + k, sy + j);
    return !(key && rules.IsTransparent(p));
  };
  for (int j = 0; j < h; ++j) {
    for (int k = 0; k < w; ++k) {
      std::uint32_t centre;
      // A centre that is keyed out, off src or off dst leaves its destination pixel untouched,
      // whatever its neighbours hold.
      if (!dst.Inside(x + k, y + j) || !counted(k, j, centre)) continue;
      std::uint32_t r = 0, g = 0, b = 0, n = 0;
      // Positions past the rectangle or src simply drop out, so boxes near an edge average fewer
      // pixels and boxes larger than the rectangle need no clamping.
      for (int dy = -ry; dy < ry; ++dy) {
        for (int dx = -rx; dx < rx; ++dx) {
          std::uint32_t p;
          if (!counted(k + dx, j + dy, p)) continue;
          r += fx::Red(p);
          g += fx::Green(p);
          b += fx::Blue(p);
          ++n;
        }
      }
      if (n == 0) continue;
      // Each quotient truncates: reds 10 and 11 give 10.
      const std::uint32_t rgb = fx::Rgb(r / n, g / n, b / n);
      const std::uint32_t old = dst.Get(x + k, y + j);
      // Under Direct3D the result is made opaque; the DirectDraw personality keeps the
      // destination's own alpha.
      dst.Set(x + k, y + j, rules.IsD3D() ? 0xFF000000u | rgb : fx::KeepAlpha(old, rgb));
    }
  }
}

// Cuts the rectangle into size by size blocks from its top-left corner, the last ones clipped: w =
// 10 and size = 4 give blocks at 0, 4 and 8, 4, 4 and 2 wide; a negative w or h runs no block.
void PlainMosaic(const fx::PixelView& dst, int x, int y, int w, int h, int size, const fx::PixelView& src, int sx,
                 int sy, bool key, const fx::PixelRules& rules) {
  if (size <= 0) return;
  for (int by = 0; by < h; by += size) {
    for (int bx = 0; bx < w; bx += size) {
      // Clips the right and bottom blocks to what remains of the rectangle.
      const int bw = std::min(size, w - bx), bh = std::min(size, h - by);
      std::uint32_t colour = 0;
      // Direct3D and 8-bit personalities take one pixel per block, and skip the whole block when
      // it lies off src or is keyed.
      if (rules.mode != fx::Personality::kDirectDraw32) {
        // The block's top-left pixel.
        if (!src.Inside(sx + bx, sy + by)) continue;
        const std::uint32_t p = src.Get(sx + bx, sy + by);
        if (key && rules.IsTransparent(p)) continue;
        // Direct3D forces the colour opaque; the 8-bit personality writes the index as read.
        colour = rules.IsD3D() ? p | 0xFF000000u : p;
      } else {
        // DirectDraw 32 averages every counted pixel of the block instead.
        std::uint64_t r = 0, g = 0, b = 0, n = 0;
        for (int j = by; j < by + bh; ++j) {
          for (int i = bx; i < bx + bw; ++i) {
            if (!src.Inside(sx + i, sy + j)) continue;
            const std::uint32_t p = src.Get(sx + i, sy + j);
            if (key && rules.IsTransparent(p)) continue;
            r += fx::Red(p);
            g += fx::Green(p);
            b += fx::Blue(p);
            ++n;
          }
        }
        if (n == 0) continue;
        colour = fx::Rgb(static_cast<std::uint32_t>(r / n), static_cast<std::uint32_t>(g / n),
                         static_cast<std::uint32_t>(b / n));
        // An average equal to the transparent value is skipped too, even when no single pixel was.
        if (key && rules.IsTransparent(colour)) continue;
      }
      for (int j = by; j < by + bh; ++j) {
        for (int i = bx; i < bx + bw; ++i) {
          if (!dst.Inside(x + i, y + j)) continue;
          // Only DirectDraw 32 keeps the destination's alpha; the other personalities overwrite
          // the whole pixel.
          const bool keepAlpha = rules.mode == fx::Personality::kDirectDraw32;
          dst.Set(x + i, y + j, keepAlpha ? fx::KeepAlpha(dst.Get(x + i, y + j), colour) : colour);
        }
      }
    }
  }
}

// 600 random rounds cycling the three personalities with 7 as the key; rectangles from -1 wide and
// origins up to 30 pixels before either edge.
TEST(FxMosaicFormula, MatchesThePlainFormula) {
  const fx::Personality modes[] = {fx::Personality::kDirect3D32, fx::Personality::kDirectDraw32,
                                   fx::Personality::kDirectDraw8};
  std::mt19937 rng(19);
  auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 600; ++round) {
    const fx::PixelRules rules{modes[round % 3], 7};
    const int sw = any(1, 90), sh = any(1, 50), dw = any(1, 90), dh = any(1, 50);
    PixelCase pixels(rng, rules, sw, sh, dw, dh);
    const int w = any(-1, 100), h = any(-1, 60);
    const int x = any(-30, dw), y = any(-30, dh), sx = any(-30, sw), sy = any(-30, sh);
    // Every tenth round a block of 40 to 200, otherwise 0 to 12, where 0 must draw nothing.
    const int size = round % 10 == 9 ? any(40, 200) : any(0, 12);
    // With the key 7, blocks of 7s alone average to the key and are left out.
    const bool key = any(0, 3) != 0;
    // Both callbacks get the same pair of views, one drawing with the effect and one with the
    // formula above.
    ASSERT_TRUE(pixels.Agree(
        [&](const fx::PixelView& d, const fx::PixelView& p) { fx::Mosaic(d, x, y, w, h, size, p, sx, sy, key, rules); },
        [&](const fx::PixelView& d, const fx::PixelView& p) {
          PlainMosaic(d, x, y, w, h, size, p, sx, sy, key, rules);
        }))
        << "round " << round;
  }
}

// Blocks of 2 in one row of 4 under DirectDraw 32 with key 7: 6 and 8 give 7, so that block is
// skipped and keeps 0xAB000001; 6 and 10 give 8, written with the alpha 0xAB kept.
TEST(FxMosaicFormula, BlocksAveragingToTheKeyAreLeftOut) {
  // 6 and 8 average to the key 7; 6 and 10 to 8, which is drawn.
  std::vector<std::uint32_t> src = {0x06, 0x08, 0x06, 0x0A}, dst(4, 0xAB000001u);
  const fx::PixelView s{reinterpret_cast<std::uint8_t*>(src.data()), 4, 4, 1, 32};
  const fx::PixelView d{reinterpret_cast<std::uint8_t*>(dst.data()), 4, 4, 1, 32};
  fx::Mosaic(d, 0, 0, 4, 1, 2, s, 0, 0, true, fx::PixelRules{fx::Personality::kDirectDraw32, 7});
  EXPECT_EQ(dst, (std::vector<std::uint32_t>{0xAB000001u, 0xAB000001u, 0xAB000008u, 0xAB000008u}));
}

// One suite per CPU level of the effect kernels.
class FxBlurFormula : public ::testing::TestWithParam<rowk::CpuLevel> {};

TEST_P(FxBlurFormula, MatchesThePlainFormula) {
  const fx::FxKernels* kernels = fx::KernelsAt(GetParam());
  // A level this CPU lacks skips rather than fails.
  if (!kernels) GTEST_SKIP() << "this CPU does not run " << rowk::LevelName(GetParam());
  const fx::Personality modes[] = {fx::Personality::kDirect3D32, fx::Personality::kDirectDraw32,
                                   fx::Personality::kDirectDraw8};
  std::mt19937 rng(17);
  auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 400; ++round) {
    const fx::PixelRules rules{modes[round % 3], 7};
    const int sw = any(1, 90), sh = any(1, 50), dw = any(1, 90), dh = any(1, 50);
    PixelCase pixels(rng, rules, sw, sh, dw, dh);
    const int w = any(-1, 90), h = any(-1, 50);
    const int x = any(-20, dw), y = any(-20, dh), sx = any(-20, sw), sy = any(-20, sh);
    // Narrow boxes, boxes wider than 8 columns either side, and every
    // eighth box counting 4096 pixels or more.
    const bool large = round % 8 == 5, wide = round % 4 == 2;
    // A radius of 0 is possible in narrow rounds; both sides must then draw nothing.
    const int rx = large ? any(32, 60) : wide ? any(7, 30) : any(0, 8);
    const int ry = large ? any(32, 40) : wide ? any(1, 3) : any(1, 6);
    const bool key = any(0, 3) != 0;
    ASSERT_TRUE(pixels.Agree(
        [&](const fx::PixelView& d, const fx::PixelView& p) {
          fx::Blur(d, x, y, w, h, rx, ry, p, sx, sy, key, rules, *kernels);
        },
        [&](const fx::PixelView& d, const fx::PixelView& p) { PlainBlur(d, x, y, w, h, rx, ry, p, sx, sy, key, rules); }))
        << "round " << round;
  }
}

// Test names come from the level.
INSTANTIATE_TEST_SUITE_P(Levels, FxBlurFormula, qmtest::AllCpuLevels(), qmtest::CpuLevelTestName);

}  // namespace
