// Direct pixel access to a surface on either back end. A Direct3D render
// target's pixels are handed out as they are: our textures live in memory,
// so reading the target back into its system-memory copy, editing that and
// putting it back on unlock would give the same pixels for the cost of two
// copies of the whole surface.
#pragma once

#include <cstdint>

#include "media/gfx/gfx_types.h"

class cDDLock {
 public:
  cDDLock() = default;
  ~cDDLock() { Unlock(); }
  cDDLock(const cDDLock&) = delete;
  cDDLock& operator=(const cDDLock&) = delete;

  // On failure the pixel pointer stays null.
  void Lock(DDSURFACEDATA* sd);
  // For reading only.
  void LockForReading(DDSURFACEDATA* sd);
  void Unlock();

  BYTE* Pixels8() const { return static_cast<BYTE*>(m_lpPixels); }
  DWORD* Pixels32() const { return static_cast<DWORD*>(m_lpPixels); }

  DDSURFACEDATA* m_lpSD = nullptr;
  void* m_lpPixels = nullptr;
  int m_nPitch = 0;  // pixels
  int m_nBpp = 32;
  int m_nBytesPerPixel = 4;
};

// DirectDraw channel layout from the primary surface's masks.
void DDInitPixelFormat(PIXELFORMATINFO* pf);
// The same scan over given masks.
void DDPixelFormatFromMasks(PIXELFORMATINFO* pf, DWORD redMask, DWORD greenMask, DWORD blueMask, int bitCount);
unsigned DDPalToRGB16(const PALETTEENTRY* entry);
