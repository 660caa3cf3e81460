/*
 * Reads palette colours from a 16 x 16 pixel block of a 32-bit picture into entries and counts
 * them.
 */
#include "media/gfx/palette.h"

#include "base/log.h"
#include "media/gfx/dd_lock.h"
#include "media/gfx/gfx_device.h"

int DDSetPaletteFromPixels(PALETTEENTRY* palette, DDSURFACEDATA* sd) {
  if (!palette || !sd) return 0;
  cDDLock lock;
  lock.Lock(sd);
  if (!lock.m_lpPixels) {
    if (lpDTCon) ErrorLog("DDSetPalette_UnPal Lock Err");
    return 0;
  }
  // Other depths set nothing and return 0.
  if (lock.m_nBpp != 32) return 0;
  DDSURFACEDATA* locked = lock.m_lpSD;
  int set = 0;
  // Entry 16 j + i is pixel (i, 8 + j); pixels the bitmap does not have
  // leave their entries alone.
  for (int j = 0; j < 16; ++j) {
    int y = 8 + j;
    if (y >= locked->nHeight) break;
    const DWORD* row = lock.Pixels32() + static_cast<size_t>(y) * lock.m_nPitch;
    for (int i = 0; i < 16 && i < locked->nWidth; ++i) {
      DWORD p = row[i];
      // Under Direct3D a texel with alpha 0 leaves its entry alone; otherwise the alpha becomes
      // the flags byte.
      if (lpDTCon && (p >> 24) == 0) continue;
      palette[16 * j + i] = {static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p),
                             static_cast<BYTE>(p >> 24)};
      ++set;
    }
  }
  return set;
}

void DDSetPalette_UnPal(PALETTEENTRY* palette, DDSURFACEDATA* sd) { DDSetPaletteFromPixels(palette, sd); }
