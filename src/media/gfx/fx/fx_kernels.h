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

struct FxKernels {
  // One row |dy| = ady of the lens's quadrant, for |dx| = 0..n-1: the source
  // offsets along x for +|dx| and -|dx| and along y for +|dy| and -|dy|, or
  // kLensNowhere outside the disc. The arguments are integers held exactly
  // in doubles (sphere2 below 2^52). False when an offset does not fit in
  // 32 bits (the row is then not usable).
  bool (*lensRow)(double ady, int n, double depth, double sphere2, double radius2, std::int32_t* xPos,
                  std::int32_t* xNeg, std::int32_t* yPos, std::int32_t* yNeg);
  // A run of n rotated pixels: pixel i takes src[(uy_i >> 10) * pitch +
  // (ux_i >> 10)] with ux_i = ux + i * cx, uy_i = uy + i * cy, all of them
  // inside src, unless (p & keyMask) == keyValue.
  void (*rotate32)(const std::uint32_t* src, int pitch, std::uint32_t* out, int n, std::int32_t ux, std::int32_t uy,
                   std::int32_t cx, std::int32_t cy, std::uint32_t keyMask, std::uint32_t keyValue);
  void (*rotate8)(const std::uint8_t* src, int pitch, std::uint8_t* out, int n, std::int32_t ux, std::int32_t uy,
                  std::int32_t cx, std::int32_t cy, std::uint32_t keyMask, std::uint32_t keyValue);
};

// The kernels of the best level this CPU runs.
const FxKernels& Kernels();
// The kernels of one level; null when this CPU cannot run it.
const FxKernels* KernelsAt(rowk::CpuLevel level);

}  // namespace fx
