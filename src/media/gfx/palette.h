// The program palette (palette numbers 0 to 255), the transparent colour
// and the conversions between palette numbers and device colours.
#pragma once

#include "media/gfx/gfx_types.h"

extern PALETTEENTRY Palette[256];
extern PALETTEENTRY PaletteBase[256];

bool DDLoadPaletteFromFile(PALETTEENTRY* palette, const char* fileName, int unused);
int DDSetTransmit(const char* fileName);
void DDSetTransmit(BYTE red, BYTE green, BYTE blue);
DWORD PalNumToRGB(DWORD palNum);
int DDBuildPalIndexMap(BYTE*& map, DDSURFACEDATA* sd);
// Fills palette entries from the 16 x 16 block at (0, 8) of the surface's
// pixels (modes without a hardware palette).
void DDSetPalette_UnPal(PALETTEENTRY* palette, DDSURFACEDATA* sd);
// The same, telling how many entries were written.
int DDSetPaletteFromPixels(PALETTEENTRY* palette, DDSURFACEDATA* sd);
