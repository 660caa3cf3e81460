#include "media/gfx/fx/fx_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

void Lens(const PixelView& dst, int cx, int cy, int radius, int depth, const PixelView& src, int scx, int scy,
          bool clear, const PixelRules& rules) {
  if (!LensParametersValid(radius, depth)) return;
  const int64_t sphere = SphereRadius(radius, depth);
  const int64_t sphere2 = sphere * sphere;
  const int64_t radius2 = static_cast<int64_t>(radius) * radius;
  const bool clearing = clear && rules.IsD3D();
  // Only destination pixels inside dst are ever written.
  const int64_t dy0 = std::max<int64_t>(-radius, -static_cast<int64_t>(cy));
  const int64_t dy1 = std::min<int64_t>(radius, static_cast<int64_t>(dst.height) - 1 - cy);
  const int64_t dx0 = std::max<int64_t>(-radius, -static_cast<int64_t>(cx));
  const int64_t dx1 = std::min<int64_t>(radius, static_cast<int64_t>(dst.width) - 1 - cx);
  for (int64_t dy = dy0; dy <= dy1; ++dy) {
    const int row = static_cast<int>(cy + dy);
    for (int64_t dx = dx0; dx <= dx1; ++dx) {
      const int col = static_cast<int>(cx + dx);
      const int64_t d2 = dx * dx + dy * dy;
      if (d2 > radius2) {
        if (clearing) dst.Set(col, row, 0);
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
