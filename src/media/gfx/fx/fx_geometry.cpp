#include "media/gfx/fx/fx_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "media/gfx/fx/fx_kernels.h"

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
// quotients round symmetrically).
struct LensOffset {
  enum Kind : std::uint8_t { kOutside, kScaled, kUnscaled };  // unscaled: z is 0
  double qx = 0, qy = 0;
  Kind kind = kOutside;

  // The offset of (|dx|, |dy|).
  static LensOffset At(int64_t dx, int64_t dy, int64_t sphere2, int64_t radius2, int d) {
    LensOffset e;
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

  // The source offset along one axis for the signed offset o.
  static int64_t Offset(const LensOffset& e, double q, int64_t o) {
    if (e.kind == kUnscaled) return o;
    return static_cast<int64_t>((o < 0 ? -q : q) + 0.5);
  }
};

// One quadrant of whole source offsets, built once for a radius and depth
// and serving all four quadrants: [|dy| * width + |dx|] for each sign.
struct LensQuadrant {
  const FxKernels* kernels = nullptr;
  int radius = -1, depth = -1;
  int64_t width = 0, height = 0;
  bool usable = false;
  std::vector<int32_t> xPos, xNeg, yPos, yNeg;

  void Build(const FxKernels& k, int r, int d, int64_t needWidth, int64_t needHeight, int64_t sphere2,
             int64_t radius2) {
    if (&k == kernels && r == radius && d == depth && needWidth <= width && needHeight <= height) return;
    kernels = &k;
    radius = r;
    depth = d;
    width = needWidth;
    height = needHeight;
    const size_t size = static_cast<size_t>(width * height);
    for (std::vector<int32_t>* v : {&xPos, &xNeg, &yPos, &yNeg}) v->resize(size);
    usable = true;
    for (int64_t dy = 0; dy < height && usable; ++dy) {
      const size_t at = static_cast<size_t>(dy * width);
      usable = k.lensRow(static_cast<double>(dy), static_cast<int>(width), d, static_cast<double>(sphere2),
                         static_cast<double>(radius2), &xPos[at], &xNeg[at], &yPos[at], &yNeg[at]);
    }
  }
};

// The disc's rows as runs of source offsets for the kernels: row, first
// column and count of each run.
template <typename Run>
void LensRuns(const LensQuadrant& q, int cx, int cy, int64_t dx0, int64_t dx1, int64_t dy0, int64_t dy1, Run run) {
  thread_local std::vector<int32_t> xs, ys;
  const size_t n = static_cast<size_t>(dx1 - dx0 + 1);
  xs.resize(n);
  ys.resize(n);
  for (int64_t dy = dy0; dy <= dy1; ++dy) {
    const int64_t ady = dy < 0 ? -dy : dy;
    const size_t at = static_cast<size_t>(ady * q.width);
    const int32_t* xn = &q.xNeg[at];
    const int32_t* xp = &q.xPos[at];
    const int32_t* yr = dy < 0 ? &q.yNeg[at] : &q.yPos[at];
    size_t i = 0;
    for (int64_t dx = dx0; dx <= std::min<int64_t>(dx1, -1); ++dx, ++i) {
      xs[i] = xn[-dx];
      ys[i] = yr[-dx];
    }
    for (int64_t dx = std::max<int64_t>(dx0, 0); dx <= dx1; ++dx, ++i) {
      xs[i] = xp[dx];
      ys[i] = yr[dx];
    }
    run(xs.data(), ys.data(), cy + dy, cx + dx0, static_cast<int>(n));
  }
}

// The disc through the quadrant's offsets for one pair of pixel types.
template <typename SrcPixel, typename DstPixel, typename Take>
void LensRows(const LensQuadrant& q, const PixelView& dst, const PixelView& src, int cx, int cy, int scx, int scy,
              int64_t dx0, int64_t dx1, int64_t dy0, int64_t dy1, bool clearing, Take take) {
  const uint64_t sw = static_cast<uint64_t>(src.width), sh = static_cast<uint64_t>(src.height);
  const SrcPixel* pixels = reinterpret_cast<const SrcPixel*>(src.bits);
  const std::ptrdiff_t pitch = src.pitch;
  LensRuns(q, cx, cy, dx0, dx1, dy0, dy1, [&](const int32_t* xs, const int32_t* ys, int64_t row, int64_t col, int n) {
    DstPixel* out = reinterpret_cast<DstPixel*>(dst.bits) + row * static_cast<std::ptrdiff_t>(dst.pitch) + col;
    for (int i = 0; i < n; ++i) {
      const int64_t px = scx + static_cast<int64_t>(xs[i]), py = scy + static_cast<int64_t>(ys[i]);
      const bool inside = static_cast<uint64_t>(px) < sw && static_cast<uint64_t>(py) < sh;
      const uint32_t p = pixels[inside ? py * pitch + px : 0];
      const DstPixel kept = clearing ? 0 : out[i];
      out[i] = inside && take(p) ? static_cast<DstPixel>(p) : kept;
    }
  });
}

}  // namespace

