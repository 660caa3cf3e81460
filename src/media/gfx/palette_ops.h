// Palette entries computed from others: a blend toward a colour and a
// rotation of a range. Putting them into the device palette is the caller's step.
#pragma once

#include "media/gfx/gfx_types.h"

// Entries first..last of src blended toward the colour into dst: level 256
// keeps them, 0 gives the colour; every flags byte of the range becomes 1.
void DDBlendPalette(PALETTEENTRY* dst, int first, int last, int level, BYTE red, BYTE green, BYTE blue,
                    const PALETTEENTRY* src);
// The whole of src copied into dst (they may be the same), then entries
// first..last moved up (direction 0) or down (1) by count places, wrapping.
void DDRotatePalette(PALETTEENTRY* dst, int first, int last, int count, int direction, const PALETTEENTRY* src);
