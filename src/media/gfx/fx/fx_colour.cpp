/*
 * Pixel loops for the colour effects on locked PixelViews. TransHalf and Tint clip the rectangle
 * to both views with ClipBoth, then branch on the PixelRules: 8-bit indices go through a blend
 * table with index 0 as the key, Direct3D pixels are keyed on a zero alpha byte and written
 * opaque, and DirectDraw 32-bit pixels are keyed on the rules' transparent colour and written
 * through KeepAlpha with the old destination pixel. FadeSnapshot does nothing unless both views
 * are 32 bits.
 */
#include "media/gfx/fx/fx_colour.h"

#include <algorithm>
#include <array>

namespace fx {
namespace {

// The rectangle's offsets whose destination lies inside dst and source inside src.
struct Clip {
  int i0, i1, j0, j1;
};

Clip ClipBoth(const PixelView& dst, int x, int y, int w, int h, const PixelView& src, int sx, int sy) {
  Clip c;
  // Example: x=-3, sx=2 and w=10, with views 5 and 8 wide, gives offsets 3 to 5; when the bounds
  // cross, the loops do nothing.
  c.i0 = std::max({0, -x, -sx});
  c.i1 = std::min({w, dst.width - x, src.width - sx});
  c.j0 = std::max({0, -y, -sy});
  c.j1 = std::min({h, dst.height - y, src.height - sy});
  return c;
}

uint32_t Half(uint32_t s, uint32_t d) {
  return Rgb((Red(s) + Red(d)) >> 1, (Green(s) + Green(d)) >> 1, (Blue(s) + Blue(d)) >> 1);
}

// The index reached by looking the table up `times` times from each index,
// composed by squaring so that a large level costs no more than a small one.
std::array<uint8_t, 256> TableAfter(const uint8_t* table, int column, int times) {
  // step is one lookup, which blends index i with the column's colour; result collects the powers
  // of step picked by the bits of times, so times 5 applies step once and then step four times,
  // five lookups in all.
  std::array<uint8_t, 256> result, step;
  for (int i = 0; i < 256; ++i) {
    result[i] = static_cast<uint8_t>(i);
    step[i] = table[i * 256 + column];
  }
  while (times > 0) {
    if (times & 1) {
      for (auto& r : result) r = step[r];
    }
    std::array<uint8_t, 256> twice;
    for (int i = 0; i < 256; ++i) twice[i] = step[step[i]];
    step = twice;
    times >>= 1;
  }
  return result;
}

}  // namespace

void TransHalf(const PixelView& dst, int x, int y, int w, int h, const PixelView& src, int sx, int sy, bool key,
               const PixelRules& rules, const uint8_t* blendTable) {
  Clip c = ClipBoth(dst, x, y, w, h, src, sx, sy);
  for (int j = c.j0; j < c.j1; ++j) {
    if (rules.Is8()) {
      const uint8_t* s = src.Row8(sy + j) + sx;
      uint8_t* d = dst.Row8(y + j) + x;
      for (int i = c.i0; i < c.i1; ++i) {
        if (key && s[i] == 0) continue;
        // A destination of index 0, or a missing table, takes the source unmixed.
        d[i] = d[i] == 0 || blendTable == nullptr ? s[i] : blendTable[d[i] * 256 + s[i]];
      }
    } else if (rules.IsD3D()) {
      const uint32_t* s = src.Row32(sy + j) + sx;
      uint32_t* d = dst.Row32(y + j) + x;
      for (int i = c.i0; i < c.i1; ++i) {
        if (key && (s[i] >> 24) == 0) continue;
        d[i] = 0xFF000000u | Half(s[i], d[i]);
      }
    } else {
      const uint32_t* s = src.Row32(sy + j) + sx;
      uint32_t* d = dst.Row32(y + j) + x;
      for (int i = c.i0; i < c.i1; ++i) {
        if (key && rules.IsTransparent(s[i])) continue;
        // A transparent destination takes the source whole, so the key colour is never averaged
        // into the picture.
        d[i] = KeepAlpha(d[i], rules.IsTransparent(d[i]) ? s[i] : Half(s[i], d[i]));
      }
    }
  }
}

void Tint(const PixelView& dst, int x, int y, int w, int h, const PixelView& src, int sx, int sy, bool key,
          const PixelRules& rules, const uint8_t* blendTable, const TintColour& colour, int level) {
  if (level <= 0) return;
  Clip c = ClipBoth(dst, x, y, w, h, src, sx, sy);
  if (rules.Is8()) {
    if (blendTable == nullptr) return;
    // The table column is the low byte of the palette number.
    const auto after = TableAfter(blendTable, colour.number & 0xFF, level);
    for (int j = c.j0; j < c.j1; ++j) {
      const uint8_t* s = src.Row8(sy + j) + sx;
      uint8_t* d = dst.Row8(y + j) + x;
      for (int i = c.i0; i < c.i1; ++i) {
        if (key && s[i] == 0) continue;
        d[i] = after[s[i]];
      }
    }
    return;
  }
  if (rules.IsD3D()) {
    static constexpr int kWeights[] = {0, 128, 64, 32, 16};
    // Level 1 averages exactly in mix; levels 2 to 4 weight the source by 64, 32 and 16; above 4
    // the weight is 0 and the pixel becomes the colour itself.
    const int weight = level <= 4 ? kWeights[level] : 0;
    const float f = static_cast<float>(weight) * 0.003921569f;
    auto mix = [&](uint32_t s, uint32_t cc) -> uint32_t {
      if (level == 1) return (s + cc) >> 1;
      return static_cast<uint32_t>(static_cast<float>(s) * f + (1.0f - f) * static_cast<float>(cc));
    };
    for (int j = c.j0; j < c.j1; ++j) {
      const uint32_t* s = src.Row32(sy + j) + sx;
      uint32_t* d = dst.Row32(y + j) + x;
      for (int i = c.i0; i < c.i1; ++i) {
        if (key && (s[i] >> 24) == 0) continue;
        d[i] = 0xFF000000u |
               Rgb(mix(Red(s[i]), colour.red), mix(Green(s[i]), colour.green), mix(Blue(s[i]), colour.blue));
      }
    }
    return;
  }
  // Halving converges within nine steps, so more steps change nothing.
  const int steps = std::min(level, 16);
  auto halve = [&](uint32_t v, uint32_t cc) {
    // Example: red 200 toward 0 at level 3 gives 100, then 50, then 25.
    for (int n = 0; n < steps; ++n) v = (v + cc) >> 1;
    return v;
  };
  for (int j = c.j0; j < c.j1; ++j) {
    const uint32_t* s = src.Row32(sy + j) + sx;
    uint32_t* d = dst.Row32(y + j) + x;
    for (int i = c.i0; i < c.i1; ++i) {
      if (key && rules.IsTransparent(s[i])) continue;
      d[i] = KeepAlpha(d[i], Rgb(halve(Red(s[i]), colour.red), halve(Green(s[i]), colour.green),
                                 halve(Blue(s[i]), colour.blue)));
    }
  }
}

void FadeSnapshot(const PixelView& dst, const PixelView& snapshot, int level, uint32_t red, uint32_t green,
                  uint32_t blue) {
  if (dst.depth != 32 || snapshot.depth != 32) return;
  // Example: level 128, colour red 255 and picture red 100 give (255 x 128 + 128 x 100) >> 8 =
  // 177.
  const uint32_t keep = static_cast<uint32_t>(std::clamp(level, 0, 256));
  const uint32_t cover = 256 - keep;
  // Only the overlap of the two sizes is written.
  const int w = std::min(dst.width, snapshot.width);
  const int h = std::min(dst.height, snapshot.height);
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = snapshot.Row32(y);
    uint32_t* d = dst.Row32(y);
    for (int x = 0; x < w; ++x) {
      uint32_t p = s[x];
      d[x] = KeepAlpha(d[x], Rgb((red * cover + keep * Red(p)) >> 8, (green * cover + keep * Green(p)) >> 8,
                                 (blue * cover + keep * Blue(p)) >> 8));
    }
  }
}

}  // namespace fx
