/*
 * Holds the graphics device's global state and starts either a Direct3D back end or a DirectDraw
 * one, full screen or windowed, built on software surfaces. DDInit records the configuration and
 * takes one path; DDReleaseAll undoes whichever parts exist. A frame reaches the screen when
 * SubmitSurface converts a surface to ARGB through WriteFrame and hands it to the video sink:
 * DDPresent does this for Direct3D, and DDBltToPrimary or DDFlip for DirectDraw. While the virtual
 * back buffer is on, drawing aimed at BackBuffer goes to VirBackBuffer and is copied back before
 * each present or when the mode is switched off.
 */
#include "media/gfx/gfx_device.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "base/frame_pacing.h"
#include "base/log.h"
#include "base/timing.h"
#include "media/gfx/back_end.h"
#include "media/gfx/blit.h"
#include "media/gfx/dd_lock.h"
#include "media/gfx/front_frame.h"
#include "media/gfx/palette.h"
#include "media/gfx/row_kernels.h"
#include "media/gfx/soft_device.h"
#include "media/gfx/soft_surface.h"
#include "media/gfx/surface.h"
#include "platform/os/clock.h"
#include "platform/dialog/message_box.h"
#include "platform/os/text.h"
#include "platform/window/video_sink.h"
#include "platform/window/video_window.h"

// Nonzero selects the Direct3D paths in the drawing calls.
int bUseD3D = 0;
int DDStarted = 0;

namespace {
// Atomic, so Direct3DDeviceLive can be read on a thread other than the one that sets it.
std::atomic<bool> direct3DDeviceLive{false};
}

bool Direct3DDeviceLive() { return direct3DDeviceLive.load(); }
// DDReleaseAll never clears this, so a later DDInit knows to tear down an earlier start.
BYTE DDStartedOnce = 0;
DDCONFIG DDConfig;
SoftDirectDraw* lpDD = nullptr;
SoftPalette* lpDDPalette = nullptr;
void* lpDDClipper = nullptr;
SoftDirect3D* lpD3D = nullptr;
SoftDevice* lpDevice = nullptr;
DTCONTEXT* lpDTCon = nullptr;
DDRAWCONTEXT* lpDDCon = nullptr;
PIXELFORMATINFO PixelFormat{};
PIXELFORMATINFO PixelFormatBack{};
DDSURFACEDATA Primary;
DDSURFACEDATA BackBuffer;
DDSURFACEDATA SysBackBuffer;
DDSURFACEDATA VirBackBuffer;
DDSURFACEDATA WorkSD;
std::vector<DDSURFACEDATA*> RenderTargetList;
RECT ClientScreenRect{};
int DesktopBpp = 0;
int PresentByBlit = 0;

