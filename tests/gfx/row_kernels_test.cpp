// Each row kernel, at every CPU level this machine runs, against the plain
// per-pixel formulas of the device (stage_combiner.h): rows of every length
// up to a few vector widths, at unaligned starts, with the constants that
// select the special cases and random ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "media/gfx/row_kernels.h"
#include "media/gfx/stage_combiner.h"

using namespace softgfx;

namespace {

std::uint32_t ScaleByFormula(std::uint32_t t, std::uint32_t k) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    out |= static_cast<std::uint32_t>(Mul(Chan(t, shift), Chan(k, shift))) << shift;
  }
  return out;
}

class RowKernelsTest : public ::testing::TestWithParam<rowk::CpuLevel> {
 protected:
  void SetUp() override {
    kernels_ = rowk::KernelsAt(GetParam());
    if (!kernels_) GTEST_SKIP() << "this CPU does not run " << rowk::LevelName(GetParam());
  }
  std::vector<std::uint32_t> Pixels(int n) {
    std::vector<std::uint32_t> v(static_cast<size_t>(n) + 3);
    for (auto& p : v) p = static_cast<std::uint32_t>(rng_());
    return v;
  }
  const rowk::RowKernels* kernels_ = nullptr;
  std::mt19937 rng_{7};
};

// Constants (scale, or-in): keep, clear, constant alpha, modulate colours.
const std::uint32_t kScales[][2] = {{0xFFFFFFFFu, 0},          {0x00FFFFFFu, 0xFF000000u}, {0x80FFFFFFu, 0},
                                    {0xFF402010u, 0},          {0x00000000u, 0x7F102030u}, {0xFF000000u, 0x00ABCDEFu},
                                    {0x01FE7F80u, 0x00000000u}, {0x00FFFFFFu, 0x40000000u}};

TEST_P(RowKernelsTest, StageRowsMatchTheFormula) {
  for (const auto& c : kScales) {
    for (int n = 0; n <= 70; ++n) {
      for (int offset = 0; offset < 2; ++offset) {
        auto src = Pixels(n), dst = Pixels(n);
        auto copied = dst, blended = dst;
        kernels_->stage(src.data() + offset, copied.data() + offset, n, c[0], c[1]);
        kernels_->stageBlend(src.data() + offset, blended.data() + offset, n, c[0], c[1]);
        for (int i = 0; i < n + 3; ++i) {
          const bool in = i >= offset && i < offset + n;
          const std::uint32_t p = ScaleByFormula(src[i], c[0]) | c[1];
          ASSERT_EQ(in ? p : dst[i], copied[i]) << "n " << n << " i " << i;
          ASSERT_EQ(in ? Blend(p, dst[i]) : dst[i], blended[i]) << "n " << n << " i " << i;
        }
      }
    }
  }
}

TEST_P(RowKernelsTest, TexelBlendMatchesTheFormula) {
  // Rows of opaque and clear texels only, opaque rows with a few others
  // (and without), and rows with any alphas; onto the row itself and onto
  // one colour.
  enum Rows { kKeyed, kMostlyOpaque, kAny };
  for (int rows : {kKeyed, kMostlyOpaque, kAny}) {
    for (int n = 0; n <= 150; ++n) {
      auto src = Pixels(n), dst = Pixels(n);
      for (size_t i = 0; i < src.size(); ++i) {
        if (rows == kKeyed) src[i] = (src[i] & 1) ? src[i] | 0xFF000000u : src[i] & 0xFFFFFF;
        if (rows == kMostlyOpaque && (n % 3 != 0 || i != static_cast<size_t>(n) / 2)) src[i] |= 0xFF000000u;
      }
      const std::uint32_t under = static_cast<std::uint32_t>(rng_());
      auto out = dst, onto = dst;
      kernels_->blendTexels(src.data() + 1, out.data() + 1, n);
      kernels_->blendTexelsOn(src.data() + 1, onto.data() + 1, n, under);
      for (int i = 0; i < n + 3; ++i) {
        const bool in = i >= 1 && i < 1 + n;
        ASSERT_EQ(in ? Blend(src[i], dst[i]) : dst[i], out[i]) << "rows " << rows << " n " << n << " i " << i;
        ASSERT_EQ(in ? Blend(src[i], under) : dst[i], onto[i]) << "rows " << rows << " n " << n << " i " << i;
      }
    }
  }
}

