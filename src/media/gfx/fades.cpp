/*
 * Advances a screen fade by one frame per call. Each direction keeps an angle in degrees, one set
 * for the Direct3D path (lpDTCon set) and one for DirectDraw; a call draws the current angle, then
 * moves it by step, and once the end angle has been drawn it returns true and puts the angle back
 * to its start. Direct3D draws a black cover over the back buffer; DirectDraw blends the palette
 * at 8 bits, or at other depths rebuilds BackBuffer from a snapshot taken into SysBackBuffer on
 * the fade's first frame.
 */
#include "media/gfx/fades.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/log.h"
#include "media/gfx/blit.h"
#include "media/gfx/fx/fx_colour.h"
#include "media/gfx/fx/fx_lock.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/palette_ops.h"
#include "media/gfx/soft_device.h"
#include "platform/os/text.h"

namespace {

constexpr double kRadians = 0.017453292519943295;

struct FadeAngles {
  double out = 90;  // falls to 0
  double in = 0;    // rises to 90
};
FadeAngles d3dAngles;
FadeAngles ddAngles;

// Direct3D: a black cover with alpha 255 - a over the whole back buffer.
// False when the scene or the render target fails (the angle stays).
bool DrawCover(double angle) {
  // sin scales the angle to 0..255 and the cover's alpha is what remains: angle 90 leaves it
  // clear, angle 0 makes it opaque black.
  const int a = static_cast<int>(std::sin(angle * kRadians) * 255);
  const DWORD cover = static_cast<DWORD>(255 - a) << 24;
  DDSURFACEDATA* target = &BackBuffer;
  DDRedirectBackBuffer(target);
  // With nothing to draw with, it reports success, so the fade still runs to its end.
  if (target->lpDT == nullptr || target->lpDT->lpVertexBuffer == nullptr || lpDevice == nullptr) return true;
  QuadVertex* quad = target->lpDT->lpVertexBuffer;
  const float w = static_cast<float>(target->nWidth), h = static_cast<float>(target->nHeight);
  BuildQuad(quad, 0, 0, w, h, 0, 0, 0, 0, 1, 1, cover);
  // A false result makes the callers return before the angle moves, so the next call retries the
  // same frame.
  if (!DDBeginScene()) return false;
  if (!DDSetRenderTarget(0, target)) return false;
  TextureStage stage;
  stage.nColorOp = D3DTOP_SELECTARG2;
  stage.nColorArg2 = D3DTA_DIFFUSE;
  stage.nAlphaOp = D3DTOP_SELECTARG2;
  stage.nAlphaArg2 = D3DTA_DIFFUSE;
  lpDevice->stage = stage;
  lpDevice->DrawTriangleStrip(quad, 2);
  return DDSetRenderTarget(0, lpDTCon->lpRestoreTarget) != 0;
}

// DirectDraw: the palette at 8 bits, the frozen snapshot otherwise.
void DrawDirectDrawFade(double angle, bool atStart, PALETTEENTRY* palette, int first, int last, BYTE red,
                        BYTE green, BYTE blue, const PALETTEENTRY* srcPalette) {
  // The snapshot is taken once, on a fade's first frame, so each later frame mixes from the
  // unfaded picture and not from the previous result.
  if (atStart && DDConfig.nBpp != 8) {
    DDBlt(&SysBackBuffer, 0, 0, SysBackBuffer.nWidth, SysBackBuffer.nHeight, &BackBuffer, 0, 0, 0);
  }
  // level runs from 0 to 256: the colour alone at angle 0, the picture alone at 90.
  const int level = static_cast<int>(std::sin(angle * kRadians) * 256);
  if (DDConfig.nBpp == 8) {
    DDBlendPalette(palette, first, last, level, red, green, blue, srcPalette);
    if (lpDDPalette != nullptr && first >= 0 && first <= last && last <= 255) {
      lpDDPalette->SetEntries(first, last - first + 1, palette + first);
    }
  } else {
    DDFade_UnPal(&BackBuffer, level, red, green, blue, &SysBackBuffer);
  }
}

}  // namespace

bool DDFadeOut(PALETTEENTRY* palette, int first, int last, BYTE red, BYTE green, BYTE blue, double step,
               const PALETTEENTRY* srcPalette, BYTE reset) {
  double* angle;
  if (lpDTCon != nullptr) {
    angle = &d3dAngles.out;
    // reset jumps straight to the end: the fully covered frame is drawn and this same call returns
    // true.
    if (reset) *angle = 0;
    if (!DrawCover(*angle)) return false;
  } else {
    angle = &ddAngles.out;
    const bool atStart = *angle == 90;
    if (reset) *angle = 0;
    DrawDirectDrawFade(*angle, atStart, palette, first, last, red, green, blue, srcPalette);
  }
  // With step 30 the calls draw 90, 60, 30 and 0, and only the fourth returns true; std::max makes
  // sure 0 itself is drawn.
  if (*angle > 0) {
    *angle = std::max(0.0, *angle - step);
    return false;
  }
  *angle = 90;
  return true;
}

bool DDFadeIn(PALETTEENTRY* palette, int first, int last, BYTE red, BYTE green, BYTE blue, double step,
              const PALETTEENTRY* srcPalette, BYTE reset) {
  double* angle;
  if (lpDTCon != nullptr) {
    angle = &d3dAngles.in;
    if (reset) *angle = 90;
    if (!DrawCover(*angle)) return false;
  } else {
    angle = &ddAngles.in;
    const bool atStart = *angle == 0;
    if (reset) *angle = 90;
    DrawDirectDrawFade(*angle, atStart, palette, first, last, red, green, blue, srcPalette);
  }
  if (*angle < 90) {
    *angle = std::min(90.0, *angle + step);
    return false;
  }
  *angle = 0;
  return true;
}

int DDFade_UnPal(DDSURFACEDATA* dst, int level, BYTE red, BYTE green, BYTE blue, DDSURFACEDATA* snapshot) {
  if (bUseD3D) {
    ErrorLog(Sjis("D3DではDDFade_UnPalは未対応").c_str());
    return 1;
  }
  fx::LockedPair locks(dst, snapshot);
  if (!locks.Ok()) return 0;
  fx::FadeSnapshot(locks.dst, locks.src, level, red, green, blue);
  return 1;
}
