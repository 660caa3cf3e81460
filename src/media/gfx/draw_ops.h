// Small drawing operations built from blits and fills: frames, framed
// boxes, numbers from a digit strip, and the distorting blits (wave,
// split, flip, burst) that the draw effects and screen effects pick.
#pragma once

#include "media/gfx/gfx_types.h"

int DDDrawFrame(DDSURFACEDATA* dst, int x, int y, int w, int h, int thickness, DWORD palNum);
void DDDrawFramedBox(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* box, int thickness,
                     DWORD palNum);
void DDDrawNumber(DDSURFACEDATA* dst, int x, int y, int cellWidth, int cellHeight, DDSURFACEDATA* digits, int sx,
                  int sy, int key, DWORD value, int minDigits, int centre);

// The picture cut into strips of `band` lines, each displaced along its own
// axis by amplitude x sin(waves x (phase + accumulated step)) degrees.
void DDBltWave(DDSURFACEDATA* dst, int x, int y, int w, int h, int waves, double amplitude, int phase, int band,
               DDSURFACEDATA* src, int sx, int sy, int key, int vertical);
// Alternate strips pushed in opposite directions by the shift.
int DDBltSplit(DDSURFACEDATA* dst, int x, int y, int w, int h, int size, int shift, DDSURFACEDATA* src, int sx,
               int sy, int key, int vertical);
// A card turning about its centre line (axis 0 narrows the width, 1 the height).
int DDBltFlip(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* front, int fsx, int fsy,
              DDSURFACEDATA* back, int bsx, int bsy, int srcWidth, int srcHeight, int key, int phase, int axis);
// The picture's four quarters thrown outward by the spread.
void DDBltBurst(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int spread,
                int key);
