/*
 * Fills rectangles, single pixels and circle outlines, and draws debug text from a character
 * sheet. Palette numbers go through PalNumToRGB; without lpDTCon every fill ends in
 * DirectDrawFill, which writes the SoftSurface rows directly. With lpDTCon, DDFillRectColor clears
 * a render target through the device when the colour is its key hole, records the fill while a
 * primitive batch is open, and otherwise draws a quad coloured by the texture factor; surfaces
 * that are not render targets are locked and written as 32-bit pixels.
 */
#include "media/gfx/fill.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "media/gfx/blit.h"
#include "media/gfx/dd_lock.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/palette.h"
#include "media/gfx/soft_device.h"
#include "media/gfx/soft_surface.h"
#include "media/gfx/sprite_batch.h"
#include "media/gfx/surface.h"
#include "platform/os/text.h"

namespace {

// A negative start becomes 0; the far edge is always cut to the surface,
// so that no fill writes past it.
bool ClipFill(int& x, int& y, int& w, int& h, int width, int height) {
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  // A start past the far edge is pulled back onto it, which leaves a width of 0 or less: x=120 on
  // a width of 100 gives x=100, w=0 and no fill.
  if (x > width) x = width;
  if (y > height) y = height;
  if (x + w > width) w = width - x;
  if (y + h > height) h = height - y;
  return w > 0 && h > 0;
}

int DirectDrawFill(DDSURFACEDATA* sd, int x, int y, int w, int h, DWORD colour) {
  if (!sd || !sd->lpDDraw || !sd->lpDDraw->lpSurface) return 0;
  SoftSurface* s = sd->lpDDraw->lpSurface;
  if (s->lost) return 0;
  // An empty clip counts as done and returns 1; only a missing or lost surface gives 0.
  if (!ClipFill(x, y, w, h, s->Width(), s->Height())) return 1;
  for (int j = y; j < y + h; ++j) {
    if (s->BitsPerPixel() == 8) std::memset(s->Row8(j) + x, static_cast<int>(colour & 0xFF), static_cast<size_t>(w));
    else std::fill(s->Row32(j) + x, s->Row32(j) + x + w, colour);
  }
  return 1;
}

}  // namespace

int DDFillRect(DDSURFACEDATA* sd, int x, int y, int w, int h, DWORD palNum) {
  if (lpDTCon) return DDFillRectColor(sd, x, y, w, h, PalNumToRGB(palNum));
  return DirectDrawFill(sd, x, y, w, h, PalNumToRGB(palNum));
}

void DDClear(DDSURFACEDATA* sd, DWORD palNum) {
  if (sd) DDFillRect(sd, 0, 0, sd->nWidth, sd->nHeight, palNum);
}

int DDFillRectColor(DDSURFACEDATA* sd, int x, int y, int w, int h, DWORD colour) {
  if (!sd) return 0;
  if (!lpDTCon) return DirectDrawFill(sd, x, y, w, h, colour);
  if (!lpDevice) return 0;
  DDResolveLink(sd);
  DDRedirectBackBuffer(sd);
  DTSURFACEDATA* dt = sd->lpDT;
  if (!dt) return 0;
  if (dt->bRenderTarget) {
    if (!ClipFill(x, y, w, h, sd->nWidth, sd->nHeight)) return 1;
    const DWORD hole = sd == &BackBuffer ? lpDTCon->dwOpaqueKey : lpDTCon->dwTransparent;
    if (dt->bColorKey && colour == hole) {
      // A real hole: the alpha is written too.
      DDBeginScene();
      if (!DDSetRenderTarget(0, sd)) return 0;
      RECT r{x, y, x + w, y + h};
      lpDevice->Clear(&r, colour);
      return DDSetRenderTarget(0, lpDTCon->lpRestoreTarget);
    }
    // While a primitive batch is open, the fill is only recorded and reported as done.
    if (DDPrimitiveBatchOpen()) {
      DDAddFillRecord(sd, x, y, w, h, colour);
      return 1;
    }
    if (!dt->lpVertexBuffer) return 0;
    BuildQuad(dt->lpVertexBuffer, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
              static_cast<float>(h), 0, 0, 1, 1, 1, 1, 0xFFFFFFFF);
    if (!DDBeginScene() || !DDSetRenderTarget(0, sd)) return 0;
    // The vertex colour is white and the stage selects the texture factor for both colour and
    // alpha, so the quad takes the colour exactly, alpha included.
    lpDevice->textureFactor = colour;
    TextureStage& st = lpDevice->stage;
    st.nColorOp = D3DTOP_SELECTARG2;
    st.nColorArg2 = D3DTA_TFACTOR;
    st.nAlphaOp = D3DTOP_SELECTARG2;
    st.nAlphaArg2 = D3DTA_TFACTOR;
    lpDevice->DrawTriangleStrip(dt->lpVertexBuffer, 2);
    return DDSetRenderTarget(0, lpDTCon->lpRestoreTarget);
  }
  cDDLock lock;
  lock.Lock(sd);
  if (!lock.m_lpPixels) return 0;
  DDSURFACEDATA* locked = lock.m_lpSD;
  for (int j = y; j < y + h; ++j) {
    if (j < 0 || j >= locked->nHeight) continue;
    // m_nPitch is added to a DWORD pointer, so it counts pixels; here each pixel is clipped on its
    // own instead of through ClipFill.
    DWORD* row = lock.Pixels32() + static_cast<size_t>(j) * lock.m_nPitch;
    for (int i = x; i < x + w; ++i) {
      if (i >= 0 && i < locked->nWidth) row[i] = colour;
    }
  }
  return 1;
}