// A copy within one row of one surface goes pixel by pixel in order, so a
// source just behind the target smears as the per-pixel path does.
TEST_P(RowKernelsTest, OverlappingOpaqueCopyGoesInOrder) {
  for (int shift : {-5, -1, 1, 3, 17}) {
    for (int n : {1, 7, 64, 65, 200}) {
      std::vector<std::uint32_t> row(static_cast<size_t>(n) + 40), expected;
      for (auto& p : row) p = static_cast<std::uint32_t>(rng_()) | 0xFF000000u;
      expected = row;
      for (int i = 0; i < n; ++i) expected[20 + shift + i] = expected[20 + i];
      kernels_->blendTexels(row.data() + 20, row.data() + 20 + shift, n);
      ASSERT_EQ(expected, row) << "shift " << shift << " n " << n;
    }
  }
}

TEST_P(RowKernelsTest, AllOpaqueFindsAnyAlphaBelow255) {
  // Rows shorter and longer than the runs the levels fold at once, with one
  // texel (first, inside, last) that is not opaque, or none.
  for (int n : {0, 1, 15, 64, 65, 130, 200}) {
    for (int odd : {-1, 0, n / 2, n - 1}) {
      for (std::uint32_t alpha : {0x00u, 0x7Fu, 0xFEu}) {
        if (odd >= n) continue;
        std::vector<std::uint32_t> row(static_cast<size_t>(n) + 1);
        for (auto& p : row) p = static_cast<std::uint32_t>(rng_()) | 0xFF000000u;
        row[static_cast<size_t>(n)] = 0;  // beyond the row
        if (odd >= 0) row[static_cast<size_t>(odd)] = (row[static_cast<size_t>(odd)] & 0xFFFFFF) | alpha << 24;
        EXPECT_EQ(odd < 0, kernels_->allOpaque(row.data(), n)) << "n " << n << " at " << odd << " alpha " << alpha;
      }
    }
  }
}

TEST_P(RowKernelsTest, ColourBlendMatchesTheFormula) {
  for (std::uint32_t colour : {0x00000000u, 0xFFFFFFFFu, 0x80FF6000u, 0x01020304u, 0xFE123456u}) {
    for (int n = 0; n <= 70; ++n) {
      // In place, and from another row.
      auto dst = Pixels(n), out = dst, src = Pixels(n), fromOther = dst;
      kernels_->blendColour(out.data() + 1, out.data() + 1, n, colour);
      kernels_->blendColour(src.data() + 1, fromOther.data() + 1, n, colour);
      for (int i = 0; i < n + 3; ++i) {
        const bool in = i >= 1 && i < 1 + n;
        ASSERT_EQ(in ? Blend(colour, dst[i]) : dst[i], out[i]) << "n " << n << " i " << i;
        ASSERT_EQ(in ? Blend(colour, src[i]) : dst[i], fromOther[i]) << "n " << n << " i " << i;
      }
    }
  }
}

