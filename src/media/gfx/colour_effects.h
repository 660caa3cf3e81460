// Effects that recolour what they draw: the translucent blit, the tint
// toward a palette colour, the Direct3D colour overlay and the 8-bit
// translucency table.
#pragma once

#include "media/gfx/gfx_types.h"

// 256 rows of 256 palette indices: entry row x 256 + column shows the mix of
// colour row with colour column (8-bit DirectDraw only).
extern BYTE BlendTable[65536];

// Reads the table raw from the file; a short file leaves the rest of the
// table as it was. False only when the file cannot be opened; under
// Direct3D true without reading.
bool DDLoadBlendTable(BYTE* table, const char* fileName);

// The rectangle of src drawn translucently: the Direct3D quad with
// translucency 0 (opaque) to 255 (invisible); the software paths mix half
// and half whatever the translucency.
bool DDBltTrans(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int key,
                const BYTE* table, int translucency);
bool DDBltTrans(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int key,
                const BYTE* table);

// The rectangle tinted toward the colour of a palette number by a level
// (1 the lightest); level 0 or less draws nothing.
bool DDBltTint(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int key,
               const PALETTEENTRY* palette, const BYTE* table, int palNum, int level);

// Direct3D only: the whole destination covered by src modulated by the
// colour with alpha 255 - alpha. Always 1.
int DDChangeColor(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int alpha, BYTE red,
                  BYTE green, BYTE blue);
int DDChangeColor(DDSURFACEDATA* dst, int x, int y, int w, int h, int alpha, BYTE red, BYTE green, BYTE blue);
