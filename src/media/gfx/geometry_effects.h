// Effects that move pixels: the part of a source inside a circle, a lens
// magnifying a disc, and a rectangle rotated about a pivot.
#pragma once

#include "media/gfx/gfx_types.h"

// The part of src around (scx, scy) that falls inside a circle of the radius,
// drawn around (cx, cy) of dst within a window of +-halfW x +-halfH, line by
// line (band 1) or in bands. The result of DDEndSprite; 0 when the radius
// or the band is not positive.
int DDBltCircle(DDSURFACEDATA* dst, int cx, int cy, int halfW, int halfH, int radius, int band, DDSURFACEDATA* src,
                int scx, int scy, int key);

// A disc of src magnified with a spherical profile of the depth. False for
// bad parameters or a failed lock.
bool DDBltLens(DDSURFACEDATA* dst, int cx, int cy, int radius, int depth, DDSURFACEDATA* src, int scx, int scy,
               int key, int clear);

// The rectangle (sx, sy, w, h) of src rotated by the angle (degrees) about
// the pivot (px, py) of the rectangle, drawn at (x, y) of dst.
bool DDBltRotate(DDSURFACEDATA* dst, int x, int y, int w, int h, int px, int py, int angle, DDSURFACEDATA* src,
                 int sx, int sy, int key);
