/*
 * cDDLock hands out pixels for either back end. Under Direct3D it resolves and redirects the
 * surface, takes the depth from DDConfig and points straight at the surface's bits. Under
 * DirectDraw it goes through DDLock and reads the depth and pitch from the software surface. Lock
 * drops any earlier lock first; on failure the pointer is null. The helpers derive each channel's
 * shift and maximum from masks, and pack a palette entry by them.
 */
#include "media/gfx/dd_lock.h"

#include "base/log.h"
#include "media/gfx/blit.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/soft_surface.h"
#include "media/gfx/surface.h"
#include "platform/os/text.h"

void cDDLock::Lock(DDSURFACEDATA* sd) {
  Unlock();
  if (!sd) return;
  if (lpDTCon) {
    DDResolveLink(sd);
    DDRedirectBackBuffer(sd);
    m_lpSD = sd;
    // The depth comes from the configuration, not from the surface.
    m_nBpp = DDConfig.nBpp;
    m_nBytesPerPixel = m_nBpp / 8;
    DTSURFACEDATA* dt = sd->lpDT;
    if (!dt) return;
    // A render target other than BackBuffer needs both of its surfaces; otherwise the lock logs
    // and leaves the pointer null.
    if (dt->bRenderTarget && sd != &BackBuffer && (!dt->lpSurface || !dt->lpSystemSurface)) {
      ErrorLog("FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,lpSD->lpDT->lpSystemSurface) )");
      return;
    }
    if (!dt->lpSurface) return;
    m_lpPixels = dt->lpSurface->Bits();
    m_nPitch = dt->lpSurface->Pitch();
    return;
  }
  m_lpSD = sd;
  DDSURFACEDESC2 desc;
  void* pixels = nullptr;
  if (!DDLock(sd, &desc, &pixels, DDConfig.nBpp)) return;
  SoftSurface* s = sd->lpDDraw->lpSurface;
  m_nBpp = s->BitsPerPixel();
  m_nBytesPerPixel = s->BytesPerPixel();
  m_lpPixels = pixels;
  // DDLock gives the pitch in bytes; here it is turned back into pixels.
  m_nPitch = desc.lPitch / m_nBytesPerPixel;
}

void cDDLock::LockForReading(DDSURFACEDATA* sd) { Lock(sd); }

void cDDLock::Unlock() {
  if (!m_lpSD) return;
  // DDUnlock is called only under DirectDraw and after a lock that succeeded.
  if (!lpDTCon && m_lpPixels) DDUnlock(m_lpSD);
  m_lpSD = nullptr;
  m_lpPixels = nullptr;
}

void DDPixelFormatFromMasks(PIXELFORMATINFO* pf, DWORD redMask, DWORD greenMask, DWORD blueMask, int bitCount) {
  const DWORD masks[3] = {redMask, greenMask, blueMask};
  int* shifts[3] = {&pf->nRedShift, &pf->nGreenShift, &pf->nBlueShift};
  int* maxima[3] = {&pf->nRedMax, &pf->nGreenMax, &pf->nBlueMax};
  for (int* shift : shifts) *shift = 0;
  for (int c = 0; c < 3; ++c) {
    // Zero bits are counted up to the first set bit: the mask 0x0000FF00 gives shift 8 and maximum
    // 0xFF.
    for (int bit = 0; bit < bitCount && bit < 32; ++bit) {
      if (masks[c] & (1u << bit)) {
        *maxima[c] = static_cast<int>(masks[c] >> *shifts[c]);
        break;
      }
      ++*shifts[c];
    }
  }
}

void DDInitPixelFormat(PIXELFORMATINFO* pf) {
  if (lpDTCon || !pf) return;
  // The primary surface is X8R8G8B8 at every depth above 8 here.
  DDPixelFormatFromMasks(pf, 0x00FF0000, 0x0000FF00, 0x000000FF, 32);
}

unsigned DDPalToRGB16(const PALETTEENTRY* entry) {
  if (lpDTCon) {
    ErrorLog(Sjis("DDPalToRGB16はDirect3Dでは未対応").c_str());
    return 0;
  }
  const PIXELFORMATINFO& f = PixelFormat;
  // Each channel is masked, shifted, and the result is kept to 16 bits.
  return ((entry->peBlue & f.nBlueMax) << f.nBlueShift | (entry->peGreen & f.nGreenMax) << f.nGreenShift |
          (entry->peRed & f.nRedMax) << f.nRedShift) & 0xFFFF;
}
