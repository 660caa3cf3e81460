#include "media/gfx/fx/fx_filters.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "media/gfx/fx/fx_kernels.h"

namespace fx {
namespace {

// The widest box (in columns either side) whose columns are added directly.
constexpr int kNarrowBox = 8;

// The part [lo, hi) of offsets 0..n-1 from start whose pixels lie inside 0..limit-1.
void Span(int start, int n, int limit, int& lo, int& hi) {
  lo = std::max(0, -start);
  hi = std::min(n, limit - start);
  if (hi < lo) hi = lo;
}

// The block colour, or false when the block is skipped.
bool MosaicColour(const PixelView& src, int sx, int sy, int bx, int by, int bw, int bh, int colLo,
                  int colHi, int rowLo, int rowHi, bool key, const PixelRules& rules, uint32_t& colour) {
  if (rules.mode != Personality::kDirectDraw32) {
    // The block's top-left pixel.
    if (bx < colLo || bx >= colHi || by < rowLo || by >= rowHi) return false;
    uint32_t p = src.Get(sx + bx, sy + by);
    if (key && rules.IsTransparent(p)) return false;
    colour = rules.IsD3D() ? (p | 0xFF000000u) : p;
    return true;
  }
  // DirectDraw 32: the average of the block's counted pixels.
  uint64_t r = 0, g = 0, b = 0, n = 0;
  int c0 = std::max(bx, colLo), c1 = std::min(bx + bw, colHi);
  int r0 = std::max(by, rowLo), r1 = std::min(by + bh, rowHi);
  for (int j = r0; j < r1; ++j) {
    const uint32_t* row = src.Row32(sy + j);
    for (int i = c0; i < c1; ++i) {
      uint32_t p = row[sx + i];
      if (key && rules.IsTransparent(p)) continue;
      r += Red(p);
      g += Green(p);
      b += Blue(p);
      ++n;
    }
  }
  if (n == 0) return false;
  colour = Rgb(static_cast<uint32_t>(r / n), static_cast<uint32_t>(g / n), static_cast<uint32_t>(b / n));
  if (key && rules.IsTransparent(colour)) return false;
  return true;
}

}  // namespace

void Mosaic(const PixelView& dst, int x, int y, int w, int h, int size, const PixelView& src, int sx,
            int sy, bool key, const PixelRules& rules) {
  if (size <= 0 || w <= 0 || h <= 0) return;
  int colLo, colHi, rowLo, rowHi;
  Span(sx, w, src.width, colLo, colHi);
  Span(sy, h, src.height, rowLo, rowHi);
  int dColLo, dColHi, dRowLo, dRowHi;
  Span(x, w, dst.width, dColLo, dColHi);
  Span(y, h, dst.height, dRowLo, dRowHi);
  if (dColLo >= dColHi || dRowLo >= dRowHi) return;
  const bool averaged = rules.mode == Personality::kDirectDraw32;
  // A band of blocks at a time: the colours of its visible columns, then
  // its rows drawn whole. Averages add up per column first.
  const int visible = dColHi - dColLo;
  thread_local std::vector<uint32_t> colour, written, sums[4];
  colour.resize(static_cast<size_t>(visible));
  written.resize(static_cast<size_t>(visible));
  const int firstBlock = dColLo / size * size, endBlock = std::min<int64_t>(int64_t{dColHi - 1} / size * size + size, w);
  const int sumLo = std::max(firstBlock, colLo), sumHi = std::min(endBlock, colHi);
  const uint32_t keyMask = key ? 0xFFFFFFu : 0, keyValue = key ? rules.transparent & 0xFFFFFFu : 1;
  for (int by = dRowLo / size * size; by < dRowHi; by += size) {
    const int bh = std::min(size, h - by);
    // Column sums over the band's source rows, when they cannot wrap.
    const int s0 = std::max(by, rowLo), s1 = std::min(by + bh, rowHi);
    const bool summed = averaged && s1 - s0 < (1 << 24) && sumLo < sumHi;
    if (summed) {
      for (std::vector<uint32_t>& v : sums) v.assign(static_cast<size_t>(sumHi - sumLo), 0);
      uint32_t* __restrict cr = sums[0].data();
      uint32_t* __restrict cg = sums[1].data();
      uint32_t* __restrict cb = sums[2].data();
      uint32_t* __restrict cn = sums[3].data();
      for (int j = s0; j < s1; ++j) {
        const uint32_t* __restrict row = src.Row32(sy + j) + sx + sumLo;
        for (int i = 0; i < sumHi - sumLo; ++i) {
          const uint32_t p = row[i], counted = 0u - static_cast<uint32_t>((p & keyMask) != keyValue);
          cr[i] += Red(p) & counted;
          cg[i] += Green(p) & counted;
          cb[i] += Blue(p) & counted;
          cn[i] += counted & 1;
        }
      }
    }
    for (int bx = firstBlock; bx < dColHi; bx += size) {
      const int bw = std::min(size, w - bx);
      uint32_t c = 0;
      bool drawn;
      if (summed) {
        uint64_t r = 0, g = 0, b = 0, n = 0;
        for (int i = std::max(bx, colLo); i < std::min(bx + bw, colHi); ++i) {
          r += sums[0][i - sumLo];
          g += sums[1][i - sumLo];
          b += sums[2][i - sumLo];
          n += sums[3][i - sumLo];
        }
        drawn = n != 0;
        if (drawn) {
          c = Rgb(static_cast<uint32_t>(r / n), static_cast<uint32_t>(g / n), static_cast<uint32_t>(b / n));
          drawn = !(key && rules.IsTransparent(c));
        }
      } else {
        drawn = MosaicColour(src, sx, sy, bx, by, bw, bh, colLo, colHi, rowLo, rowHi, key, rules, c);
      }
      for (int i = std::max(bx, dColLo); i < std::min(bx + bw, dColHi); ++i) {
        colour[i - dColLo] = c;
        written[i - dColLo] = drawn ? ~0u : 0;
      }
    }
    const uint32_t* __restrict cs = colour.data();
    const uint32_t* __restrict ws = written.data();
    for (int j = std::max(by, dRowLo); j < std::min(by + bh, dRowHi); ++j) {
      if (dst.depth == 8) {
        uint8_t* __restrict row = dst.Row8(y + j) + x + dColLo;
        for (int i = 0; i < visible; ++i) row[i] = ws[i] ? static_cast<uint8_t>(cs[i]) : row[i];
      } else {
        uint32_t* __restrict row = dst.Row32(y + j) + x + dColLo;
        const uint32_t keep = averaged ? 0xFF000000u : 0;
        for (int i = 0; i < visible; ++i) {
          const uint32_t v = (row[i] & keep) | cs[i];
          row[i] = (v & ws[i]) | (row[i] & ~ws[i]);
        }
      }
    }
  }
}

void Blur(const PixelView& dst, int x, int y, int w, int h, int rx, int ry, const PixelView& src, int sx,
          int sy, bool key, const PixelRules& rules) {
  Blur(dst, x, y, w, h, rx, ry, src, sx, sy, key, rules, Kernels());
}

void Blur(const PixelView& dst, int x, int y, int w, int h, int rx, int ry, const PixelView& src, int sx,
          int sy, bool key, const PixelRules& rules, const FxKernels& kernels) {
  if (rx <= 0 || ry <= 0 || w <= 0 || h <= 0 || rules.Is8() || src.depth != 32 || dst.depth != 32) return;
  // Offsets whose source pixels exist; nothing outside them is counted.
  int colLo, colHi, rowLo, rowHi;
  Span(sx, w, src.width, colLo, colHi);
  Span(sy, h, src.height, rowLo, rowHi);
  if (colLo >= colHi || rowLo >= rowHi) return;
  int dColLo, dColHi, dRowLo, dRowHi;
  Span(x, w, dst.width, dColLo, dColHi);
  Span(y, h, dst.height, dRowLo, dRowHi);
  if (dColLo >= dColHi || dRowLo >= dRowHi) return;

  // Running sums per column over the box's rows, slid down row by row;
  // along a row, each box is the difference of two prefix sums of the
  // columns. Sums wrap alike either way, so every box sum equals the sum
  // taken pixel by pixel. One array a channel, so that the kernels go
  // many columns at a time.
  const int cols = colHi - colLo;
  thread_local std::vector<uint32_t> column[4];
  thread_local std::vector<uint32_t> prefix[4];
  for (std::vector<uint32_t>& c : column) c.assign(static_cast<size_t>(cols), 0);
  for (std::vector<uint32_t>& p : prefix) p.assign(static_cast<size_t>(cols) + 1, 0);
  const BlurColumns sums{column[0].data(), column[1].data(), column[2].data(), column[3].data()};
  // The transparent test as a mask compare (32-bit personalities only).
  const uint32_t keyMask = !key ? 0 : rules.IsD3D() ? 0xFF000000u : 0x00FFFFFFu;
  const uint32_t keyValue = !key ? 1 : rules.IsD3D() ? 0 : (rules.transparent & 0xFFFFFF);
  auto transparent = [=](uint32_t v) { return (v & keyMask) == keyValue; };
  auto sourceRow = [&](int row) { return src.Row32(sy + row) + sx + colLo; };
  // Division by the count through reciprocals: for sums of at most 255 n,
  // (sum x ceil(2^32 / n)) >> 32 is the exact quotient while n < 4096.
  const int64_t boxMax = std::min<int64_t>(int64_t{4} * rx * ry, int64_t{1} << 30);
  const bool useReciprocal = boxMax < 4096;
  thread_local std::vector<uint64_t> reciprocal;
  if (useReciprocal) {
    reciprocal.resize(static_cast<size_t>(boxMax) + 1);
    for (int64_t k = 1; k <= boxMax; ++k) reciprocal[k] = ((uint64_t{1} << 32) + k - 1) / k;
  }

  const bool d3d = rules.IsD3D();
  const int j0 = std::max(dRowLo, rowLo), j1 = std::min(dRowHi, rowHi);
  const int k0 = std::max(dColLo, colLo), k1 = std::min(dColHi, colHi);
  if (j0 >= j1 || k0 >= k1) return;
  // The rows of the first box; later rows slide the window down.
  for (int row = std::max(j0 - ry, rowLo); row <= std::min(j0 + ry - 1, rowHi - 1); ++row) {
    kernels.blurColumns(sourceRow(row), nullptr, cols, keyMask, keyValue, sums);
  }
  for (int j = j0; j < j1; ++j) {
    if (j > j0) {
      const bool in = j + ry - 1 < rowHi, out = j - ry - 1 >= rowLo;
      if (in || out) {
        kernels.blurColumns(in ? sourceRow(j + ry - 1) : nullptr, out ? sourceRow(j - ry - 1) : nullptr, cols,
                            keyMask, keyValue, sums);
      }
    }
    // Narrow boxes add their columns directly; wide ones subtract prefix
    // sums: prefix[i] sums the columns before colLo + i.
    const bool narrow = useReciprocal && rx <= kNarrowBox;
    uint32_t* __restrict pr = prefix[0].data();
    uint32_t* __restrict pg = prefix[1].data();
    uint32_t* __restrict pb = prefix[2].data();
    uint32_t* __restrict pn = prefix[3].data();
    if (!narrow) {
      uint32_t ar = 0, ag = 0, ab = 0, an = 0;
      for (int i = 0; i < cols; ++i) {
        pr[i + 1] = ar += sums.r[i];
        pg[i + 1] = ag += sums.g[i];
        pb[i + 1] = ab += sums.b[i];
        pn[i + 1] = an += sums.n[i];
      }
    }
    const uint32_t* srow = src.Row32(sy + j) + sx;
    uint32_t* drow = dst.Row32(y + j) + x;
    auto average = [&](int k, int hi, int lo) {
      uint32_t r = 0, g = 0, b = 0, n = 0;
      if (narrow) {
        for (int i = lo; i < hi; ++i) {
          r += sums.r[i];
          g += sums.g[i];
          b += sums.b[i];
          n += sums.n[i];
        }
      } else {
        r = pr[hi] - pr[lo];
        g = pg[hi] - pg[lo];
        b = pb[hi] - pb[lo];
        n = pn[hi] - pn[lo];
      }
      if (n == 0 || transparent(srow[k])) return;
      uint32_t rgb;
      if (useReciprocal) {
        const uint64_t m = reciprocal[n];
        rgb = Rgb(static_cast<uint32_t>((r * m) >> 32), static_cast<uint32_t>((g * m) >> 32),
                  static_cast<uint32_t>((b * m) >> 32));
      } else {
        rgb = Rgb(r / n, g / n, b / n);
      }
      drow[k] = d3d ? (0xFF000000u | rgb) : KeepAlpha(drow[k], rgb);
    };
    // Boxes wholly inside the columns; the others one by one.
    const int inner0 = std::clamp(colLo + rx, k0, k1), inner1 = std::clamp(colHi - rx + 1, inner0, k1);
    for (int k = k0; k < inner0; ++k) average(k, std::min(k + rx, colHi) - colLo, std::max(k - rx, colLo) - colLo);
    if (narrow) {
      const BlurColumns shifted{sums.r - colLo, sums.g - colLo, sums.b - colLo, sums.n - colLo};
      kernels.blurNarrow(srow, drow, inner0, inner1, shifted, rx, keyMask, keyValue, d3d);
    } else if (useReciprocal) {
      const BlurBoxes boxes{pr + rx - colLo, pr - rx - colLo, pg + rx - colLo, pg - rx - colLo,
                            pb + rx - colLo, pb - rx - colLo, pn + rx - colLo, pn - rx - colLo};
      kernels.blurAverages(srow, drow, inner0, inner1, boxes, keyMask, keyValue, d3d);
    } else {
      for (int k = inner0; k < inner1; ++k) average(k, k + rx - colLo, k - rx - colLo);
    }
    for (int k = inner1; k < k1; ++k) average(k, std::min(k + rx, colHi) - colLo, std::max(k - rx, colLo) - colLo);
  }
}

}  // namespace fx
