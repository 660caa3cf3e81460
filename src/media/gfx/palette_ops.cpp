/*
 * Computes palette entries from other entries without touching a device: a range blended toward a
 * colour in 1/256 steps, or a range rotated cyclically.
 */
#include "media/gfx/palette_ops.h"

#include <algorithm>
#include <cstring>

void DDBlendPalette(PALETTEENTRY* dst, int first, int last, int level, BYTE red, BYTE green, BYTE blue,
                    const PALETTEENTRY* src) {
  first = std::max(first, 0);
  last = std::min(last, 255);
  if (first > last) return;
  const int keep = std::clamp(level, 0, 256), cover = 256 - keep;
  for (int i = first; i <= last; ++i) {
    const PALETTEENTRY e = src[i];
    // Level 128, colour red 255, entry red 0: (255 * 128 + 0 * 128) >> 8 = 127.
    dst[i].peRed = static_cast<BYTE>((red * cover + e.peRed * keep) >> 8);
    dst[i].peGreen = static_cast<BYTE>((green * cover + e.peGreen * keep) >> 8);
    dst[i].peBlue = static_cast<BYTE>((blue * cover + e.peBlue * keep) >> 8);
    dst[i].peFlags = 1;
  }
}

void DDRotatePalette(PALETTEENTRY* dst, int first, int last, int count, int direction, const PALETTEENTRY* src) {
  PALETTEENTRY old[256];
  // Going through old lets src and dst be one array; invalid arguments leave dst a plain copy.
  std::memcpy(old, src, sizeof(old));
  std::memcpy(dst, old, sizeof(old));
  if (first < 0 || last > 255 || first > last) return;
  const int length = last - first + 1;
  if (count < 0 || count > length || (direction != 0 && direction != 1)) return;
  const int move = direction == 0 ? count : length - count;
  // First 10, last 13, count 1, direction 0: entry 10 moves to 11, and 13 wraps to 10.
  for (int k = 0; k < length; ++k) dst[first + (k + move) % length] = old[first + k];
}
