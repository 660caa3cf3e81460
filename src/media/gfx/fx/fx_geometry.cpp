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

  // The entry of (|dx|, |dy|) computed on its own.
  static Entry At(int64_t dx, int64_t dy, int64_t sphere2, int64_t radius2, int d) {
    Entry e;
    const int64_t d2 = dx * dx + dy * dy;
    if (d2 > radius2) return e;
    const double z = std::sqrt(static_cast<double>(sphere2 - d2));
    e.kind = z == 0 ? kUnscaled : kScaled;
    if (z != 0) {
      e.qx = static_cast<double>(dx) * d / z;
      e.qy = static_cast<double>(dy) * d / z;
    }
    return e;
  }

  void Build(int r, int d, int64_t needWidth, int64_t needHeight, int64_t sphere2, int64_t radius2) {
    if (r == radius && d == depth && needWidth <= width && needHeight <= height) return;
    radius = r;
    depth = d;
    width = needWidth;
    height = needHeight;
    entries.resize(static_cast<size_t>(width * height));
    for (int64_t dy = 0; dy < height; ++dy) {
      for (int64_t dx = 0; dx < width; ++dx) entries[static_cast<size_t>(dy * width + dx)] = At(dx, dy, sphere2, radius2, d);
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
  const int64_t sphere = SphereRadius(radius, depth);
  const int64_t sphere2 = sphere * sphere, radius2 = static_cast<int64_t>(radius) * radius;
  // The quadrant's table pays when it is no larger than the area drawn (a
  // disc far off-centre on the target reaches only a corner of it) and
  // stays within a screen's worth or two of entries.
  const int64_t needWidth = std::max(-dx0, dx1) + 1, needHeight = std::max(-dy0, dy1) + 1;
  const bool tabled =
      needWidth * needHeight <= 2 * (dx1 - dx0 + 1) * (dy1 - dy0 + 1) && needWidth * needHeight <= (int64_t{1} << 19);
  static thread_local LensOffsets offsets;
  if (tabled) offsets.Build(radius, depth, needWidth, needHeight, sphere2, radius2);
  for (int64_t dy = dy0; dy <= dy1; ++dy) {
    const int row = static_cast<int>(cy + dy);
    const int64_t ady = dy < 0 ? -dy : dy;
    const LensOffsets::Entry* line = tabled ? &offsets.entries[static_cast<size_t>(ady * offsets.width)] : nullptr;
    for (int64_t dx = dx0; dx <= dx1; ++dx) {
      const int col = static_cast<int>(cx + dx);
      const int64_t adx = dx < 0 ? -dx : dx;
      const LensOffsets::Entry e = tabled ? line[adx] : LensOffsets::At(adx, ady, sphere2, radius2, depth);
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

namespace {

// The rotation's inverse mapping over the rows and columns of dst that can
// be reached, for one pixel type: a destination pixel takes the source pixel
// whose offset (rx, ry) lies in [rxLo, rxHi) x [ryLo, ryHi), unless keyed out.
struct RotateWalk {
  int64_t px, py, col0, col1, row0, row1, ci, si;
  int64_t rxLo, rxHi, ryLo, ryHi;
  int x, y, sx, sy;
};

template <typename SrcPixel, typename DstPixel, typename IsKey>
void RotateRows(const RotateWalk& k, const PixelView& dst, const PixelView& src, IsKey isKey) {
  const uint64_t spanX = static_cast<uint64_t>(k.rxHi - k.rxLo), spanY = static_cast<uint64_t>(k.ryHi - k.ryLo);
  for (int64_t row = k.row0; row < k.row1; ++row) {
    const int64_t dy = row - k.py;
    DstPixel* out = reinterpret_cast<DstPixel*>(dst.bits) + static_cast<std::ptrdiff_t>(k.y + dy) * dst.pitch + k.x;
    int64_t dx = k.col0 - k.px;
    // Incremental sums along the row.
    int64_t ux = k.ci * dx - k.si * dy;
    int64_t uy = k.si * dx + k.ci * dy;
    for (int64_t col = k.col0; col < k.col1; ++col, ++dx, ux += k.ci, uy += k.si) {
      const int64_t rx = k.px + (ux >> 10);
      const int64_t ry = k.py + (uy >> 10);
      if (static_cast<uint64_t>(rx - k.rxLo) >= spanX || static_cast<uint64_t>(ry - k.ryLo) >= spanY) continue;
      const uint32_t p = reinterpret_cast<const SrcPixel*>(src.bits)[static_cast<std::ptrdiff_t>(ry + k.sy) * src.pitch +
                                                                     (rx + k.sx)];
      if (isKey(p)) continue;
      out[dx] = static_cast<DstPixel>(p);
    }
  }
}

}  // namespace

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
  // Columns and rows whose destination (x + column - px) lies inside dst;
  // the inverse mapping with the angle negated (sin(-t) = -s, cos(-t) = c);
  // offsets inside the rectangle whose source lies inside src on every side.
  const RotateWalk k{px,
                     py,
                     std::max(colMin - 2, static_cast<int64_t>(px) - x),
                     std::min(colMax + 2, static_cast<int64_t>(px) - x + dst.width),
                     std::max(rowMin - 2, static_cast<int64_t>(py) - y),
                     std::min(rowMax + 2, static_cast<int64_t>(py) - y + dst.height),
                     c,
                     -s,
                     std::max<int64_t>(0, -static_cast<int64_t>(sx)),
                     std::min<int64_t>(w, static_cast<int64_t>(src.width) - sx),
                     std::max<int64_t>(0, -static_cast<int64_t>(sy)),
                     std::min<int64_t>(h, static_cast<int64_t>(src.height) - sy),
                     x,
                     y,
                     sx,
                     sy};
  if (k.rxHi <= k.rxLo || k.ryHi <= k.ryLo || k.col1 <= k.col0 || k.row1 <= k.row0) return;
  const uint32_t keyValue = rules.transparent;
  auto rows = [&](auto isKey) {
    if (src.depth == 8 && dst.depth == 8) RotateRows<uint8_t, uint8_t>(k, dst, src, isKey);
    else if (src.depth == 8) RotateRows<uint8_t, uint32_t>(k, dst, src, isKey);
    else if (dst.depth == 8) RotateRows<uint32_t, uint8_t>(k, dst, src, isKey);
    else RotateRows<uint32_t, uint32_t>(k, dst, src, isKey);
  };
  if (!key) rows([](uint32_t) { return false; });
  else if (rules.IsD3D()) rows([](uint32_t p) { return p == 0; });
  else if (rules.Is8()) rows([=](uint32_t p) { return (p & 0xFF) == (keyValue & 0xFF); });
  else rows([=](uint32_t p) { return (p & 0xFFFFFF) == (keyValue & 0xFFFFFF); });
}

}  // namespace fx
