// Pixel loops of the mosaic and blur filters on locked surfaces.
#pragma once

#include "media/gfx/fx/fx_pixels.h"

namespace fx {

struct FxKernels;

// The rectangle w x h of src at (sx, sy) as blocks of size x size at (x, y)
// of dst. Source pixels outside src are never read.
void Mosaic(const PixelView& dst, int x, int y, int w, int h, int size, const PixelView& src, int sx,
            int sy, bool key, const PixelRules& rules);
void Blur(const PixelView& dst, int x, int y, int w, int h, int rx, int ry, const PixelView& src, int sx,
          int sy, bool key, const PixelRules& rules, const FxKernels& kernels);

// The rectangle blurred with a box of 2rx x 2ry pixels (rx, ry > 0); not at
// 8 bits. Source pixels outside src never count.
void Blur(const PixelView& dst, int x, int y, int w, int h, int rx, int ry, const PixelView& src, int sx,
          int sy, bool key, const PixelRules& rules);
void Blur(const PixelView& dst, int x, int y, int w, int h, int rx, int ry, const PixelView& src, int sx,
          int sy, bool key, const PixelRules& rules, const FxKernels& kernels);

}  // namespace fx