namespace {

FrameLimiterHook frameLimiter = nullptr;
WindowHook minimiseWindow = nullptr;
char dummyClipper;

// The clipper stands for nothing here: the window thread draws the whole frame.
void* NewClipper() { return &dummyClipper; }

// Contexts left at exit are deleted (the program may end without DDReleaseAll).
struct ContextReaper {
  // Runs during static destruction and deletes only the two contexts, setting each to null.
  ~ContextReaper() {
    delete lpDTCon;
    lpDTCon = nullptr;
    delete lpDDCon;
    lpDDCon = nullptr;
  }
} contextReaper;

// A DirectDraw surface record for the device's own surfaces.
bool MakeDeviceSurface(DDSURFACEDATA* sd, int width, int height, int bpp, bool systemMemory) {
  // An existing DirectDraw record is reused; if the surface cannot be created, the record stays
  // allocated and the call fails.
  if (!sd->lpDDraw) sd->lpDDraw = new (std::nothrow) DDRAWSURFACEDATA;
  if (!sd->lpDDraw) return false;
  sd->lpDDraw->lpSurface = SoftSurface::Create(width, height, bpp);
  if (!sd->lpDDraw->lpSurface) return false;
  sd->lpDDraw->lpSurface->systemMemory = systemMemory;
  sd->nWidth = sd->nAllocWidth = width;
  sd->nHeight = sd->nAllocHeight = height;
  sd->nMemoryKind = systemMemory ? 1 : 0;
  return true;
}

// A DirectDraw or device surface converted to ARGB for showing (8-bit
// through the device palette, expanded once a frame), written straight into
// the video mailbox. `front`, when given, is the primary surface of a blit
// present that a flip may follow: an 8-bit one receives the rows as they
// pass; a 32-bit one owes the frame, which the mailbox and the alpha bytes
// kept aside give back if it is ever reached.
struct FrameSource {
  SoftSurface* surface;
  SoftSurface* front;
  std::uint8_t* alpha;
  std::uint32_t palette[256];
};

// Never destroyed: surfaces that outlive static destruction still tell it.
FrontFrame& frontFrame = *new FrontFrame;

void WriteFrame(void* context, std::uint32_t* out) {
  const FrameSource& f = *static_cast<const FrameSource*>(context);
  SoftSurface* s = f.surface;
  const int width = s->Width();
  const rowk::RowKernels& kernels = rowk::Kernels();
  for (int y = 0; y < s->Height(); ++y) {
    const size_t offset = static_cast<size_t>(y) * width;
    std::uint32_t* o = out + offset;
    if (s->BitsPerPixel() == 8) {
      const std::uint8_t* row = s->Row8(y);
      // An 8-bit front surface gets a copy of each row as it is expanded.
      if (f.front) std::memcpy(f.front->Row8(y), row, static_cast<size_t>(width));
      kernels.expandPalette(row, o, width, f.palette);
    } else if (f.alpha) {
      // A 32-bit front surface has its alpha bytes set aside as the frame is written opaque.
      kernels.opaqueKeepingAlpha(s->Row32(y), o, f.alpha + offset, width);
    } else {
      kernels.opaque(s->Row32(y), o, width);
    }
  }
}

std::uint64_t SubmitSurface(SoftSurface* s, SoftSurface* front = nullptr) {
  // The front frame is told of the new frame before any row is written.
  frontFrame.BeforeNewFrame(front);
  FrameSource source;
  source.surface = s;
  source.front = front;
  source.alpha = nullptr;
  if (s->BitsPerPixel() == 8) {
    for (int i = 0; i < 256; ++i) {
      // Without a palette every entry is opaque black; entry {255, 128, 0} becomes 0xFFFF8000.
      const PALETTEENTRY& e = lpDDPalette ? lpDDPalette->entries[i] : PALETTEENTRY{0, 0, 0, 0};
      source.palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue;
    }
  } else if (front) {
    // The alpha buffer holds one byte per pixel, width times height.
    source.alpha = frontFrame.AlphaBytes(static_cast<size_t>(s->Width()) * s->Height());
  }
  const std::uint64_t number =
      platform::VideoSink::Instance().SubmitWritten(s->Width(), s->Height(), WriteFrame, &source);
  // The frame number is recorded as owed only when alpha bytes were kept, which happens only for a
  // 32-bit front surface.
  if (source.alpha) frontFrame.Owe(*front, number);
  return number;
}

void ShowCursorHidden(bool) {}

void ReleaseSurfaceTable() {
  // No table means nothing to release; otherwise each of the nSurfaceCount entries is released in
  // order.
  if (!DDConfig.lpSurfaceTable) return;
  for (int i = 0; i < DDConfig.nSurfaceCount; ++i) DDReleaseSurface(&DDConfig.lpSurfaceTable[i]);
}  // the shell's window owns the cursor

}  // namespace

void SoftPalette::SetEntries(int start, int count, const PALETTEENTRY* from) {
  // Writes are clipped to entries 0..255: start 250 with count 10 writes 250..255 from from[0..5],
  // and start -2 skips from[0] and from[1].
  for (int i = 0; i < count && start + i < 256; ++i) {
    if (start + i >= 0) entries[start + i] = from[i];
  }
}

int DDServeColourDepth(int requested) {
  // Only 16 changes; for example 8 and 32 come back unchanged.
  if (requested != 16) return requested;
  GameLog("Bpp : %d -> %d (16-bit colour is served in 32-bit colour)", requested, 32);
  return 32;
}

