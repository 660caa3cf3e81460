// The graphics device: the start of the Direct3D or DirectDraw back end
// over the software renderer, the records that describe it, the end of a
// frame, the virtual back buffer, the dialog mode and the release.
//
// Pixel personalities: Direct3D 32-bit (textures with alpha, the colour
// combiner, source-alpha blending), DirectDraw 8-bit (palette indices, the
// device palette applied when a frame is shown) and DirectDraw 32-bit. A
// 16-bit request is served in 32-bit colour (DDServeColourDepth).
#pragma once

#include <string>
#include <vector>

#include "media/gfx/gfx_types.h"

class SoftDevice;
class SoftSurface;

struct DDCONFIG {
  HWND hWnd = nullptr;
  int nWidth = 0;
  int nHeight = 0;
  int nBpp = 0;
  int nBytesPerPixel = 0;
  int nWindowMode = 0;
  int nBackBufferCount = 0;
  int bVSync = 0;
  DWORD dwColorKey = 0;
  int nRefreshRate = 0;
  int bUseRefreshRate = 0;
  DDSURFACEDATA* lpSurfaceTable = nullptr;
  DDSURFACEINFO* lpSurfaceInfoTable = nullptr;
  int nSurfaceCount = 0;
};

// The presentation parameters kept for the device reset.
struct PRESENTPARAMS {
  int bWindowed = 0;
  int nBackBufferWidth = 0;
  int nBackBufferHeight = 0;
  int nBackBufferFormat = 0;
  int nRefreshRate = 0;
  int bIntervalImmediate = 0;
  int bDiscard = 1;
};

struct DTCONTEXT {
  int nBackBufferFormat = 0;
  int nTextureFormat = 0;
  PRESENTPARAMS pp;
  int nAdapter = 0;
  int nDeviceType = 1;
  int nAdapterFormat = 0;
  int bPow2Only = 0;
  int bSquareOnly = 0;
  int bDynamicTextures = 0;
  int nMaxTextureWidth = 0;
  int nMaxTextureHeight = 0;
  int bVirBackBuffer = 0;
  DDSURFACEDATA* lpRestoreTarget = nullptr;
  int bFlushing = 0;
  RGBTRIPLE rgbTransmit{};
  RGBTRIPLE rgbSourceKey{};
  DWORD dwTransparent = 0;
  DWORD dwOpaqueKey = 0;
  WORD wTransmit_16 = 0;
  WORD wOpaqueKey_16 = 0;
  int bInScene = 0;
  DWORD dwDiffuse = 0xFFFFFFFF;
  int nColorOp = 4;
  int nAlphaOp = 2;
  int nSurfaceId = 0;
  int nFontId = 0;
  std::string strMessage;
};

struct DDRAWCONTEXT {
  RGBTRIPLE rgbTransmit{};
  RGBTRIPLE rgbSourceKey{};
  int nFontId = 0;
};

// The DirectDraw palette object: 256 entries the 8-bit screen shows through.
struct SoftPalette {
  PALETTEENTRY entries[256] = {};
  void SetEntries(int start, int count, const PALETTEENTRY* from);
};

// The DirectDraw object.
struct SoftDirectDraw {
  int nMonitorFrequency = 60;
};

// The Direct3D object.
struct SoftDirect3D {
  int nDisplayRefreshRate = 60;
};

extern int bUseD3D;
extern int DDStarted;
extern BYTE DDStartedOnce;
extern DDCONFIG DDConfig;
extern SoftDirectDraw* lpDD;
extern SoftPalette* lpDDPalette;
extern void* lpDDClipper;
extern SoftDirect3D* lpD3D;
extern SoftDevice* lpDevice;
extern DTCONTEXT* lpDTCon;
extern DDRAWCONTEXT* lpDDCon;
extern PIXELFORMATINFO PixelFormat;
extern PIXELFORMATINFO PixelFormatBack;
extern DDSURFACEDATA Primary;
extern DDSURFACEDATA BackBuffer;
extern DDSURFACEDATA SysBackBuffer;
extern DDSURFACEDATA VirBackBuffer;
extern DDSURFACEDATA WorkSD;
extern std::vector<DDSURFACEDATA*> RenderTargetList;
extern RECT ClientScreenRect;
extern int DesktopBpp;
extern int PresentByBlit;

// The colour depth the layer serves for a requested one: 16 becomes 32
// (logged with both); every other value stays.
int DDServeColourDepth(int requested);

bool DDInit(int useD3D, HWND hwnd, int width, int height, int bpp, int vsync, int windowMode,
            int backBufferCount, int refreshRate, int useRefreshRate, DDSURFACEDATA* surfaceTable,
            DDSURFACEINFO* surfaceInfoTable, int surfaceCount);
int DDInitD3D(HWND hwnd, int width, int height, int bpp, int backBufferCount);
int DDInitFullScreen(HWND hwnd, int width, int height, int bpp, int backBufferCount);
int DDInitWindow(HWND hwnd);
bool DDCheckInitError(int code);
void DDSetRenderStates();
void DDAllocSurfaceData(DDSURFACEDATA* sd);

void DDSetVirBackBuffer(int on);
int DDRedirectBackBuffer(DDSURFACEDATA*& sd);
void DDFlushVirBackBuffer(DDSURFACEDATA* backBuffer, DDSURFACEDATA* virBackBuffer);

// The Direct3D present paces without vertical sync through the frame wait
// with D3DFrameLimiter; a limiter set here (with the present's three
// arguments, for the statistics line) replaces it.
using FrameLimiterHook = bool (*)(int fps, DDSURFACEDATA* debugSheet, int debugFlag);
void DDSetFrameLimiter(FrameLimiterHook limiter);
// What a lost device in full screen does to the window (minimise it).
using WindowHook = void (*)();
void DDSetMinimiseHook(WindowHook minimise);

// The Direct3D end of frame: 0 when the device is lost, else 1.
int DDPresent(int fps, DDSURFACEDATA* debugSheet = nullptr, int debugFlag = 0);
// DirectDraw presentation: wait for the vertical blank (one display tick),
// copy BackBuffer onto the primary surface and show it, or flip.
void DDWaitForVerticalBlank();
int DDBltToPrimary();
int DDFlip();
// The frame the primary surface shows, as ARGB (tests and the frame dump).
bool DDGetScreenArgb(std::vector<std::uint32_t>& argb, int& width, int& height);

int DDSetDialogMode(int on);
int DDMesBox(const char* text, const char* caption, UINT type);

void DDReleaseAll();
void DDEnd();
