// The lens and the software rotation against their plain formulas, kept
// here as they were first written: every destination pixel computes its
// source on its own and tests every bound. Lens: random radii, depths (the
// sphere as large as the radius, so z reaches 0 on the rim, included),
// centres near and past every edge, calls one after another with the same
// and other values. Rotation: random angles, pivots, rectangles and sources
// partly outside. Each personality, the clear flag and the key, at every CPU
// level of the effects' kernels this machine runs.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "media/gfx/fx/fx_geometry.h"
#include "media/gfx/fx/fx_kernels.h"
#include "media/gfx/fx/fx_pixels.h"
#include "pixel_case.h"

namespace {

using qmtest::PixelCase;

void PlainLens(const fx::PixelView& dst, int cx, int cy, int radius, int depth, const fx::PixelView& src, int scx,
               int scy, bool clear, const fx::PixelRules& rules) {
  if (!fx::LensParametersValid(radius, depth)) return;
  const int64_t sphere =
      static_cast<int64_t>(std::sqrt(static_cast<double>(radius) * radius + static_cast<double>(depth) * depth));
  const int64_t sphere2 = sphere * sphere, radius2 = static_cast<int64_t>(radius) * radius;
  const bool clearing = clear && rules.IsD3D();
  // Only destination pixels inside dst are ever written.
  const int64_t dy0 = std::max<int64_t>(-radius, -static_cast<int64_t>(cy));
  const int64_t dy1 = std::min<int64_t>(radius, static_cast<int64_t>(dst.height) - 1 - cy);
  const int64_t dx0 = std::max<int64_t>(-radius, -static_cast<int64_t>(cx));
  const int64_t dx1 = std::min<int64_t>(radius, static_cast<int64_t>(dst.width) - 1 - cx);
  for (int64_t dy = dy0; dy <= dy1; ++dy) {
    for (int64_t dx = dx0; dx <= dx1; ++dx) {
      const int64_t col = cx + dx, row = cy + dy;
      const int64_t d2 = dx * dx + dy * dy;
      if (d2 > radius2) {
        if (clearing) dst.Set(static_cast<int>(col), static_cast<int>(row), 0);
        continue;
      }
      int64_t ox = dx, oy = dy;
      const double z = std::sqrt(static_cast<double>(sphere2 - d2));
      if (z != 0) {
        ox = static_cast<int64_t>(static_cast<double>(dx) * depth / z + 0.5);
        oy = static_cast<int64_t>(static_cast<double>(dy) * depth / z + 0.5);
      }
      const int64_t px = scx + ox, py = scy + oy;
      if (px < 0 || py < 0 || px >= src.width || py >= src.height) {
        if (clearing) dst.Set(static_cast<int>(col), static_cast<int>(row), 0);
        continue;
      }
      const uint32_t p = src.Get(static_cast<int>(px), static_cast<int>(py));
      if (rules.IsD3D()) {
        if ((p >> 24) != 0) dst.Set(static_cast<int>(col), static_cast<int>(row), p);
        else if (clearing) dst.Set(static_cast<int>(col), static_cast<int>(row), 0);
      } else if (!rules.IsTransparent(p)) {
        dst.Set(static_cast<int>(col), static_cast<int>(row), p);
      }
    }
  }
}

const fx::Personality kModes[] = {fx::Personality::kDirect3D32, fx::Personality::kDirectDraw8,
                                  fx::Personality::kDirectDraw32};

class FxFormula : public ::testing::TestWithParam<rowk::CpuLevel> {
 protected:
  void SetUp() override {
    kernels_ = fx::KernelsAt(GetParam());
    if (!kernels_) GTEST_SKIP() << "this CPU does not run " << rowk::LevelName(GetParam());
  }
  // The lens drawn by the kernels and by the formula on the same pixels.
  bool LensAgrees(PixelCase& pixels, int cx, int cy, int radius, int depth, int scx, int scy, bool clear,
                  const fx::PixelRules& rules) {
    return pixels.Agree(
        [&](const fx::PixelView& d, const fx::PixelView& p) {
          fx::Lens(d, cx, cy, radius, depth, p, scx, scy, clear, rules, *kernels_);
        },
        [&](const fx::PixelView& d, const fx::PixelView& p) {
          PlainLens(d, cx, cy, radius, depth, p, scx, scy, clear, rules);
        });
  }
  const fx::FxKernels* kernels_ = nullptr;
};

TEST_P(FxFormula, LensMatchesThePlainFormula) {
  std::mt19937 rng(5);
  auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int radius = 10, depth = 4;
  for (int round = 0; round < 600; ++round) {
    fx::PixelRules rules;
    rules.mode = kModes[round % 3];
    rules.transparent = 7;
    const int sw = any(1, 70), sh = any(1, 60), dw = any(1, 70), dh = any(1, 60);
    PixelCase pixels(rng, rules, sw, sh, dw, dh);
    // Every third call keeps the previous radius and depth.
    if (round % 3 != 0) {
      radius = any(0, 45);
      // A depth whose sphere equals the radius puts z = 0 on the rim.
      depth = any(0, 3) == 0 ? std::max(0, radius / 8) : any(0, 60);
    }
    int cx = any(-50, dw + 50), cy = any(-50, dh + 50);
    const int scx = any(-20, sw + 20), scy = any(-20, sh + 20);
    if (round % 7 == 6) {  // a huge disc whose centre lies far off the target
      radius = any(1000, 100000);
      depth = any(0, 3000);
      cx = any(0, 1) ? -radius + any(0, dw) : radius + any(0, dw);
      cy = any(-radius, radius);
    }
    const bool clear = any(0, 1) != 0;
    ASSERT_TRUE(LensAgrees(pixels, cx, cy, radius, depth, scx, scy, clear, rules)) << "round " << round;
  }
}

void PlainRotate(const fx::PixelView& dst, int x, int y, int w, int h, int px, int py, int angle, const fx::PixelView& src,
                int sx, int sy, bool key, const fx::PixelRules& rules) {
  const double theta = angle * fx::kRotateRadians;
  const int64_t s = static_cast<int64_t>(std::sin(theta) * 1024);
  const int64_t c = static_cast<int64_t>(std::cos(theta) * 1024);
  // Bounding box of the rotated corner pixels, widened by 2.
  const int64_t cornersX[4] = {-px, static_cast<int64_t>(w) - 1 - px, -px, static_cast<int64_t>(w) - 1 - px};
  const int64_t cornersY[4] = {-py, -py, static_cast<int64_t>(h) - 1 - py, static_cast<int64_t>(h) - 1 - py};
  int64_t colMin = INT64_MAX, colMax = INT64_MIN, rowMin = INT64_MAX, rowMax = INT64_MIN;
  for (int k = 0; k < 4; ++k) {
    int64_t col = px + ((c * cornersX[k] - s * cornersY[k]) >> 10);
    int64_t row = py + ((s * cornersX[k] + c * cornersY[k]) >> 10);
    colMin = std::min(colMin, col);
    colMax = std::max(colMax, col);
    rowMin = std::min(rowMin, row);
    rowMax = std::max(rowMax, row);
  }
  // Columns and rows whose destination (x + column - px) lies inside dst.
  const int64_t col0 = std::max(colMin - 2, static_cast<int64_t>(px) - x);
  const int64_t col1 = std::min(colMax + 2, static_cast<int64_t>(px) - x + dst.width);
  const int64_t row0 = std::max(rowMin - 2, static_cast<int64_t>(py) - y);
  const int64_t row1 = std::min(rowMax + 2, static_cast<int64_t>(py) - y + dst.height);
  // Inverse mapping with the angle negated: sin(-t) = -s, cos(-t) = c.
  const int64_t si = -s, ci = c;
  for (int64_t row = row0; row < row1; ++row) {
    const int64_t dy = row - py;
    const int dyPix = static_cast<int>(y + dy);
    int64_t dx = col0 - px;
    // Incremental sums along the row.
    int64_t ux = ci * dx - si * dy;
    int64_t uy = si * dx + ci * dy;
    for (int64_t col = col0; col < col1; ++col, ++dx, ux += ci, uy += si) {
      const int64_t rx = px + (ux >> 10);
      const int64_t ry = py + (uy >> 10);
      if (rx < 0 || ry < 0 || rx >= w || ry >= h) continue;
      const int64_t srcX = rx + sx, srcY = ry + sy;
      // The source must lie inside src on every side.
      if (srcX < 0 || srcY < 0 || srcX >= src.width || srcY >= src.height) continue;
      const uint32_t p = src.Get(static_cast<int>(srcX), static_cast<int>(srcY));
      if (key && rules.IsKeyValue(p)) continue;
      dst.Set(static_cast<int>(x + dx), dyPix, p);
    }
  }
}

TEST_P(FxFormula, RotationMatchesThePlainFormula) {
  std::mt19937 rng(11);
  auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 600; ++round) {
    fx::PixelRules rules;
    rules.mode = kModes[round % 3];
    rules.transparent = 7;
    const int sw = any(1, 60), sh = any(1, 50), dw = any(1, 70), dh = any(1, 60);
    PixelCase pixels(rng, rules, sw, sh, dw, dh);
    const int w = any(-2, 60), h = any(-2, 50), px = any(-10, 60), py = any(-10, 50);
    const int x = any(-30, dw + 30), y = any(-30, dh + 30), sx = any(-15, sw), sy = any(-15, sh);
    const int angle = any(0, 3) == 0 ? 90 * any(-4, 4) : any(-720, 720);
    const bool key = any(0, 1) != 0;
    ASSERT_TRUE(pixels.Agree(
        [&](const fx::PixelView& d, const fx::PixelView& p) {
          fx::RotateSoft(d, x, y, w, h, px, py, angle, p, sx, sy, key, rules, *kernels_);
        },
        [&](const fx::PixelView& d, const fx::PixelView& p) {
          PlainRotate(d, x, y, w, h, px, py, angle, p, sx, sy, key, rules);
        }))
        << "round " << round;
  }
}