void Lens(const PixelView& dst, int cx, int cy, int radius, int depth, const PixelView& src, int scx, int scy,
          bool clear, const PixelRules& rules) {
  Lens(dst, cx, cy, radius, depth, src, scx, scy, clear, rules, Kernels());
}

void Lens(const PixelView& dst, int cx, int cy, int radius, int depth, const PixelView& src, int scx, int scy,
          bool clear, const PixelRules& rules, const FxKernels& kernels) {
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
  // stays within a screen's worth or two of entries; its kernel takes
  // integers that doubles hold exactly.
  const int64_t needWidth = std::max(-dx0, dx1) + 1, needHeight = std::max(-dy0, dy1) + 1;
  const bool tabled = needWidth * needHeight <= 2 * (dx1 - dx0 + 1) * (dy1 - dy0 + 1) &&
                      needWidth * needHeight <= (int64_t{1} << 19) && sphere2 < (int64_t{1} << 52);
  static thread_local LensQuadrant quadrant;
  if (tabled) quadrant.Build(kernels, radius, depth, needWidth, needHeight, sphere2, radius2);
  if (tabled && quadrant.usable && src.width > 0 && src.height > 0) {
    const bool d3d = rules.IsD3D();
    const uint32_t key = rules.transparent;
    constexpr int64_t kNear = int64_t{1} << 30;
    if (src.depth == dst.depth && std::abs(static_cast<int64_t>(scx)) <= kNear &&
        std::abs(static_cast<int64_t>(scy)) <= kNear && src.width < kNear && src.height < kNear &&
        static_cast<int64_t>(src.height) * src.pitch < (int64_t{1} << 31)) {
      const uint32_t mask = d3d ? 0xFF000000u : rules.Is8() ? 0xFFu : 0xFFFFFFu;
      const uint32_t value = d3d ? 0 : key & mask;
      LensRuns(quadrant, cx, cy, dx0, dx1, dy0, dy1, [&](const int32_t* xs, const int32_t* ys, int64_t row,
                                                          int64_t col, int n) {
        if (src.depth == 8) {
          kernels.lens8(src.bits, src.pitch, static_cast<uint32_t>(src.width), static_cast<uint32_t>(src.height), scx,
                        scy, xs, ys, dst.Row8(static_cast<int>(row)) + col, n, mask, value, clearing);
        } else {
          kernels.lens32(src.Row32(0), src.pitch, static_cast<uint32_t>(src.width),
                         static_cast<uint32_t>(src.height), scx, scy, xs, ys, dst.Row32(static_cast<int>(row)) + col,
                         n, mask, value, clearing);
        }
      });
      return;
    }
    auto rows = [&](auto take) {
      if (src.depth == 8 && dst.depth == 8) {
        LensRows<uint8_t, uint8_t>(quadrant, dst, src, cx, cy, scx, scy, dx0, dx1, dy0, dy1, clearing, take);
      } else if (src.depth == 8) {
        LensRows<uint8_t, uint32_t>(quadrant, dst, src, cx, cy, scx, scy, dx0, dx1, dy0, dy1, clearing, take);
      } else if (dst.depth == 8) {
        LensRows<uint32_t, uint8_t>(quadrant, dst, src, cx, cy, scx, scy, dx0, dx1, dy0, dy1, clearing, take);
      } else {
        LensRows<uint32_t, uint32_t>(quadrant, dst, src, cx, cy, scx, scy, dx0, dx1, dy0, dy1, clearing, take);
      }
    };
    if (d3d) rows([](uint32_t p) { return (p >> 24) != 0; });
    else if (rules.Is8()) rows([=](uint32_t p) { return (p & 0xFF) != (key & 0xFF); });
    else rows([=](uint32_t p) { return (p & 0xFFFFFF) != (key & 0xFFFFFF); });
    return;
  }
  for (int64_t dy = dy0; dy <= dy1; ++dy) {
    const int row = static_cast<int>(cy + dy);
    const int64_t ady = dy < 0 ? -dy : dy;
    for (int64_t dx = dx0; dx <= dx1; ++dx) {
      const int col = static_cast<int>(cx + dx);
      const int64_t adx = dx < 0 ? -dx : dx;
      const LensOffset e = LensOffset::At(adx, ady, sphere2, radius2, depth);
      if (e.kind == LensOffset::kOutside) {
        if (clearing) dst.Set(col, row, 0);
        continue;
      }
      const int64_t px = scx + LensOffset::Offset(e, e.qx, dx);
      const int64_t py = scy + LensOffset::Offset(e, e.qy, dy);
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

// The steps t in [0, n) with lo <= u + c * t < hi.
void StepsWithin(int64_t u, int64_t c, int64_t lo, int64_t hi, int64_t n, int64_t& t0, int64_t& t1) {
  auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
  auto ceilDiv = [&](int64_t a, int64_t b) { return -floorDiv(-a, b); };
  int64_t first = 0, last = n;
  if (c == 0) {
    if (u < lo || u >= hi) last = 0;
  } else if (c > 0) {
    first = ceilDiv(lo - u, c);
    last = ceilDiv(hi - u, c);
  } else {
    first = floorDiv(u - hi, -c) + 1;
    last = floorDiv(u - lo, -c) + 1;
  }
  t0 = std::max(t0, first);
  t1 = std::min(t1, last);
}

// The rows through the kernels: per row, the run of columns whose source
// lies inside, found at once, then taken without a test per pixel. The
// kernels count in 32 bits from the corner of the reachable source.
template <typename Pixel, typename Run>
void RotateRuns(const RotateWalk& k, const PixelView& dst, const PixelView& src, Run run) {
  const int64_t loX = (k.rxLo - k.px) * 1024, hiX = (k.rxHi - k.px) * 1024;
  const int64_t loY = (k.ryLo - k.py) * 1024, hiY = (k.ryHi - k.py) * 1024;
  const Pixel* corner = reinterpret_cast<const Pixel*>(src.bits) +
                        static_cast<std::ptrdiff_t>(k.ryLo + k.sy) * src.pitch + (k.rxLo + k.sx);
  const int64_t n = k.col1 - k.col0, dx0 = k.col0 - k.px;
  for (int64_t row = k.row0; row < k.row1; ++row) {
    const int64_t dy = row - k.py;
    const int64_t ux = k.ci * dx0 - k.si * dy, uy = k.si * dx0 + k.ci * dy;
    int64_t t0 = 0, t1 = n;
    StepsWithin(ux, k.ci, loX, hiX, n, t0, t1);
    StepsWithin(uy, k.si, loY, hiY, n, t0, t1);
    if (t0 >= t1) continue;
    Pixel* out = reinterpret_cast<Pixel*>(dst.bits) + static_cast<std::ptrdiff_t>(k.y + dy) * dst.pitch +
                 (k.x + dx0 + t0);
    run(corner, src.pitch, out, static_cast<int>(t1 - t0), static_cast<int32_t>(ux + k.ci * t0 - loX),
        static_cast<int32_t>(uy + k.si * t0 - loY), static_cast<int32_t>(k.ci), static_cast<int32_t>(k.si));
  }
}

}  // namespace

void RotateSoft(const PixelView& dst, int x, int y, int w, int h, int px, int py, int angle, const PixelView& src,
                int sx, int sy, bool key, const PixelRules& rules) {
  RotateSoft(dst, x, y, w, h, px, py, angle, src, sx, sy, key, rules, Kernels());
}

void RotateSoft(const PixelView& dst, int x, int y, int w, int h, int px, int py, int angle, const PixelView& src,
                int sx, int sy, bool key, const PixelRules& rules, const FxKernels& kernels) {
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
  // The kernels' pixel counts stay in 32 bits.
  const int64_t spanX = k.rxHi - k.rxLo, spanY = k.ryHi - k.ryLo;
  if (src.depth == dst.depth && spanX < (int64_t{1} << 20) && spanY < (int64_t{1} << 20) &&
      spanY * src.pitch < (int64_t{1} << 31)) {
    const uint32_t mask = !key ? 0 : rules.IsD3D() ? 0xFFFFFFFFu : rules.Is8() ? 0xFFu : 0xFFFFFFu;
    const uint32_t value = !key ? 1 : rules.IsD3D() ? 0 : keyValue & mask;
    if (src.depth == 8) {
      RotateRuns<uint8_t>(k, dst, src, [&](const uint8_t* s, int pitch, uint8_t* out, int n, int32_t ux, int32_t uy,
                                           int32_t cx, int32_t cy) {
        kernels.rotate8(s, pitch, out, n, ux, uy, cx, cy, mask, value);
      });
    } else {
      RotateRuns<uint32_t>(k, dst, src, [&](const uint32_t* s, int pitch, uint32_t* out, int n, int32_t ux,
                                            int32_t uy, int32_t cx, int32_t cy) {
        kernels.rotate32(s, pitch, out, n, ux, uy, cx, cy, mask, value);
      });
    }
    return;
  }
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
