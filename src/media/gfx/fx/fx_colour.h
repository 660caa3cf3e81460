// Pixel loops of the colour effects on locked surfaces: the half-and-half
// translucent copy, the tint toward a palette colour and the snapshot fade.
#pragma once

#include <cstdint>

#include "media/gfx/fx/fx_pixels.h"

namespace fx {

// Source and destination mixed half and half (at 8 bits through the
// translucency table, row = destination index, column = source index).
void TransHalf(const PixelView& dst, int x, int y, int w, int h, const PixelView& src, int sx, int sy, bool key,
               const PixelRules& rules, const uint8_t* blendTable);

struct TintColour {
  int number = 0;  // palette number (the table column at 8 bits)
  uint32_t red = 0, green = 0, blue = 0;
};

// The picture tinted toward a colour. DirectDraw: each level halves what is
// left of the picture (at 8 bits the table is looked up level times).
// Direct3D without a quad: the weights 128, 64, 32, 16 for levels 1 to 4.
// A level of 0 or less draws nothing.
void Tint(const PixelView& dst, int x, int y, int w, int h, const PixelView& src, int sx, int sy, bool key,
          const PixelRules& rules, const uint8_t* blendTable, const TintColour& colour, int level);

// DirectDraw 32 bits: every pixel of dst becomes the snapshot's pixel mixed
// toward the colour; level 256 keeps the picture, 0 gives the colour.
void FadeSnapshot(const PixelView& dst, const PixelView& snapshot, int level, uint32_t red, uint32_t green,
                  uint32_t blue);

}  // namespace fx
