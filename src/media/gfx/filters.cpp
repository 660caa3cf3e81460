/*
 * Locks destination and source together through fx::LockedPair and passes the locked views to
 * fx::Mosaic or fx::Blur with the current pixel rules, reading key == 1 as the transparency flag;
 * false means a lock failed.
 */
#include "media/gfx/filters.h"

#include "base/log.h"
#include "media/gfx/fx/fx_filters.h"
#include "media/gfx/fx/fx_lock.h"
#include "platform/os/text.h"

bool DDMosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int size, DDSURFACEDATA* src, int sx, int sy,
              int key) {
  // A size below 0 has nothing to draw either (it would never advance).
  if (size <= 0) return true;
  fx::LockedPair locks(dst, src);
  if (!locks.Ok()) return false;
  fx::Mosaic(locks.dst, x, y, w, h, size, locks.src, sx, sy, key == 1, fx::CurrentRules());
  return true;
}

bool DDBlur(DDSURFACEDATA* dst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* src, int sx, int sy,
            int key) {
  // A zero radius returns before any lock is taken.
  if (rx <= 0 || ry <= 0) return true;
  const fx::PixelRules rules = fx::CurrentRules();
  fx::LockedPair locks(dst, src);
  if (!locks.Ok()) return false;
  if (rules.Is8()) {
    ErrorLog(Sjis("8ビットぼかしは不可能！").c_str());
    return true;
  }
  fx::Blur(locks.dst, x, y, w, h, rx, ry, locks.src, sx, sy, key == 1, rules);
  return true;
}