// An 8-bit source whose last byte ends the readable memory (an unreadable
// page follows), its last rows reached at several angles and through a
// pitch wider than the source, so that a kernel reading past a pixel faults.
TEST_P(FxFormula, ByteRotationReadsNothingPastTheSource) {
  struct SourceCase {
    int width, pitch, height;
  };
  const SourceCase sources[] = {{64, 64, 48}, {61, 64, 40}, {3, 3, 30}, {37, 37, 37}};
  const int angles[] = {0, 1, 90, 180, 181, 270, 359};
  const long page = sysconf(_SC_PAGESIZE);
  void* pages = mmap(nullptr, static_cast<size_t>(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  std::uint8_t* guard = static_cast<std::uint8_t*>(pages) + page;
  ASSERT_EQ(mprotect(guard, static_cast<size_t>(page), PROT_NONE), 0);
  std::mt19937 rng(41);
  const fx::PixelRules rules{fx::Personality::kDirectDraw8, 7};
  for (const SourceCase& c : sources) {
    const int bytes = (c.height - 1) * c.pitch + c.width;
    std::uint8_t* bits = guard - bytes;
    for (int i = 0; i < bytes; ++i) bits[i] = static_cast<std::uint8_t>(rng() % 4 == 0 ? 7 : rng());
    const fx::PixelView src{bits, c.pitch, c.width, c.height, 8};
    for (const int angle : angles) {
      for (const bool key : {false, true}) {
        const int w = c.width, h = c.height;
        std::vector<std::uint8_t> drawn(static_cast<size_t>(2 * w * 2 * h), 0x55), plain(drawn);
        const fx::PixelView d1{drawn.data(), 2 * w, 2 * w, 2 * h, 8}, d2{plain.data(), 2 * w, 2 * w, 2 * h, 8};
        fx::RotateSoft(d1, w, h, w, h, w / 2, h / 2, angle, src, 0, 0, key, rules, *kernels_);
        PlainRotate(d2, w, h, w, h, w / 2, h / 2, angle, src, 0, 0, key, rules);
        ASSERT_EQ(drawn, plain) << c.width << "x" << c.height << " pitch " << c.pitch << " by " << angle;
      }
    }
  }
  munmap(pages, static_cast<size_t>(2 * page));
}

// Spheres exactly as large as the disc: z is 0 wherever dx^2 + dy^2 is the
// radius squared, at many points of these radii (65^2 is a sum of two
// squares four ways), at every place of a row.
TEST_P(FxFormula, LensRimsMatchThePlainFormula) {
  struct RimCase {
    int radius, depth;
  };
  const RimCase rims[] = {{25, 3}, {40, 4}, {45, 5}, {65, 8}, {85, 9}};
  const int centres[][2] = {{80, 70}, {0, 0}, {159, 139}, {37, 101}, {81, 69}};
  std::mt19937 rng(31);
  for (const fx::Personality mode : kModes) {
    const fx::PixelRules rules{mode, 7};
    for (const RimCase& r : rims) {
      for (const auto& c : centres) {
        PixelCase pixels(rng, rules, 160, 140, 160, 140);
        ASSERT_TRUE(LensAgrees(pixels, c[0], c[1], r.radius, r.depth, c[0], c[1], true, rules))
            << "radius " << r.radius << " at " << c[0] << "," << c[1];
      }
    }
  }
}

// Whole screens as the screen effects draw them: the lens centred on the
// hero wherever it stands, the rotation about the screen's centre.
TEST_P(FxFormula, ScreenSizedCallsMatchThePlainFormulas) {
  struct LensCase {
    int cx, cy, depth;
  };
  const LensCase lenses[] = {{320, 240, 0}, {320, 240, 37}, {320, 240, 451}, {17, 463, 120}, {639, 0, 300},
                             {-40, 250, 90}, {500, 520, 64}};
  const int angles[] = {0, 7, 45, 90, 133, 180, 271, -30, 359};
  std::mt19937 rng(23);
  for (const fx::Personality mode : kModes) {
    const fx::PixelRules rules{mode, 7};
    for (const LensCase& c : lenses) {
      const int dx = c.cx >= 320 ? c.cx : 640 - c.cx, dy = c.cy >= 240 ? c.cy : 480 - c.cy;
      const int radius = static_cast<int>(std::max(dx, dy) * std::sqrt(2.0));
      PixelCase pixels(rng, rules, 640, 480, 640, 480);
      ASSERT_TRUE(LensAgrees(pixels, c.cx, c.cy, radius, c.depth, c.cx, c.cy, true, rules))
          << "lens at " << c.cx << "," << c.cy << " depth " << c.depth;
    }
    for (const int angle : angles) {
      for (const bool key : {false, true}) {
        PixelCase pixels(rng, rules, 640, 480, 640, 480);
        ASSERT_TRUE(pixels.Agree(
            [&](const fx::PixelView& d, const fx::PixelView& p) {
              fx::RotateSoft(d, 320, 240, 640, 480, 320, 240, angle, p, 0, 0, key, rules, *kernels_);
            },
            [&](const fx::PixelView& d, const fx::PixelView& p) {
              PlainRotate(d, 320, 240, 640, 480, 320, 240, angle, p, 0, 0, key, rules);
            }))
            << "rotation by " << angle << " key " << key;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, FxFormula, qmtest::AllCpuLevels(), qmtest::CpuLevelTestName);

}  // namespace
