/*
 * Builds small drawings out of DDBlt, DDBltStretch and DDFillRect: a frame from four filled bars,
 * a box blitted inside such a frame, a decimal number blitted cell by cell from a digit strip, and
 * distorting blits that move strips or quarters of a picture or stretch a narrowed copy. The
 * frame's fills sit between DDBeginPrimitive and DDEndPrimitive, the wave, split and burst blits
 * between DDBeginSprite and DDEndSprite, and DDDrawFrame and DDBltSplit return what the End call
 * returns.
 */
#include "media/gfx/draw_ops.h"

#include <algorithm>
#include <cmath>

#include "media/gfx/blit.h"
#include "media/gfx/fill.h"
#include "media/gfx/sprite_batch.h"

// Top and bottom bars run the full width and the side bars the full height, so each corner is
// filled twice; with y=20, h=50 and thickness 2 the bottom bar starts at y=68.
int DDDrawFrame(DDSURFACEDATA* dst, int x, int y, int w, int h, int thickness, DWORD palNum) {
  const int t = thickness;
  DDBeginPrimitive();
  DDFillRect(dst, x, y, w, t, palNum);
  DDFillRect(dst, x, y + h - t, w, t, palNum);
  DDFillRect(dst, x, y, t, h, palNum);
  DDFillRect(dst, x + w - t, y, t, h, palNum);
  return DDEndPrimitive();
}

void DDDrawFramedBox(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* box, int thickness,
                     DWORD palNum) {
  DDBlt(dst, x, y, w, h, box, 0, 0, 1);
  // The frame grows by the thickness on every side so that its inner edge meets the box: a box at
  // (10,10) with thickness 3 gets a frame at (7,7) that is 6 wider and taller.
  DDDrawFrame(dst, x - thickness, y - thickness, w + 2 * thickness, h + 2 * thickness, thickness, palNum);
}

void DDDrawNumber(DDSURFACEDATA* dst, int x, int y, int cellWidth, int cellHeight, DDSURFACEDATA* digits, int sx,
                  int sy, int key, DWORD value, int minDigits, int centre) {
  int digitValues[10];
  int count = 0;
  do {
    digitValues[count++] = static_cast<int>(value % 10);
    value /= 10;
  } while (value != 0 && count < 10);
  if (count < minDigits) {
    const int shift = (minDigits - count) * cellWidth;
    // Padding moves the number and draws no zeros: value 42 with minDigits 5 and cells 8 wide
    // shifts right by 24, or by 12 when centred.
    x += centre ? shift / 2 : shift;
  }
  for (int i = count - 1; i >= 0; --i) {
    // Digit d is cut from sx + d x cellWidth, so the strip holds 0 to 9 from left to right.
    DDBlt(dst, x, y, cellWidth, cellHeight, digits, sx + digitValues[i] * cellWidth, sy, key);
    x += cellWidth;
  }
}

void DDBltWave(DDSURFACEDATA* dst, int x, int y, int w, int h, int waves, double amplitude, int phase, int band,
               DDSURFACEDATA* src, int sx, int sy, int key, int vertical) {
  // A zero size has no strips and no step to divide by.
  if (band <= 0 || w <= 0 || h <= 0) return;
  constexpr double kRadians = 0.017453292519943295;
  const int size = vertical ? w : h;
  // A real division: an integer one would flatten every wave wider than 360.
  const double step = (360.0 / size) * band;
  double accumulator = 0;
  DDBeginSprite(0);
  // With h=100 and band 10 the step is 36, so the ten strips reach 36 to 360 degrees: one turn
  // over the picture, multiplied by waves.
  for (int offset = 0; offset < size; offset += band) {
    accumulator += step;
    const int shift = static_cast<int>(amplitude * std::sin(waves * (phase + accumulator) * kRadians));
    const int length = std::min(band, size - offset);
    if (vertical) {
      DDBlt(dst, x + offset, y + shift, length, h, src, sx + offset, sy, key);
    } else {
      DDBlt(dst, x + shift, y + offset, w, length, src, sx, sy + offset, key);
    }
  }
  DDEndSprite();
}

int DDBltSplit(DDSURFACEDATA* dst, int x, int y, int w, int h, int size, int shift, DDSURFACEDATA* src, int sx,
               int sy, int key, int vertical) {
  if (size == 0) return DDBlt(dst, x, y, w, h, src, sx, sy, key);
  const int count = (vertical ? w : h) / size;
  DDBeginSprite(0);
  for (int parity = 1; parity >= 0; --parity) {
    // Odd strips first, moved up (or left); then even strips, moved down (or right).
    const int move = parity == 1 ? -shift : shift;
    for (int k = parity; k < count; k += 2) {
      if (vertical) {
        DDBlt(dst, x + k * size, y + move, size, h, src, sx + k * size, sy, key);
      } else {
        DDBlt(dst, x + move, y + k * size, w, size, src, sx, sy + k * size, key);
      }
    }
  }
  return DDEndSprite();
}

int DDBltFlip(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* front, int fsx, int fsy,
              DDSURFACEDATA* back, int bsx, int bsy, int srcWidth, int srcHeight, int key, int phase, int axis) {
  if (axis != 0 && axis != 1) return 0;
  const int size = axis == 0 ? w : h;
  const int half = size >> 1;
  // Under 2 pixels there is no turn to show: the front as it is.
  if (half <= 0) return DDBltStretch(dst, x, y, w, h, front, fsx, fsy, srcWidth, srcHeight, key);
  const int q = phase / half;
  // The inset climbs from 0 to half-1 and falls back; with w=100 (half 50), phase 10 gives 10,
  // phase 60 gives 39 and phase 99 gives 0.
  const int inset = q % 2 == 0 ? phase % half : half - (phase % half) - 1;
  // The image switches when phase + half crosses a multiple of size, at phase 50, 150 and so on,
  // where the inset is widest and the picture thinnest.
  const bool showBack = ((phase + half) / size) % 2 != 0;
  DDSURFACEDATA* image = showBack ? back : front;
  const int isx = showBack ? bsx : fsx;
  const int isy = showBack ? bsy : fsy;
  if (axis == 0) return DDBltStretch(dst, x + inset, y, w - 2 * inset, h, image, isx, isy, srcWidth, srcHeight, key);
  return DDBltStretch(dst, x, y + inset, w, h - 2 * inset, image, isx, isy, srcWidth, srcHeight, key);
}

void DDBltBurst(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int spread,
                int key) {
  // Each quarter is w>>1 by h>>1, so an odd last column or row is not drawn; spread 0 puts the
  // quarters back in place.
  const int hw = w >> 1, hh = h >> 1, g = spread;
  DDBeginSprite(0);
  DDBlt(dst, x - g, y - g, hw, hh, src, sx, sy, key);
  DDBlt(dst, x + hw + g, y - g, hw, hh, src, sx + hw, sy, key);
  DDBlt(dst, x - g, y + hh + g, hw, hh, src, sx, sy + hh, key);
  DDBlt(dst, x + hw + g, y + hh + g, hw, hh, src, sx + hw, sy + hh, key);
  DDEndSprite();
}
