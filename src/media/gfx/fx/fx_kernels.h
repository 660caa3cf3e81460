// The inner loops of the geometry effects, built per CPU level like the row
// kernels (plain, x86-64-v2, x86-64-v3) and chosen once for the CPU. Every
// level gives bit-identical results.
#pragma once

#include <cstdint>

#include "media/gfx/row_kernels.h"

namespace fx {

// Where the lens takes a pixel marked as taking nothing: far enough below
// any coordinate that it lies outside every source.
constexpr std::int32_t kLensNowhere = INT32_MIN;

// Per-column sums of the blur's box, one array a channel and one of counts.
struct BlurColumns {
  std::uint32_t *r, *g, *b, *n;
};
// The box sums of a row's pixels as differences of prefix sums: pixel k
// sums hi[k] - lo[k] of each.
struct BlurBoxes {
  const std::uint32_t *rHi, *rLo, *gHi, *gLo, *bHi, *bLo, *nHi, *nLo;
};

struct FxKernels {
  // One row |dy| = ady of the lens's quadrant, for |dx| = 0..n-1: the source
  // offsets along x for +|dx| and -|dx| and along y for +|dy| and -|dy|, or
  // kLensNowhere outside the disc. The arguments are integers held exactly
  // in doubles (sphere2 below 2^52). False when an offset does not fit in
  // 32 bits (the row is then not usable).
  bool (*lensRow)(double ady, int n, double depth, double sphere2, double radius2, std::int32_t* xPos,
                  std::int32_t* xNeg, std::int32_t* yPos, std::int32_t* yNeg);
  // A run of n lens pixels: pixel i takes the source pixel at (scx + xs[i],
  // scy + ys[i]) when that lies inside the source's sw x sh and
  // (p & keyMask) != keyValue; otherwise it becomes 0 when clearing and
  // stays as it is when not. Coordinates and sizes stay within 2^30, and
  // sh x pitch below 2^31.
  void (*lens32)(const std::uint32_t* src, int pitch, std::uint32_t sw, std::uint32_t sh, std::int32_t scx,
                 std::int32_t scy, const std::int32_t* xs, const std::int32_t* ys, std::uint32_t* out, int n,
                 std::uint32_t keyMask, std::uint32_t keyValue, bool clearing);
  void (*lens8)(const std::uint8_t* src, int pitch, std::uint32_t sw, std::uint32_t sh, std::int32_t scx,
                std::int32_t scy, const std::int32_t* xs, const std::int32_t* ys, std::uint8_t* out, int n,
                std::uint32_t keyMask, std::uint32_t keyValue, bool clearing);
  // A run of n rotated pixels: pixel i takes src[(uy_i >> 10) * pitch +
  // (ux_i >> 10)] with ux_i = ux + i * cx, uy_i = uy + i * cy, all of them
  // inside src, unless (p & keyMask) == keyValue.
  void (*rotate32)(const std::uint32_t* src, int pitch, std::uint32_t* out, int n, std::int32_t ux, std::int32_t uy,
                   std::int32_t cx, std::int32_t cy, std::uint32_t keyMask, std::uint32_t keyValue);
  void (*rotate8)(const std::uint8_t* src, int pitch, std::uint8_t* out, int n, std::int32_t ux, std::int32_t uy,
                  std::int32_t cx, std::int32_t cy, std::uint32_t keyMask, std::uint32_t keyValue);
  // The blur's column sums moved down a row: the pixels of `in` counted once
  // more, those of `out` once less (either may be null); a pixel with
  // (p & keyMask) == keyValue counts for nothing.
  void (*blurColumns)(const std::uint32_t* in, const std::uint32_t* out, int n, std::uint32_t keyMask,
                      std::uint32_t keyValue, const BlurColumns& sums);
  // Pixels [k0, k1) of a row blurred: the box's average colour (alpha
  // opaque under Direct3D, kept otherwise), except where the box counts
  // nothing or the row's own source pixel is transparent. The counts stay
  // below 4096.
  void (*blurAverages)(const std::uint32_t* srow, std::uint32_t* drow, int k0, int k1, const BlurBoxes& boxes,
                       std::uint32_t keyMask, std::uint32_t keyValue, bool d3d);
  // The same for boxes of 2rx columns summed from the column sums, which
  // are indexed like the row (sums.r[k] for pixel k) and exist for
  // [k0 - rx, k1 + rx - 1).
  void (*blurNarrow)(const std::uint32_t* srow, std::uint32_t* drow, int k0, int k1, const BlurColumns& sums, int rx,
                     std::uint32_t keyMask, std::uint32_t keyValue, bool d3d);
};

// The kernels of the best level this CPU runs.
const FxKernels& Kernels();
// The kernels of one level; null when this CPU cannot run it.
const FxKernels* KernelsAt(rowk::CpuLevel level);

}  // namespace fx
