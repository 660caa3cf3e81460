// The software effects' access to surfaces: the current pixel personality
// and a pair of locks, destination first, released in reverse order.
#pragma once

#include "media/gfx/dd_lock.h"
#include "media/gfx/fx/fx_pixels.h"
#include "media/gfx/gfx_types.h"

namespace fx {

// The personality of the started back end and its transparent value.
PixelRules CurrentRules();

// The locked pixels, clipped to the record's own width and height.
PixelView ViewOf(const cDDLock& lock);

// Locks dst, then src (when given); on failure both are released (src
// first) and Ok() is false. The destructor releases src, then dst.
class LockedPair {
 public:
  LockedPair(DDSURFACEDATA* dst, DDSURFACEDATA* src);
  ~LockedPair();
  LockedPair(const LockedPair&) = delete;
  LockedPair& operator=(const LockedPair&) = delete;

  bool Ok() const { return ok_; }
  PixelView dst;
  PixelView src;

 private:
  cDDLock dstLock_;
  cDDLock srcLock_;
  bool ok_ = false;
};

}  // namespace fx
