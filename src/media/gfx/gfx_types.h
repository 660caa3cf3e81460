// The records and constants of the graphics layer: surface records, their
// Direct3D and DirectDraw parts, the creation record of a numbered surface,
// palette entries, channel layouts and the device's quad vertex.
#pragma once

#include <cstdint>

#include "platform/os/win_types.h"

class SoftSurface;

// Memory types of a Direct3D surface.
constexpr int DTMEMORYTYPE_VIDEO_RT = 0;    // render-target texture with a system-memory copy
constexpr int DTMEMORYTYPE_SYSTEM = 1;      // dynamic texture in system memory
constexpr int DTMEMORYTYPE_VIDEO_NORT = 2;  // asked for, never made: becomes VIDEO_RT

// Start and surface error codes.
constexpr int CREATEEX_ERR = 1;
constexpr int SETCOOPLEVEL_ERR = 2;
constexpr int SETDISPLAYMODE_ERR = 3;
constexpr int CREATESURFACE_ERR = 4;
constexpr int GETATTACHEDSURFACE_ERR = 5;
constexpr int CREATEPALETTE_ERR = 6;
constexpr int SETPALETTE_ERR = 7;
constexpr int LOADIMAGE_ERR = 8;
constexpr int SETCOLORKEY_ERR = 9;
constexpr int CLIPPER_ERR = 10;
constexpr int SETHWND_ERR = 11;
constexpr int SETCLIPPER_ERR = 12;

// Pixel formats (Direct3D numbering).
constexpr int D3DFMT_A8R8G8B8 = 21;
constexpr int D3DFMT_X8R8G8B8 = 22;
constexpr int D3DFMT_R5G6B5 = 23;
constexpr int D3DFMT_A1R5G5B5 = 25;

// Texture-stage operations and arguments (Direct3D 9 values).
constexpr int D3DTOP_DISABLE = 1;
constexpr int D3DTOP_SELECTARG1 = 2;
constexpr int D3DTOP_SELECTARG2 = 3;
constexpr int D3DTOP_MODULATE = 4;
constexpr int D3DTOP_MODULATE2X = 5;
constexpr int D3DTOP_MODULATE4X = 6;
constexpr int D3DTOP_ADD = 7;
constexpr int D3DTOP_ADDSIGNED = 8;
constexpr int D3DTOP_ADDSIGNED2X = 9;
constexpr int D3DTOP_SUBTRACT = 10;
constexpr int D3DTOP_ADDSMOOTH = 11;
constexpr int D3DTOP_BLENDDIFFUSEALPHA = 12;
constexpr int D3DTOP_BLENDTEXTUREALPHA = 13;
constexpr int D3DTOP_BLENDFACTORALPHA = 14;
constexpr int D3DTOP_BLENDTEXTUREALPHAPM = 15;
constexpr int D3DTOP_BLENDCURRENTALPHA = 16;
constexpr int D3DTA_DIFFUSE = 0;
constexpr int D3DTA_CURRENT = 1;
constexpr int D3DTA_TEXTURE = 2;
constexpr int D3DTA_TFACTOR = 3;

// DirectDraw blit flags the layer passes through.
constexpr int DDBLTFAST_SRCCOLORKEY = 1;

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
constexpr BYTE PC_RESERVED = 1;
constexpr BYTE PC_EXPLICIT = 2;

struct RGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
};

// Channel layout: shifts, then maxima, of red, green, blue and alpha.
struct PIXELFORMATINFO {
  int nRedShift, nGreenShift, nBlueShift, nAlphaShift;
  int nRedMax, nGreenMax, nBlueMax, nAlphaMax;
};

// A pre-transformed, lit, textured vertex (position with rhw, diffuse, uv).
struct QuadVertex {
  float x, y, z, rhw;
  DWORD diffuse;
  float u, v;
};
static_assert(sizeof(QuadVertex) == 28);
constexpr DWORD D3DFVF_QUAD = 0x144;

// The level description of a texture.
struct SURFACEDESC {
  int nFormat;
  int nUsageRenderTarget;
  int nWidth;
  int nHeight;
};

// The Direct3D part of a surface record.
struct DTSURFACEDATA {
  int nId = 0;
  SoftSurface* lpSurface = nullptr;        // level 0 of the texture (BackBuffer: the device's back buffer)
  SoftSurface* lpSystemSurface = nullptr;  // render targets: read-back and edit copy
  QuadVertex* lpVertexBuffer = nullptr;    // four vertices for the surface's own quads
  void* lpSpare = nullptr;
  SoftSurface* lpTexture = nullptr;
  SURFACEDESC desc{};
  int nMemoryType = 0;
  int bColorKey = 0;
  int bRenderTarget = 0;
  BYTE* lpPalIndexMap = nullptr;           // width x height bytes, or null
};

// The DirectDraw part of a surface record.
struct DDRAWSURFACEDATA {
  SoftSurface* lpSurface = nullptr;
  BYTE* lpPalIndexMap = nullptr;
};

// A surface record. Copies share the parts (as the records always did);
// only DDReleaseSurface frees them.
struct DDSURFACEDATA {
  DTSURFACEDATA* lpDT = nullptr;
  DDRAWSURFACEDATA* lpDDraw = nullptr;
  char szName[MAX_PATH] = {};
  int nWidth = 0;
  int nHeight = 0;
  int nAllocWidth = 0;
  int nAllocHeight = 0;
  char szFileName[MAX_PATH] = {};
  int nMemoryKind = 0;
  int nMirrorWidth = 0;
  int nMirrorHeight = 0;
  DDSURFACEDATA* lpLink = nullptr;
  int bLost = 0;
};

// The creation record of a surface.
struct DDSURFACEINFO {
  char szFileName[MAX_PATH] = {};
  int bColorKey = 0;
  int nMemoryKind = 0;
  int nMemoryType = 0;
  int bLink = 0;
  int bPalIndexMap = 0;
  int bOptional = 0;
  int nMirrorWidth = 0;
  int nMirrorHeight = 0;
  int nWidth = 0;
  int nHeight = 0;
};

// Copies a text into a fixed field, cut to fit.
void CopyFixedText(char (&field)[MAX_PATH], const char* text);
