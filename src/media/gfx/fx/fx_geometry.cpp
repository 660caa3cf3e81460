#include "media/gfx/fx/fx_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace fx {
namespace {

int64_t SphereRadius(int radius, int depth) {
  return static_cast<int64_t>(
      std::sqrt(static_cast<double>(radius) * radius + static_cast<double>(depth) * depth));
}

}  // namespace

bool LensParametersValid(int radius, int depth) {
  if (depth < 0 || radius < 0) return false;
  return depth < SphereRadius(radius, depth);
}

namespace {

// Where the lens takes the pixel at offset (dx, dy) from its centre: the
// offset scaled by depth / z on the sphere, rounded by truncating v + 0.5.
// The scaled value at -dx is exactly the negated value at dx (products and
// quotients round symmetrically), so one quadrant, built once for a radius
// and depth, serves all four.
struct LensOffsets {
  enum Kind : std::uint8_t { kOutside, kScaled, kUnscaled };  // unscaled: z is 0
  struct Entry {
    double qx = 0, qy = 0;
    Kind kind = kOutside;
  };
  int radius = -1, depth = -1;
  int64_t width = 0, height = 0;  // entries for |dx| < width, |dy| < height
  std::vector<Entry> entries;     // [|dy| * width + |dx|]

  void Build(int r, int d, int64_t needWidth, int64_t needHeight) {
    if (r == radius && d == depth && needWidth <= width && needHeight <= height) return;
    radius = r;
    depth = d;
    width = needWidth;
    height = needHeight;
    const int64_t sphere = SphereRadius(r, d);
    const int64_t sphere2 = sphere * sphere, radius2 = static_cast<int64_t>(r) * r;
    entries.assign(static_cast<size_t>(width * height), Entry{});
    for (int64_t dy = 0; dy < height; ++dy) {
      for (int64_t dx = 0; dx < width; ++dx) {
        Entry& e = entries[static_cast<size_t>(dy * width + dx)];
        const int64_t d2 = dx * dx + dy * dy;
        if (d2 > radius2) continue;
        const double z = std::sqrt(static_cast<double>(sphere2 - d2));
        e.kind = z == 0 ? kUnscaled : kScaled;
        if (z != 0) {
          e.qx = static_cast<double>(dx) * d / z;
          e.qy = static_cast<double>(dy) * d / z;
        }
      }
    }
  }

  // The source offset along one axis for the signed offset o.
  static int64_t Offset(const Entry& e, double q, int64_t o) {
    if (e.kind == kUnscaled) return o;
    return static_cast<int64_t>((o < 0 ? -q : q) + 0.5);
  }
};

}  // namespace

void Lens(const PixelView& dst, int cx, int cy, int radius, int depth, const PixelView& src, int scx, int scy,
          bool clear, const PixelRules& rules) {
  if (!LensParametersValid(radius, depth)) return;
  const bool clearing = clear && rules.IsD3D();
  // Only destination pixels inside dst are ever written.
  const int64_t dy0 = std::max<int64_t>(-radius, -static_cast<int64_t>(cy));
  const int64_t dy1 = std::min<int64_t>(radius, static_cast<int64_t>(dst.height) - 1 - cy);
  const int64_t dx0 = std::max<int64_t>(-radius, -static_cast<int64_t>(cx));
  const int64_t dx1 = std::min<int64_t>(radius, static_cast<int64_t>(dst.width) - 1 - cx);
  if (dy1 < dy0 || dx1 < dx0) return;
  static thread_local LensOffsets offsets;
  offsets.Build(radius, depth, std::max(-dx0, dx1) + 1, std::max(-dy0, dy1) + 1);
  for (int64_t dy = dy0; dy <= dy1; ++dy) {
    const int row = static_cast<int>(cy + dy);
    const LensOffsets::Entry* line = &offsets.entries[static_cast<size_t>((dy < 0 ? -dy : dy) * offsets.width)];
    for (int64_t dx = dx0; dx <= dx1; ++dx) {
      const int col = static_cast<int>(cx + dx);
      const LensOffsets::Entry& e = line[dx < 0 ? -dx : dx];
      if (e.kind == LensOffsets::kOutside) {
        if (clearing) dst.Set(col, row, 0);
        continue;
      }
      const int64_t px = scx + LensOffsets::Offset(e, e.qx, dx);
      const int64_t py = scy + LensOffsets::Offset(e, e.qy, dy);
      if (px < 0 || py < 0 || px >= src.width || py >= src.height) {
        if (clearing) dst.Set(col, row, 0);
        continue;
      }
      const uint32_t p = src.Get(static_cast<int>(px), static_cast<int>(py));
      if (rules.IsD3D()) {
        if ((p >> 24) != 0) {
          dst.Set(col, row, p);
        } else if (clearing) {
          dst.Set(col, row, 0);
        }
      } else if (!rules.IsTransparent(p)) {
        dst.Set(col, row, p);
      }
    }
  }
}

void RotateSoft(const PixelView& dst, int x, int y, int w, int h, int px, int py, int angle, const PixelView& src,
                int sx, int sy, bool key, const PixelRules& rules) {
  const double theta = angle * kRotateRadians;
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

}  // namespace fx
