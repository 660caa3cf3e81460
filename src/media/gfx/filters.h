// Mosaic and blur filters computed on locked pixels, for both back ends.
#pragma once

#include "media/gfx/gfx_types.h"

// The rectangle w x h of src at (sx, sy) drawn as blocks of size x size at
// (x, y) of dst. True when done or nothing to do, false when a lock failed.
bool DDMosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int size, DDSURFACEDATA* src, int sx, int sy,
              int key);
// The rectangle drawn blurred with a box of 2rx x 2ry pixels; refused at 8 bits.
bool DDBlur(DDSURFACEDATA* dst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* src, int sx, int sy,
            int key);
