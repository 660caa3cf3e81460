// Blits: a rectangle of a source surface onto a target, same size or
// stretched, keyed or not. DirectDraw copies directly; Direct3D draws a
// textured quad (or a sprite-batch record), or copies through locks when
// the target is no render target or the source lives in system memory.
#pragma once

#include "media/gfx/gfx_types.h"

struct DDSURFACEDESC2;

struct DDBLTEXPARAM {
  DWORD dwDiffuse;
  int nColorOp;
};

int DDBlt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int colorKey);
int DDBltStretch(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                 int sh, int colorKey);
int DDBltEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int colorKey,
            DDBLTEXPARAM param);
int DDBltStretchEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                   int sh, int colorKey, DDBLTEXPARAM param);

void DDSetDiffuse(DWORD colour);
void DDResetDiffuse();
void DDSetColorOp(int op);
void DDResetColorOp();
void DDSetAlphaOp(int op);
void DDResetAlphaOp();

void DDMirrorSource(DDSURFACEDATA* src, int& sx, int& sy, int& sw, int& sh);
int DDClipBlt(DDSURFACEDATA* dst, int& x, int& y, int& w, int& h, DDSURFACEDATA* src, int& sx, int& sy, int& sw,
              int& sh);
int DDBeginScene();
void DDEndScene();
int DDSetRenderTarget(int index, DDSURFACEDATA* sd);

// DirectDraw lock of a whole surface: the pixel pointer for the depth.
struct DDSURFACEDESC2 {
  int lPitch = 0;  // bytes
  int dwWidth = 0;
  int dwHeight = 0;
};
bool DDLock(DDSURFACEDATA* sd, DDSURFACEDESC2* desc, void** pixels, int bpp);
void DDUnlock(DDSURFACEDATA* sd);
bool DDIsFullScreenBack(DDSURFACEDATA* sd);
