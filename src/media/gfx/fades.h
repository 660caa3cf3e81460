// Screen fade-out and fade-in, one call per frame until they return true,
// on both back ends and every colour depth. The angles persist from call to
// call (and from fade to fade when one is abandoned half-way).
#pragma once

#include "media/gfx/gfx_types.h"

bool DDFadeOut(PALETTEENTRY* palette, int first, int last, BYTE red, BYTE green, BYTE blue, double step,
               const PALETTEENTRY* srcPalette, BYTE reset);
bool DDFadeIn(PALETTEENTRY* palette, int first, int last, BYTE red, BYTE green, BYTE blue, double step,
              const PALETTEENTRY* srcPalette, BYTE reset);

// DirectDraw 32 bits: dst becomes the snapshot mixed toward the colour
// (level 256 the picture, 0 the colour). 1 done (also under Direct3D, where
// it is refused), 0 a lock failed.
int DDFade_UnPal(DDSURFACEDATA* dst, int level, BYTE red, BYTE green, BYTE blue, DDSURFACEDATA* snapshot);
