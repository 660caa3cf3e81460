// Surface records: creation empty or from a bitmap file on either back
// end, linked and mirrored sprite cells, texture sizes and the release.
#pragma once

#include <cstddef>

#include "media/gfx/gfx_types.h"

void ClearSurfaceData(DDSURFACEDATA* sd);
bool DDCreateSurface(DDSURFACEDATA* sd, int width, int height, int colorKey, int memoryKind, int memoryType,
                     int link, int recreate);
// 0 success; LOADIMAGE_ERR, CREATESURFACE_ERR, 1 (mirror cells) or a
// negative device result on failure.
int DDCreateSurfaceFromFile(DDSURFACEDATA* sd, const char* fileName, int colorKey, int bpp, int memoryKind,
                            int memoryType, int link, int palIndexMap, int mirrorWidth, int mirrorHeight,
                            int reload);
bool DDCheckSurfaceError(int code);
void DDResolveLink(DDSURFACEDATA*& sd);
void DDFreeSurface(DDSURFACEDATA* sd);
void DDReleaseSurface(DDSURFACEDATA* sd);
bool DDReloadSurface(DDSURFACEDATA* sd, int bpp);
bool CopyBitmap(DDSURFACEDATA* sd, const char* fileName, int bpp, int palIndexMap, int mirrorWidth,
                int mirrorHeight);
bool CreateMirror(DDSURFACEDATA* target, DDSURFACEDATA* source, int mirrorWidth, int mirrorHeight);
void DDAdjustTextureSize(int& width, int& height);
int DDCheckTextureSize(int width, int height);

// The pixel buffer a record draws with: the texture's level (Direct3D) or
// the DirectDraw surface; null when it has none.
SoftSurface* DDSurfacePixels(DDSURFACEDATA* sd);

// What a surface's pixels hold: four bytes a pixel of its allocated size (a
// texture's rounded size); 0 for a record without pixels. The same for a
// surface of a size about to be made on the current device.
std::size_t DDSurfaceBytes(const DDSURFACEDATA* sd);
std::size_t DDSurfaceBytesFor(int width, int height);
