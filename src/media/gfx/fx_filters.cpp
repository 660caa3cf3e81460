/*
 * Applies two block filters to a rectangle copied from one pixel view onto another: a mosaic and a
 * box blur. Each call clips the rectangle's offsets twice with Span, once against the source and
 * once against the destination, and reads or writes only where the matching span allows.
 * PixelRules sets the pixel mode: the mosaic takes each block's top-left pixel, or in DirectDraw
 * 32 the average of the block. It also decides which pixels count as transparent when the key flag
 * is set. The blur runs only between 32-bit views and gets each box average from a summed-area
 * table built once per call.
 */
#include "media/gfx/fx_filters.h"

#include <algorithm>
#include <vector>

namespace fx {
namespace {

// The part [lo, hi) of offsets 0..n-1 from start whose pixels lie inside 0..limit-1.
void Span(int start, int n, int limit, int& lo, int& hi) {
  // Example: start -3, n 10, limit 5 gives lo 3 and hi 8, so offsets 3..7 map to pixels 0..4.
  lo = std::max(0, -start);
  hi = std::min(n, limit - start);
  // A rectangle lying wholly past the edge (start 7, limit 5 gives hi -2) becomes the empty span
  // [lo, lo) rather than a negative one.
  if (hi < lo) hi = lo;
}

// The block colour, or false when the block is skipped.
bool MosaicColour(const PixelView& src, int sx, int sy, int bx, int by, int bw, int bh, int colLo,
                  int colHi, int rowLo, int rowHi, bool key, const PixelRules& rules, uint32_t& colour) {
  // Outside DirectDraw 32, a block whose top-left pixel is clipped away is skipped whole, even if
  // some of its other pixels exist.
  if (rules.mode != Personality::kDirectDraw32) {
    // The block's top-left pixel.
    if (bx < colLo || bx >= colHi || by < rowLo || by >= rowHi) return false;
    uint32_t p = src.Get(sx + bx, sy + by);
    if (key && rules.IsTransparent(p)) return false;
    // Direct3D output is forced opaque by setting the top byte.
    colour = rules.IsD3D() ? (p | 0xFF000000u) : p;
    return true;
  }
  // DirectDraw 32: the average of the block's counted pixels.
  uint64_t r = 0, g = 0, b = 0, n = 0;
  // The block is cut to the source span; bx 8, bw 4 and colHi 10 give columns 8 and 9.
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
  // A block lying entirely outside the source, or made only of transparent pixels, writes nothing.
  if (n == 0) return false;
  colour = Rgb(static_cast<uint32_t>(r / n), static_cast<uint32_t>(g / n), static_cast<uint32_t>(b / n));
  // The average can equal the transparent colour even when no pixel had it, so such a block is
  // skipped as well.
  if (key && rules.IsTransparent(colour)) return false;
  return true;
}

}  // namespace

void Mosaic(const PixelView& dst, int x, int y, int w, int h, int size, const PixelView& src, int sx,
            int sy, bool key, const PixelRules& rules) {
  // A zero or negative size would never advance the block loops, so it returns before them.
  if (size <= 0 || w <= 0 || h <= 0) return;
  int colLo, colHi, rowLo, rowHi;
  Span(sx, w, src.width, colLo, colHi);
  Span(sy, h, src.height, rowLo, rowHi);
  int dColLo, dColHi, dRowLo, dRowHi;
  Span(x, w, dst.width, dColLo, dColHi);
  Span(y, h, dst.height, dRowLo, dRowHi);
  const bool keepAlpha = rules.mode == Personality::kDirectDraw32;
  for (int by = 0; by < h; by += size) {
    // The last block in each direction can be smaller: h 10 and size 4 give blocks at 0, 4 and 8
    // with heights 4, 4 and 2.
    int bh = std::min(size, h - by);
    // Blocks that miss the destination span are dropped before their colour is computed.
    if (by + bh <= dRowLo || by >= dRowHi) continue;
    for (int bx = 0; bx < w; bx += size) {
      int bw = std::min(size, w - bx);
      if (bx + bw <= dColLo || bx >= dColHi) continue;
      uint32_t colour = 0;
      if (!MosaicColour(src, sx, sy, bx, by, bw, bh, colLo, colHi, rowLo, rowHi, key, rules, colour)) continue;
      int c0 = std::max(bx, dColLo), c1 = std::min(bx + bw, dColHi);
      int r0 = std::max(by, dRowLo), r1 = std::min(by + bh, dRowHi);
      for (int j = r0; j < r1; ++j) {
        if (dst.depth == 8) {
          // An 8-bit destination receives the colour's low byte as its value.
          std::fill(dst.Row8(y + j) + x + c0, dst.Row8(y + j) + x + c1, static_cast<uint8_t>(colour));
        } else {
          uint32_t* row = dst.Row32(y + j);
          // In DirectDraw 32 the new colour goes through KeepAlpha together with the pixel already
          // there.
          for (int i = c0; i < c1; ++i) row[x + i] = keepAlpha ? KeepAlpha(row[x + i], colour) : colour;
        }
      }
    }
  }
}

void Blur(const PixelView& dst, int x, int y, int w, int h, int rx, int ry, const PixelView& src, int sx,
          int sy, bool key, const PixelRules& rules) {
  // Returns at once for 8-bit rules or unless both views are 32-bit, and for a zero radius or
  // empty rectangle.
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

  // Summed-area tables of the counted pixels' channels and of their count.
  // Every box sum equals the sum taken pixel by pixel; unsigned wrap-around
  // cancels in the differences.
  struct Sums {
    uint32_t r, g, b, n;
  };
  // One extra leading row and column of zeros lets a box that starts at the span's first offset
  // read a zero corner.
  const int tw = colHi - colLo + 1;
  const int th = rowHi - rowLo + 1;
  // The table is thread_local, so each thread reuses its buffer's capacity; assign clears it on
  // every call.
  thread_local std::vector<Sums> table;
  table.assign(static_cast<size_t>(tw) * th, Sums{0, 0, 0, 0});
  auto at = [&](int col, int row) -> Sums& { return table[static_cast<size_t>(row) * tw + col]; };
  for (int j = rowLo; j < rowHi; ++j) {
    const uint32_t* row = src.Row32(sy + j);
    Sums line{0, 0, 0, 0};
    for (int i = colLo; i < colHi; ++i) {
      uint32_t p = row[sx + i];
      if (!(key && rules.IsTransparent(p))) {
        line.r += Red(p);
        line.g += Green(p);
        line.b += Blue(p);
        line.n += 1;
      }
      const Sums& above = at(i - colLo + 1, j - rowLo);
      // Each cell is the cell above it plus the running sum of its own row so far.
      at(i - colLo + 1, j - rowLo + 1) = {above.r + line.r, above.g + line.g, above.b + line.b, above.n + line.n};
    }
  }

  const bool d3d = rules.IsD3D();
  for (int j = dRowLo; j < dRowHi; ++j) {
    // Destination rows whose centre has no source pixel are left untouched.
    if (j < rowLo || j >= rowHi) continue;  // no centre pixel to read
    int r0 = std::max(j - ry, rowLo) - rowLo;
    // The box spans offsets j-ry to j+ry-1, cut to the source; ry 2 and j 5 with rowLo 0 give r0 3
    // and r1 7, meaning rows 3 to 6.
    int r1 = std::min(j + ry - 1, rowHi - 1) - rowLo + 1;
    const uint32_t* srow = src.Row32(sy + j);
    uint32_t* drow = dst.Row32(y + j);
    for (int k = dColLo; k < dColHi; ++k) {
      if (k < colLo || k >= colHi) continue;
      // Under the key, a transparent centre pixel leaves the destination as it was.
      if (key && rules.IsTransparent(srow[sx + k])) continue;
      int c0 = std::max(k - rx, colLo) - colLo;
      int c1 = std::min(k + rx - 1, colHi - 1) - colLo + 1;
      const Sums& a = at(c1, r1);
      const Sums& b = at(c0, r1);
      const Sums& c = at(c1, r0);
      const Sums& d = at(c0, r0);
      // Inclusion-exclusion over the four corners gives the counted pixels in the box.
      uint32_t n = a.n - b.n - c.n + d.n;
      if (n == 0) continue;
      uint32_t rgb = Rgb((a.r - b.r - c.r + d.r) / n, (a.g - b.g - c.g + d.g) / n, (a.b - b.b - c.b + d.b) / n);
      // Direct3D output is made opaque; other modes pass the blurred colour through KeepAlpha with
      // the old pixel.
      drow[x + k] = d3d ? (0xFF000000u | rgb) : KeepAlpha(drow[x + k], rgb);
    }
  }
}

}  // namespace fx