void DDSetFrameLimiter(FrameLimiterHook limiter) { frameLimiter = limiter; }
void DDSetMinimiseHook(WindowHook minimise) { minimiseWindow = minimise; }

bool DDInit(int useD3D, HWND hwnd, int width, int height, int bpp, int vsync, int windowMode,
            int backBufferCount, int refreshRate, int useRefreshRate, DDSURFACEDATA* surfaceTable,
            DDSURFACEINFO* surfaceInfoTable, int surfaceCount) {
  // The depth is served before it is stored, so a 16-bit request records nBpp 32 and
  // nBytesPerPixel 4.
  bpp = DDServeColourDepth(bpp);
  bUseD3D = useD3D;
  DDConfig.hWnd = hwnd;
  DDConfig.nWidth = width;
  DDConfig.nHeight = height;
  DDConfig.nBpp = bpp;
  DDConfig.nBytesPerPixel = bpp / 8;
  DDConfig.nWindowMode = windowMode;
  DDConfig.nBackBufferCount = backBufferCount;
  DDConfig.bVSync = vsync;
  DDConfig.nRefreshRate = refreshRate;
  DDConfig.bUseRefreshRate = useRefreshRate;
  DDConfig.lpSurfaceTable = surfaceTable;
  DDConfig.lpSurfaceInfoTable = surfaceInfoTable;
  DDConfig.nSurfaceCount = surfaceCount;
  GameLog("VSync : %d", vsync);

  if (useD3D) {
    // A failed Direct3D start returns false without setting DDStarted.
    if (!DDInitD3D(hwnd, width, height, bpp, backBufferCount)) return false;
  } else {
    lpDDCon = new DDRAWCONTEXT;
    if (windowMode == 0) {
      if (DDStartedOnce) DDEnd();
      // DDEnd deletes lpDDCon, so the context is created again after an earlier start is torn
      // down.
      if (!lpDDCon) lpDDCon = new DDRAWCONTEXT;
      if (!DDCheckInitError(DDInitFullScreen(hwnd, width, height, bpp, backBufferCount))) return false;
    } else if (windowMode == 1) {
      if (DDStartedOnce) DDReleaseAll();
      // DDReleaseAll deletes lpDDCon too, so it is recreated here for the same reason.
      if (!lpDDCon) lpDDCon = new DDRAWCONTEXT;
      if (!DDCheckInitError(DDInitWindow(hwnd))) return false;
    }
  }
  DDStarted = 1;
  DDStartedOnce = 1;
  return true;
}

