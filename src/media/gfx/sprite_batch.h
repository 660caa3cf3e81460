// The Direct3D batches: textured blits collected into runs that share a
// texture, a target and the same states, and filled rectangles collected
// by target. Under DirectDraw the batch calls do nothing.
#pragma once

#include <vector>

#include "media/gfx/gfx_types.h"

struct SPRITERECORD {
  DWORD dwSortKey;
  DDSURFACEDATA* lpDst;
  DDSURFACEDATA* lpSrc;
  int x, y, w, h;
  int sx, sy, sw, sh;
  int bColorKey;
  DWORD dwDiffuse;
  int nColorOp;
  int nAlphaOp;
  int nSpare;
};

struct FILLRECORD {
  DDSURFACEDATA* lpDst;
  int x, y, w, h;
  DWORD dwColor;
};

void DDBeginSprite(int grouping);
void DDAddSpriteTexture(DDSURFACEDATA* sd);
int DDEndSprite();
bool DDSpriteBatchOpen();
// Appends a blit while the batch is open (the blitter calls it).
void DDAddSpriteRecord(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                       int sh, int colorKey);

void DDBeginPrimitive();
int DDEndPrimitive();
bool DDPrimitiveBatchOpen();
void DDAddFillRecord(DDSURFACEDATA* dst, int x, int y, int w, int h, DWORD colour);

// The runs the last DDEndSprite drew, as record counts (tests).
const std::vector<int>& DDLastSpriteRuns();
