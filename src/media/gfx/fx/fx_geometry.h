// Pixel loops of the lens and the software rotation on locked surfaces.
#pragma once

#include "media/gfx/fx/fx_pixels.h"

namespace fx {

struct FxKernels;

// Whether the lens can be drawn: depth and radius not negative and the
// sphere's radius trunc(sqrt(radius^2 + depth^2)) larger than the depth.
bool LensParametersValid(int radius, int depth);

// A disc of the source magnified with a spherical profile; the clear flag
// (Direct3D only) writes 0 where nothing is taken from the source.
void Lens(const PixelView& dst, int cx, int cy, int radius, int depth, const PixelView& src, int scx, int scy,
          bool clear, const PixelRules& rules);
void Lens(const PixelView& dst, int cx, int cy, int radius, int depth, const PixelView& src, int scx, int scy,
          bool clear, const PixelRules& rules, const FxKernels& kernels);

// The rectangle (sx, sy, w, h) of src rotated by the angle (degrees) about
// the pivot (px, py) of the rectangle, the pivot drawn at (x, y) of dst;
// 10-bit fixed point.
void RotateSoft(const PixelView& dst, int x, int y, int w, int h, int px, int py, int angle, const PixelView& src,
                int sx, int sy, bool key, const PixelRules& rules);
void RotateSoft(const PixelView& dst, int x, int y, int w, int h, int px, int py, int angle, const PixelView& src,
                int sx, int sy, bool key, const PixelRules& rules, const FxKernels& kernels);

// Degrees to radians as the rotation and the lens have it (this constant,
// not the double nearest to pi / 180).
constexpr double kRotateRadians = 0.017453292519943278;

}  // namespace fx