void DDClearColor(DDSURFACEDATA* sd, DWORD colour) {
  if (sd) DDFillRectColor(sd, 0, 0, sd->nWidth, sd->nHeight, colour);
}

void DDPutPixel(DDSURFACEDATA* sd, int x, int y, DWORD palNum) {
  // The bounds test comes first because ClipFill would move an outside point onto the edge: x=-1
  // would be drawn at x=0.
  if (!sd || x < 0 || y < 0 || x >= sd->nWidth || y >= sd->nHeight) return;
  DDFillRect(sd, x, y, 1, 1, palNum);
}

void DDDrawCircle(DDSURFACEDATA* sd, int cx, int cy, int radius, DWORD palNum) {
  if (!sd || radius < 1) return;
  // Midpoint circle: one octant from (0, radius) until x passes y, mirrored eight ways; for radius
  // 3 the octant is (0,3), (1,3), (2,2), with d going -3, 3, 5, then 15.
  int x = 0, y = radius, d = 3 - 2 * radius;
  const DWORD colour = PalNumToRGB(palNum);
  // DirectDraw: points written straight into the pixels, as a fill of one
  // pixel would write them.
  SoftSurface* direct = nullptr;
  if (!lpDTCon) {
    direct = sd->lpDDraw ? sd->lpDDraw->lpSurface : nullptr;
    if (!direct || direct->lost) return;
  }
  const int width = direct ? std::min(sd->nWidth, direct->Width()) : sd->nWidth;
  const int height = direct ? std::min(sd->nHeight, direct->Height()) : sd->nHeight;
  auto plot = [&](int px, int py) {
    if (!direct) {
      DDFillRect(sd, px, py, 1, 1, palNum);
    } else if (px >= 0 && py >= 0 && px < width && py < height) {
      if (direct->BitsPerPixel() == 8) direct->Row8(py)[px] = static_cast<std::uint8_t>(colour & 0xFF);
      else direct->Row32(py)[px] = colour;
    }
  };
  while (x <= y) {
    plot(cx + x, cy + y);
    plot(cx - x, cy + y);
    plot(cx + x, cy - y);
    plot(cx - x, cy - y);
    plot(cx + y, cy + x);
    plot(cx - y, cy + x);
    plot(cx + y, cy - x);
    plot(cx - y, cy - x);
    if (d < 0) {
      d += 4 * x + 6;
    } else {
      d += 4 * (x - y) + 10;
      --y;
    }
    ++x;
  }
}

void DDDrawDebugText(DDSURFACEDATA* dst, int x, int y, int cellWidth, int cellHeight, DDSURFACEDATA* sheet,
                     const char* text) {
  if (!dst || !sheet || !text) return;
  if (lpDTCon) DDBeginSprite(0);
  int offset = 0;
  const int screenWidth = DDConfig.nWidth > 0 ? DDConfig.nWidth : dst->nWidth;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    unsigned c = *p;
    if (c == '\n') {
      offset = 0;
      y += cellHeight;
      continue;
    }
    int column = static_cast<int>(c & 15);
    int row = static_cast<int>(c >> 4);
    // High bytes are folded onto sheet rows: 0xA6 to 0xBF move up ten rows onto rows 0 and 1, and
    // 0xC0 to 0xDD move up four onto rows 8 and 9.
    if (c >= 0xA6 && c <= 0xBF) row -= 10;
    else if (c >= 0xC0 && c <= 0xDD) row -= 4;
    DDBlt(dst, x + offset, y, cellWidth, cellHeight, sheet, column * cellWidth, row * cellHeight, 1);
    offset += cellWidth;
    // A line wraps when the next cell would start at or past the screen width; the cellWidth test
    // keeps a zero width from wrapping after every byte.
    if (cellWidth > 0 && x + offset >= screenWidth) {
      offset = 0;
      y += cellHeight;
    }
  }
  if (lpDTCon) DDEndSprite();
}

void FormatSjisBounded(char* buffer, int size, const char* format, va_list args) {
  if (!buffer || size <= 0) return;
  int n = std::vsnprintf(buffer, static_cast<size_t>(size), format ? format : "", args);
  // vsnprintf reports the full length, so a result below size means the whole text fit.
  if (n < size) return;
  // Cut: walk whole characters and stop before one that does not fit.
  int end = 0;
  // Example with size 6 and the text "ab" followed by two 2-byte characters: the buffer holds a,
  // b, one character and a lone lead byte, so the walk stops at 4 and the lone byte is cut.
  while (buffer[end]) {
    int len = platform::IsSjisLead(static_cast<unsigned char>(buffer[end])) ? 2 : 1;
    if (end + len > size - 1) break;
    end += len;
  }
  buffer[end] = '\0';
}

void DDPrintDebugText(DDSURFACEDATA* dst, int x, int y, int cellWidth, int cellHeight, DDSURFACEDATA* sheet,
                      const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  FormatSjisBounded(text, sizeof(text), format, args);
  va_end(args);
  DDDrawDebugText(dst, x, y, cellWidth, cellHeight, sheet, text);
}
