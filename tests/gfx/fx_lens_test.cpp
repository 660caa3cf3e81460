// The lens against its plain formula, kept here as it was first written:
// every destination pixel of the disc computes z on the sphere and its
// source offset on its own. Random radii, depths (the sphere as large as
// the radius, so z reaches 0 on the rim, included), centres near and past
// every edge, calls one after another with the same and other values, each
// personality and the clear flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "media/gfx/fx/fx_geometry.h"
#include "media/gfx/fx/fx_pixels.h"

namespace {

void PlainLens(const fx::PixelView& dst, int cx, int cy, int radius, int depth, const fx::PixelView& src, int scx,
               int scy, bool clear, const fx::PixelRules& rules) {
  if (!fx::LensParametersValid(radius, depth)) return;
  const int64_t sphere =
      static_cast<int64_t>(std::sqrt(static_cast<double>(radius) * radius + static_cast<double>(depth) * depth));
  const int64_t sphere2 = sphere * sphere, radius2 = static_cast<int64_t>(radius) * radius;
  const bool clearing = clear && rules.IsD3D();
  for (int64_t dy = -radius; dy <= radius; ++dy) {
    for (int64_t dx = -radius; dx <= radius; ++dx) {
      const int64_t col = cx + dx, row = cy + dy;
      if (col < 0 || row < 0 || col >= dst.width || row >= dst.height) continue;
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

TEST(FxLens, MatchesThePlainFormula) {
  std::mt19937 rng(5);
  auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const fx::Personality modes[] = {fx::Personality::kDirect3D32, fx::Personality::kDirectDraw8,
                                   fx::Personality::kDirectDraw32};
  int radius = 10, depth = 4;
  for (int round = 0; round < 600; ++round) {
    fx::PixelRules rules;
    rules.mode = modes[round % 3];
    rules.transparent = 7;
    const int depthBits = rules.Is8() ? 8 : 32;
    const int sw = any(1, 70), sh = any(1, 60), dw = any(1, 70), dh = any(1, 60);
    std::vector<std::uint32_t> src(static_cast<size_t>(sw) * sh), dst(static_cast<size_t>(dw) * dh);
    for (auto& p : src) p = any(0, 3) == 0 ? 7u : static_cast<std::uint32_t>(rng());
    for (auto& p : dst) p = static_cast<std::uint32_t>(rng());
    if (depthBits == 8) {
      for (auto& p : src) p &= 0xFF;
      for (auto& p : dst) p &= 0xFF;
    }
    std::vector<std::uint8_t> src8(src.begin(), src.end()), dst8(dst.begin(), dst.end());
    std::vector<std::uint32_t> expected32 = dst;
    std::vector<std::uint8_t> expected8 = dst8;
    auto view = [&](auto& pixels, int w, int h) {
      return fx::PixelView{reinterpret_cast<std::uint8_t*>(pixels.data()), w, w, h, depthBits};
    };
    // Every third call keeps the previous radius and depth.
    if (round % 3 != 0) {
      radius = any(0, 45);
      // A depth whose sphere equals the radius puts z = 0 on the rim.
      depth = any(0, 3) == 0 ? std::max(0, radius / 8) : any(0, 60);
    }
    const int cx = any(-50, dw + 50), cy = any(-50, dh + 50), scx = any(-20, sw + 20), scy = any(-20, sh + 20);
    const bool clear = any(0, 1) != 0;
    if (depthBits == 8) {
      fx::Lens(view(dst8, dw, dh), cx, cy, radius, depth, view(src8, sw, sh), scx, scy, clear, rules);
      PlainLens(view(expected8, dw, dh), cx, cy, radius, depth, view(src8, sw, sh), scx, scy, clear, rules);
      ASSERT_EQ(expected8, dst8) << "round " << round;
    } else {
      fx::Lens(view(dst, dw, dh), cx, cy, radius, depth, view(src, sw, sh), scx, scy, clear, rules);
      PlainLens(view(expected32, dw, dh), cx, cy, radius, depth, view(src, sw, sh), scx, scy, clear, rules);
      ASSERT_EQ(expected32, dst) << "round " << round;
    }
  }
}

}  // namespace