int DDInitD3D(HWND, int width, int height, int bpp, int) {
  const SoftCaps& caps = SoftDeviceCaps();
  // A reported driver version below 9 ends the start here.
  if (caps.nDriverVersion < 9) {
    GameLog(Sjis("ビデオカードのドライバがDirectX9をサポートしていません！ %d").c_str(), caps.nDriverVersion);
    return 0;
  }
  lpD3D = new SoftDirect3D;
  lpD3D->nDisplayRefreshRate = platform::DesktopRefreshRate();
  delete lpDTCon;
  lpDTCon = new DTCONTEXT;
  lpDTCon->nAlphaOp = 4;

  PRESENTPARAMS& pp = lpDTCon->pp;
  if (DDConfig.nWindowMode) {
    pp.bWindowed = 1;
  } else {
    pp.bWindowed = 0;
    pp.nBackBufferWidth = DDConfig.nWidth;
    pp.nBackBufferHeight = DDConfig.nHeight;
    pp.nRefreshRate = 60;
  }
  // The desktop cannot be switched to 60 Hz here (full screen is the desktop
  // too), so vertical sync stays only on a display that runs at 60 Hz.
  if (DDConfig.bVSync) {
    int rate = lpD3D->nDisplayRefreshRate;
    if (rate != 60) GameLog("ChangeDisplaySettings != DISP_CHANGE_SUCCESSFUL");
    GameLog("RefreshRate : %d", rate);
    // When vertical sync is wanted but the display is not running at 60 Hz, vertical sync is
    // turned off and logged.
    if (rate != 60) {
      DDConfig.bVSync = 0;
      GameLog("%s", Sjis("リフレッシュレートの変更に失敗しました！垂直同期が無効になります！").c_str());
    }
  }
  // Without vertical sync, presents use the immediate interval.
  pp.bIntervalImmediate = DDConfig.bVSync ? 0 : 1;

  lpDTCon->bPow2Only = caps.bPow2;
  lpDTCon->bSquareOnly = caps.bSquareOnly;
  lpDTCon->bDynamicTextures = caps.bDynamicTextures;
  lpDTCon->nMaxTextureWidth = caps.nMaxTextureWidth;
  lpDTCon->nMaxTextureHeight = caps.nMaxTextureHeight;
  pp.bDiscard = caps.bDiscardSwap ? 1 : 0;

  // Only 32-bit colour is served here; any other depth fails after lpD3D and lpDTCon already
  // exist.
  if (bpp != 32) return 0;
  lpDTCon->nBackBufferFormat = D3DFMT_X8R8G8B8;
  lpDTCon->nTextureFormat = D3DFMT_A8R8G8B8;
  PixelFormat = {16, 8, 0, 24, 255, 255, 255, 255};
  pp.nBackBufferFormat = lpDTCon->nBackBufferFormat;

  SoftSurface* back = SoftSurface::Create(width, height, 32);
  if (!back) {
    ErrorLog("CreateDevice Err");
    return 0;
  }
  // The device back buffer starts as opaque black.
  back->Fill(0xFF000000u);
  lpDevice = new SoftDevice(back);
  GameLog("Device HAL-HARD");
  GameLog("X8R8G8B8");
  lpDTCon->nAdapterFormat = lpDTCon->nBackBufferFormat;

  DDSetRenderStates();
  lpDTCon->dwDiffuse = 0xFFFFFFFF;
  lpDTCon->nColorOp = 4;
  lpDTCon->nAlphaOp = 2;

  // BackBuffer becomes the record of the device's own back surface, with id 0; later surfaces take
  // ids from 1.
  DDAllocSurfaceData(&BackBuffer);
  BackBuffer.nWidth = BackBuffer.nAllocWidth = width;
  BackBuffer.nHeight = BackBuffer.nAllocHeight = height;
  BackBuffer.nMemoryKind = 0;
  BackBuffer.lpDT->nMemoryType = DTMEMORYTYPE_VIDEO_RT;
  CopyFixedText(BackBuffer.szName, "BackBuffer");
  BackBuffer.lpDT->bColorKey = 0;
  BackBuffer.lpDT->bRenderTarget = 1;
  BackBuffer.lpDT->lpVertexBuffer = new QuadVertex[4]();
  BackBuffer.lpDT->lpSurface = back;
  BackBuffer.lpDT->nId = 0;
  lpDTCon->nSurfaceId = 1;
  lpDTCon->nFontId = 0;

  DDAllocSurfaceData(&VirBackBuffer);
  // Called while bVirBackBuffer is still 0, so nothing is flushed; it points the render target and
  // the restore target at BackBuffer.
  DDSetVirBackBuffer(0);
  lpDTCon->bFlushing = 0;
  // VirBackBuffer and WorkSD are render targets the same size as the back buffer.
  DDCreateSurface(&VirBackBuffer, BackBuffer.nAllocWidth, BackBuffer.nAllocHeight, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
  CopyFixedText(VirBackBuffer.szName, "VirBackBuffer");
  DDAllocSurfaceData(&WorkSD);
  DDCreateSurface(&WorkSD, BackBuffer.nAllocWidth, BackBuffer.nAllocHeight, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
  CopyFixedText(WorkSD.szName, "WorkSD");
  lpDTCon->lpRestoreTarget = &BackBuffer;
  if (!DDConfig.nWindowMode) ShowCursorHidden(true);
  // The device is marked live only after every surface is set up.
  direct3DDeviceLive.store(true);
  SetDirect3DQuery(&Direct3DDeviceLive);
  return 1;
}

int DDInitFullScreen(HWND, int width, int height, int bpp, int) {
  lpDD = new SoftDirectDraw;
  lpDD->nMonitorFrequency = platform::DesktopRefreshRate();
  // Only 8-bit and 32-bit modes are accepted.
  if (bpp != 8 && bpp != 32) {
    GameLog("SetDisplayMode Err");
    return SETDISPLAYMODE_ERR;
  }
  if (!MakeDeviceSurface(&Primary, width, height, bpp, false)) {
    GameLog("Primary CreateSurface Err");
    return CREATESURFACE_ERR;
  }
  if (!MakeDeviceSurface(&BackBuffer, width, height, bpp, false)) {
    GameLog("GetAttachedSurface Err");
    return GETATTACHEDSURFACE_ERR;
  }
  if (!DDCreateSurface(&SysBackBuffer, width, height, 0, 1, 0, 0, 0)) return CREATESURFACE_ERR;
  lpDDPalette = new SoftPalette;
  for (int i = 0; i < 256; ++i) {
    // The palette starts as entries {i, i, 0}, all PC_RESERVED, and entry 0 then gets blue 255.
    lpDDPalette->entries[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), 0, PC_RESERVED};
  }
  lpDDPalette->entries[0].peBlue = 255;
  if (bpp > 8) DDInitPixelFormat(&PixelFormat);
  ShowCursorHidden(true);
  return 0;
}

int DDInitWindow(HWND) {
  // The client area is the 640x480 frame; the window thread scales it.
  ClientScreenRect = {0, 0, DDConfig.nWidth, DDConfig.nHeight};
  DesktopBpp = platform::DesktopColourDepth();
  lpDD = new SoftDirectDraw;
  lpDD->nMonitorFrequency = platform::DesktopRefreshRate();
  int w = ClientScreenRect.right - ClientScreenRect.left, h = ClientScreenRect.bottom - ClientScreenRect.top;
  // The primary surface uses the desktop's colour depth, while the back buffers come from
  // DDCreateSurface.
  if (!MakeDeviceSurface(&Primary, w, h, DesktopBpp, false)) {
    GameLog("Primary CreateSurface Err");
    return CREATESURFACE_ERR;
  }
  if (!DDCreateSurface(&BackBuffer, w, h, 0, 0, 0, 0, 0)) return CREATESURFACE_ERR;
  if (!DDCreateSurface(&SysBackBuffer, w, h, 0, 1, 0, 0, 0)) return CREATESURFACE_ERR;
  lpDDPalette = new SoftPalette;
  for (int i = 0; i < 256; ++i) {
    // Entries 0..9 and 246..255 get green 0 and PC_EXPLICIT; the rest are PC_RESERVED.
    bool fixed = i < 10 || i >= 246;
    lpDDPalette->entries[i] = {static_cast<BYTE>(i), static_cast<BYTE>(fixed ? 0 : i), 0,
                               fixed ? PC_EXPLICIT : PC_RESERVED};
  }
  if (DesktopBpp > 8) DDInitPixelFormat(&PixelFormat);
  lpDDClipper = NewClipper();
  ShowCursorHidden(false);
  return 0;
}

bool DDCheckInitError(int code) {
  const char* name = nullptr;
  // Codes outside the list, including 0 for success, return true; a listed code is logged by name
  // and returns false.
  switch (code) {
    case CREATEEX_ERR: name = "CREATEEX_ERR"; break;
    case SETCOOPLEVEL_ERR: name = "SETCOOPLEVEL_ERR"; break;
    case SETDISPLAYMODE_ERR: name = "SETDISPLAYMODE_ERR"; break;
    case CREATESURFACE_ERR: name = "CREATESURFACE_ERR"; break;
    case GETATTACHEDSURFACE_ERR: name = "GETATTACHEDSURFACE_ERR"; break;
    case CREATEPALETTE_ERR: name = "CREATEPALETTE_ERR"; break;
    case SETPALETTE_ERR: name = "SETPALETTE_ERR"; break;
    case CLIPPER_ERR: name = "CLIPPER_ERR"; break;
    case SETHWND_ERR: name = "SETHWND_ERR"; break;
    case SETCLIPPER_ERR: name = "SETCLIPPER_ERR"; break;
    default: return true;
  }
  ErrorLog(name);
  return false;
}

void DDSetRenderStates() {
  if (!lpDevice) return;
  // Culling and depth are not modelled (quads only, no depth buffer);
  // blending is source alpha over inverse source alpha; sampling is point
  // sampling with wrap addressing.
  lpDevice->alphaBlend = true;
}

void DDAllocSurfaceData(DDSURFACEDATA* sd) {
  if (!sd) return;
  if (lpDTCon && !sd->lpDT) sd->lpDT = new DTSURFACEDATA;
  if (lpDDCon && !sd->lpDDraw) sd->lpDDraw = new DDRAWSURFACEDATA;
}

void DDSetVirBackBuffer(int on) {
  if (!lpDTCon) return;
  // Turning the mode off copies what was drawn to VirBackBuffer onto BackBuffer, but only when the
  // mode was on and the virtual surface exists.
  if (lpDTCon->bVirBackBuffer && !on && VirBackBuffer.lpDT && VirBackBuffer.lpDT->lpSurface) {
    DDFlushVirBackBuffer(&BackBuffer, &VirBackBuffer);
  }
  lpDTCon->bVirBackBuffer = on;
  lpDTCon->lpRestoreTarget = on ? &VirBackBuffer : &BackBuffer;
  DDSURFACEDATA* target = lpDTCon->lpRestoreTarget;
  if (target->lpDT && target->lpDT->lpSurface && lpDevice) lpDevice->SetRenderTarget(target->lpDT->lpSurface);
}

int DDRedirectBackBuffer(DDSURFACEDATA*& sd) {
  // The pointer is changed in the caller's variable; the result is 1 only when that happens.
  if (lpDTCon && lpDTCon->bVirBackBuffer && sd == &BackBuffer) {
    sd = &VirBackBuffer;
    return 1;
  }
  return 0;
}

void DDFlushVirBackBuffer(DDSURFACEDATA* backBuffer, DDSURFACEDATA* virBackBuffer) {
  if (!lpDTCon) return;
  // bFlushing is set for the duration of the copy, and the alpha op is disabled so the blit copies
  // pixels straight.
  lpDTCon->bFlushing = 1;
  DDSetAlphaOp(D3DTOP_DISABLE);
  DDBlt(backBuffer, 0, 0, virBackBuffer->nAllocWidth, virBackBuffer->nAllocHeight, virBackBuffer, 0, 0, 0);
  DDResetAlphaOp();
  lpDTCon->bFlushing = 0;
}

int DDPresent(int fps, DDSURFACEDATA* debugSheet, int debugFlag) {
  // Without a device it reports 1, the same as a present that did not lose the device.
  if (!lpDTCon || !lpDevice) return 1;
  if (lpDTCon->bVirBackBuffer) DDFlushVirBackBuffer(&BackBuffer, &VirBackBuffer);
  // Without vertical sync, or on a display whose presents do not hold the
  // frame rate, the clock paces the frames and the present does not wait.
  const bool byClock = !DDConfig.bVSync || FramePacing().ByClock();
  if (byClock) {
    if (frameLimiter) {
      // The virtual frame is advanced once, then the limiter is polled until it returns true, with
      // an idle wait between polls.
      platform::AdvanceVirtualFrame(static_cast<UINT>(fps));
      while (!frameLimiter(fps, debugSheet, debugFlag)) platform::FrameWaitIdle();
    } else {
      WaitForLimiter(D3DFrameLimiter, fps);
    }
  }
  DDEndScene();
  HRESULT hr = lpDevice->Present();
  // A lost device submits no frame; in full screen the minimise hook runs, and the call returns 0.
  if (hr == D3DERR_DEVICELOST) {
    if (!DDConfig.nWindowMode && minimiseWindow) minimiseWindow();
    return 0;
  }
  if (hr == D3D_OK) {
    std::uint64_t number = SubmitSurface(lpDevice->BackBuffer());
    // With vertical sync the present blocks until the frame is on screen.
    if (!byClock) {
      // Waits until the submitted frame number has been shown, then records the present for frame
      // pacing.
      platform::VideoSink::Instance().WaitShown(number);
      FramePacing().NotePresent(fps);
    }
  }
  return 1;
}

void DDWaitForVerticalBlank() { platform::VideoSink::Instance().WaitTick(); }

int DDBltToPrimary() {
  if (!lpDDCon || !BackBuffer.lpDDraw || !Primary.lpDDraw) return 0;
  SoftSurface* back = BackBuffer.lpDDraw->lpSurface;
  SoftSurface* front = Primary.lpDDraw->lpSurface;
  if (!back || !front || back->lost || front->lost) return 0;
  // The front surface keeps the frame only where a flip can follow (full
  // screen presenting by flips, between frames of a stage above 60 fps), as
  // the flip makes it the next back buffer; elsewhere nothing reads it.
  const bool flipMayFollow = DDConfig.nWindowMode == 0 && !PresentByBlit;
  // The front surface keeps the frame only when it matches the back buffer's depth and size.
  if (flipMayFollow && back->BitsPerPixel() == front->BitsPerPixel() && back->Width() == front->Width() &&
      back->Height() == front->Height()) {
    SubmitSurface(back, front);  // the front surface keeps the frame
  } else {
    SubmitSurface(back);
  }
  return 1;
}

int DDFlip() {
  if (!lpDDCon || !BackBuffer.lpDDraw || !Primary.lpDDraw) return 0;
  SoftSurface* back = BackBuffer.lpDDraw->lpSurface;
  SoftSurface* front = Primary.lpDDraw->lpSurface;
  if (!back || !front || back->lost || front->lost) return 0;
  // The chain swaps: the old front buffer becomes the next back buffer.
  std::swap(BackBuffer.lpDDraw->lpSurface, Primary.lpDDraw->lpSurface);
  std::uint64_t number = SubmitSurface(Primary.lpDDraw->lpSurface);
  platform::VideoSink::Instance().WaitShown(number);
  return 1;
}

bool DDGetScreenArgb(std::vector<std::uint32_t>& argb, int& width, int& height) {
  return platform::VideoSink::Instance().CopyLatest(argb, width, height);
}

int DDSetDialogMode(int on) {
  // In window mode dialogs need nothing here.
  if (DDConfig.nWindowMode) return 1;
  if (lpDTCon && on) DDEndScene();
  ShowCursorHidden(!on);
  return 1;
}

int DDMesBox(const char* text, const char* caption, UINT type) {
  if (!DDSetDialogMode(1)) {
    ErrorLogF(Sjis("DDMesBox 失敗! %s, %s").c_str(), text, caption);
    return 0;
  }
  platform::MessageBox(text ? text : "", caption ? caption : "", type);
  DDSetDialogMode(0);
  return 1;
}

void DDReleaseAll() {
  // Both branches can run; each releases the surface table before its own surfaces.
  if (lpDD) {
    ReleaseSurfaceTable();
    lpDDClipper = nullptr;
    delete lpDDPalette;
    lpDDPalette = nullptr;
    DDReleaseSurface(&BackBuffer);
    DDReleaseSurface(&Primary);
    DDReleaseSurface(&SysBackBuffer);
    delete lpDD;
    lpDD = nullptr;
    delete lpDDCon;
    lpDDCon = nullptr;
  }
  if (lpD3D) {
    ReleaseSurfaceTable();
    DDReleaseSurface(&WorkSD);
    DDReleaseSurface(&VirBackBuffer);
    DDReleaseSurface(&BackBuffer);
    delete lpDevice;
    lpDevice = nullptr;
    delete lpD3D;
    lpD3D = nullptr;
    delete lpDTCon;
    lpDTCon = nullptr;
    RenderTargetList.clear();
    direct3DDeviceLive.store(false);
  }
  // Also clears a context left by a DirectDraw start that failed before lpDD was created.
  delete lpDDCon;  // a DirectDraw start that failed before its object existed
  lpDDCon = nullptr;
  DDStarted = 0;
}

void DDEnd() { DDReleaseAll(); }