TEST_P(RowKernelsTest, CopiesMatchTheFormula) {
  std::vector<std::uint32_t> palette(256);
  for (auto& p : palette) p = static_cast<std::uint32_t>(rng_()) | 0xFF000000u;
  for (int n = 0; n <= 70; ++n) {
    auto src = Pixels(n), dst = Pixels(n);
    std::vector<std::uint8_t> src8(src.size()), dst8(dst.size());
    for (size_t i = 0; i < src.size(); ++i) {
      src8[i] = static_cast<std::uint8_t>(src[i] % 3 == 0 ? 9 : src[i] >> 8);
      dst8[i] = static_cast<std::uint8_t>(dst[i]);
      if (src[i] % 3 == 0) src[i] = (src[i] & 0xFF000000u) | 0x00102030u;  // the key's colour, any alpha
    }
    auto opaque = dst, keyed32 = dst, expanded = dst, opaqueKeepingAlpha = dst;
    auto keyed8 = dst8, alpha = dst8;
    kernels_->opaque(src.data(), opaque.data(), n);
    kernels_->opaqueKeepingAlpha(src.data(), opaqueKeepingAlpha.data(), alpha.data(), n);
    kernels_->keyed32(src.data(), keyed32.data(), n, 0xAB102030u);
    kernels_->keyed8(src8.data(), keyed8.data(), n, 9);
    kernels_->expandPalette(src8.data(), expanded.data(), n, palette.data());
    for (int i = 0; i < n + 3; ++i) {
      const bool in = i < n;
      ASSERT_EQ(in ? src[i] | 0xFF000000u : dst[i], opaque[i]);
      ASSERT_EQ(in ? src[i] | 0xFF000000u : dst[i], opaqueKeepingAlpha[i]);
      ASSERT_EQ(in ? src[i] >> 24 : dst8[i], alpha[i]);
      ASSERT_EQ(in && (src[i] & 0xFFFFFF) != 0x102030 ? src[i] : dst[i], keyed32[i]);
      ASSERT_EQ(in && src8[i] != 9 ? src8[i] : dst8[i], keyed8[i]);
      ASSERT_EQ(in ? palette[src8[i]] : dst[i], expanded[i]);
    }
  }
}

// Whole frame rows and the lengths around the widest vector step, at odd
// starts, through palettes whose four channels all differ from entry to
// entry, a ramp, and one colour in every entry but the last.
TEST_P(RowKernelsTest, PaletteExpansionMatchesTheTableOverLongRows) {
  std::vector<std::vector<std::uint32_t>> palettes(3, std::vector<std::uint32_t>(256));
  for (int i = 0; i < 256; ++i) {
    palettes[0][i] = static_cast<std::uint32_t>(rng_());
    palettes[1][i] = 0xFF000000u | static_cast<std::uint32_t>(i) * 0x010203u;
    palettes[2][i] = i == 255 ? 0x00FFFFFFu : 0xFF123456u;
  }
  for (const auto& palette : palettes) {
    for (int n : {63, 64, 65, 127, 128, 129, 191, 200, 256, 639, 640, 641}) {
      for (int offset : {0, 1, 7}) {
        std::vector<std::uint8_t> src(static_cast<size_t>(n + offset));
        for (auto& index : src) index = static_cast<std::uint8_t>(rng_());
        if (n > 100) {  // a run of every index in order, both ends included
          for (int i = 0; i < 100; ++i) src[static_cast<size_t>(offset + i)] = static_cast<std::uint8_t>(i * 255 / 99);
        }
        auto dst = Pixels(n + offset);
        auto out = dst;
        kernels_->expandPalette(src.data() + offset, out.data() + offset, n, palette.data());
        for (int i = 0; i < n + offset + 3; ++i) {
          const bool in = i >= offset && i < offset + n;
          ASSERT_EQ(in ? palette[src[static_cast<size_t>(i)]] : dst[i], out[i]) << "n " << n << " i " << i;
        }
      }
    }
  }
}

// The walk as its contract reads: pixel by pixel from the start, stopping
// at the first coordinate in doubt or outside the texture.
int WalkByDefinition(const std::vector<std::uint32_t>& texels, std::uint32_t tw, std::uint32_t th,
                     const rowk::TexelWalk& w, std::uint32_t* out, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint64_t u = static_cast<std::uint64_t>(w.u) + static_cast<std::uint64_t>(w.du) * static_cast<std::uint64_t>(i);
    const std::uint64_t v = static_cast<std::uint64_t>(w.v) + static_cast<std::uint64_t>(w.dv) * static_cast<std::uint64_t>(i);
    if (static_cast<std::uint32_t>(static_cast<std::uint32_t>(u) - w.uLow) > w.uWidth) return i;
    if (static_cast<std::uint32_t>(static_cast<std::uint32_t>(v) - w.vLow) > w.vWidth) return i;
    const std::int64_t tu = static_cast<std::int64_t>(u) >> 32, tv = static_cast<std::int64_t>(v) >> 32;
    if (tu < 0 || tv < 0 || tu >= tw || tv >= th) return i;
    out[i] = texels[static_cast<size_t>(tv * tw + tu)];
  }
  return n;
}

