/*
 * Turns the back end's global settings into pixel rules, and lock records into clipped pixel
 * views. Holds one effect's destination and source locks for its lifetime, filling the views only
 * when both locks give pixels.
 */
#include "media/gfx/fx/fx_lock.h"

#include <algorithm>

#include "media/gfx/gfx_device.h"
#include "media/gfx/soft_surface.h"
#include "media/gfx/surface.h"

namespace fx {

PixelRules CurrentRules() {
  PixelRules rules;
  if (bUseD3D) {
    rules.mode = Personality::kDirect3D32;
    rules.transparent = 0;
  } else {
    rules.mode = DDConfig.nBpp == 8 ? Personality::kDirectDraw8 : Personality::kDirectDraw32;
    rules.transparent = DDConfig.dwColorKey;
  }
  return rules;
}

PixelView ViewOf(const cDDLock& lock) {
  PixelView view;
  // An unlocked record, or one without surface data, gives the default view: null bits and size 0,
  // so pixel loops do nothing.
  if (lock.m_lpPixels == nullptr || lock.m_lpSD == nullptr) return view;
  view.bits = static_cast<uint8_t*>(lock.m_lpPixels);
  view.pitch = lock.m_nPitch;
  view.depth = lock.m_nBpp == 8 ? 8 : 32;
  view.width = lock.m_lpSD->nWidth;
  view.height = lock.m_lpSD->nHeight;
  // Never past the pixels that exist.
  if (SoftSurface* pixels = DDSurfacePixels(lock.m_lpSD)) {
    view.width = std::min(view.width, pixels->Width());
    view.height = std::min(view.height, pixels->Height());
  }
  // Pitch counts pixels, so a wider view would run into the next row. For example, width 640 with
  // pitch 512 gives 512, and negative sizes become 0.
  view.width = std::max(0, std::min(view.width, view.pitch));
  view.height = std::max(0, view.height);
  return view;
}

LockedPair::LockedPair(DDSURFACEDATA* dstSurface, DDSURFACEDATA* srcSurface) {
  if (dstSurface == nullptr) return;
  dstLock_.Lock(dstSurface);
  // The source is only read: a render target's copy need not be put back.
  if (srcSurface != nullptr) srcLock_.LockForReading(srcSurface);
  if (dstLock_.m_lpPixels == nullptr || (srcSurface != nullptr && srcLock_.m_lpPixels == nullptr)) {
    srcLock_.Unlock();
    dstLock_.Unlock();
    return;
  }
  dst = ViewOf(dstLock_);
  if (srcSurface != nullptr) src = ViewOf(srcLock_);
  ok_ = true;
}

LockedPair::~LockedPair() {
  srcLock_.Unlock();
  dstLock_.Unlock();
}

}  // namespace fx