// Walks as a rotated picture makes them (a whole turn in steps, right
// angles and their neighbours), starting inside, on and beyond every edge,
// with trust windows from none to all, over lengths around the vector
// widths; and steps whose fractions come back into doubt every few pixels,
// so that a walk stops midway through a vector.
TEST_P(RowKernelsTest, TexelWalkStopsWhereTheDefinitionDoes) {
  constexpr double kOne = 4294967296.0;
  struct Texture {
    std::uint32_t w, h;
  };
  int stopsMidway = 0;
  for (const Texture t : {Texture{37, 29}, Texture{64, 48}, Texture{640, 480}}) {
    std::vector<std::uint32_t> texels(static_cast<size_t>(t.w) * t.h);
    for (auto& p : texels) p = static_cast<std::uint32_t>(rng_());
    for (double degrees : {0.0, 0.5, 1.0, 30.0, 45.0, 89.0, 90.0, 91.0, 135.0, 179.0, 180.0, 181.0, 270.0, 300.0,
                           359.0}) {
      const double c = std::cos(degrees * 0.017453292519943295), sn = std::sin(degrees * 0.017453292519943295);
      for (int trial = 0; trial < 40; ++trial) {
        const double u0 = std::uniform_real_distribution<double>(-3.0, t.w + 3.0)(rng_);
        const double v0 = std::uniform_real_distribution<double>(-3.0, t.h + 3.0)(rng_);
        const double scale = trial % 4 == 0 ? 1.0625 : 1.0;
        rowk::TexelWalk w{static_cast<std::int64_t>(std::floor(u0 * kOne)),
                          static_cast<std::int64_t>(std::llround(c * scale * kOne)),
                          static_cast<std::int64_t>(std::floor(v0 * kOne)),
                          static_cast<std::int64_t>(std::llround(-sn * scale * kOne)), 0, 0xFFFFFFFFu, 0, 0xFFFFFFFFu};
        const std::uint32_t lows[] = {0u, 700u, 1u << 26, 1u << 30};
        const std::uint32_t low = lows[trial % 4];
        w.uLow = w.vLow = low;
        w.uWidth = w.vWidth = 0xFFFFFFFFu - 2 * low;
        for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 65, 640}) {
          std::vector<std::uint32_t> expected(static_cast<size_t>(n) + 2, 0xDEADBEEFu), got = expected;
          const int want = WalkByDefinition(texels, t.w, t.h, w, expected.data() + 1, n);
          const int done = kernels_->walkTexels(texels.data(), t.w, t.h, w, got.data() + 1, n);
          ASSERT_EQ(want, done) << "texture " << t.w << " degrees " << degrees << " trial " << trial << " n " << n;
          ASSERT_EQ(expected, got) << "texture " << t.w << " degrees " << degrees << " trial " << trial << " n " << n;
          stopsMidway += done > 8 && done < n && done % 8 != 0;
        }
      }
    }
  }
  EXPECT_GT(stopsMidway, 100);  // the cases reach the stops inside a vector
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RowKernelsTest,
                         ::testing::Values(rowk::CpuLevel::kPlain, rowk::CpuLevel::kV2, rowk::CpuLevel::kV3,
                                           rowk::CpuLevel::kV4),
                         [](const auto& info) { return std::string(info.param == rowk::CpuLevel::kPlain ? "plain"
                                                                   : info.param == rowk::CpuLevel::kV2  ? "v2"
                                                                   : info.param == rowk::CpuLevel::kV3  ? "v3"
                                                                                                        : "v4"); });

}  // namespace
