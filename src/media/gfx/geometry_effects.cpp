/*
 * Three effects that move source pixels onto a destination surface: a disc cut from the source, a
 * lens and a rotated rectangle. The disc is drawn as horizontal spans, one per line or one per
 * band of lines, all issued between DDBeginSprite and DDEndSprite. The lens locks both surfaces
 * and leaves the pixel work to fx::Lens. In Direct3D mode, rotation can instead draw one textured
 * quad, and it falls back to locking and fx::RotateSoft otherwise. In Direct3D mode, lens and
 * rotation first resolve links and call DDRedirectBackBuffer, so drawing aimed at BackBuffer can
 * go to the virtual back buffer.
 */
#include "media/gfx/geometry_effects.h"

#include <algorithm>
#include <cmath>

#include "media/gfx/blit.h"
#include "media/gfx/fx/fx_geometry.h"
#include "media/gfx/fx/fx_lock.h"
#include "media/gfx/fx/fx_quad.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/sprite_batch.h"
#include "media/gfx/surface.h"

namespace {

// Half width of the disc's row at vertical offset t; the middle row, which
// would be r wide, is r - 1.
int RowHalfWidth(int r, int t) {
  // Example: r 5 and t 3 give sqrt(25 - 9) = 4; t 0 gives 5, which becomes 4.
  const double inside = static_cast<double>(r) * r - static_cast<double>(t) * t;
  // At |t| >= r the row has no width, so the span drawn there has zero length.
  if (inside <= 0) return 0;
  int hw = static_cast<int>(std::floor(std::sqrt(inside)));
  return hw == r ? r - 1 : hw;
}

}  // namespace

int DDBltCircle(DDSURFACEDATA* dst, int cx, int cy, int halfW, int halfH, int radius, int band, DDSURFACEDATA* src,
                int scx, int scy, int key) {
  if (radius <= 0 || band <= 0) return 0;
  DDResolveLink(dst);
  DDResolveLink(src);
  const int srcWidth = src != nullptr ? src->nWidth : 0;
  // The horizontal window in source coordinates is cut to columns 0 up to the source width; a null
  // source counts as width 0.
  const int left = std::max(0, scx - halfW);
  const int right = std::min(scx + halfW, srcWidth);

  auto span = [&](int t, int rowOfHalfWidth, int lines) {
    const int hw = RowHalfWidth(radius, rowOfHalfWidth);
    // The span is 2*hw wide and centred on scx in the source and on cx in the destination.
    int start = scx - hw;
    int at = cx - hw;
    int length = 2 * hw;
    // A left clip moves the source start and the destination position by the same amount; scx 3,
    // hw 5 and left 0 give length 8, start 0 and at cx-3.
    if (start < left) {
      length -= left - start;
      start = left;
      at = cx + (left - scx);
    }
    // The right clip keeps the span ending at the window edge.
    if (start + length >= right) length = right - start;
    if (bUseD3D) {
      // The Direct3D path uses the stretch blit with equal source and destination sizes, so the
      // span is copied at the same scale.
      DDBltStretch(dst, at, cy + t, length, lines, src, start, scy + t, length, lines, key);
    } else {
      DDBlt(dst, at, cy + t, length, lines, src, start, scy + t, key);
    }
  };

  DDBeginSprite(0);
  if (band == 1) {
    // One line at a time from radius-1 down to -radius; lines at or below halfH are skipped, and
    // the walk stops once a line falls below -halfH.
    for (int t = radius - 1; t >= -radius; --t) {
      if (t >= halfH) continue;
      if (t < -halfH) break;
      span(t, t, 1);
    }
  } else {
    // The clamps move the walk itself, as the bands are laid from the clamped row.
    for (int t = radius - band; t >= -radius; t -= band) {
      if (t >= halfH) continue;
      if (t + band <= -halfH) break;
      if (t + band > halfH) {
        t = halfH - band;
      } else if (t < -halfH) {
        t = -halfH;
      }
      // Each band takes its width from the circle row at its middle line.
      span(t, t + (band >> 1), band);
    }
  }
  return DDEndSprite();
}

bool DDBltLens(DDSURFACEDATA* dst, int cx, int cy, int radius, int depth, DDSURFACEDATA* src, int scx, int scy,
               int /*key*/, int clear) {
  // Bad parameters are refused before either surface is touched.
  if (!fx::LensParametersValid(radius, depth)) return false;
  if (bUseD3D) {
    DDResolveLink(dst);
    DDResolveLink(src);
    DDRedirectBackBuffer(dst);
    DDRedirectBackBuffer(src);
  }
  fx::LockedPair locks(dst, src);
  if (!locks.Ok()) return false;
  // The key argument is not used; clear is passed on as a flag.
  fx::Lens(locks.dst, cx, cy, radius, depth, locks.src, scx, scy, clear != 0, fx::CurrentRules());
  return true;
}

bool DDBltRotate(DDSURFACEDATA* dst, int x, int y, int w, int h, int px, int py, int angle, DDSURFACEDATA* src,
                 int sx, int sy, int key) {
  if (bUseD3D) {
    // Null surfaces in Direct3D mode count as done and draw nothing.
    if (dst == nullptr || src == nullptr) return true;
    int msx = sx, msy = sy, sw = w, sh = h;
    // The quad samples the rectangle as DDMirrorSource leaves it, while the software fallback
    // still uses the original sx and sy.
    DDMirrorSource(src, msx, msy, sw, sh);
    DDResolveLink(dst);
    DDResolveLink(src);
    DDRedirectBackBuffer(dst);
    DDRedirectBackBuffer(src);
    if (fx::QuadPathApplies(dst, src)) {
      const double theta = angle * fx::kRotateRadians;
      const float s = static_cast<float>(std::sin(theta));
      const float c = static_cast<float>(std::cos(theta));
      const float aw = static_cast<float>(src->nAllocWidth > 0 ? src->nAllocWidth : 1);
      // UVs are divided by the allocated size; a size of 0 is read as 1 to avoid dividing by zero.
      const float ah = static_cast<float>(src->nAllocHeight > 0 ? src->nAllocHeight : 1);
      // Strip order: top-left, bottom-left, top-right, bottom-right.
      const int cornerX[4] = {-px, -px, w - px, w - px};
      const int cornerY[4] = {-py, h - py, -py, h - py};
      const float u[4] = {msx / aw, msx / aw, (msx + sw) / aw, (msx + sw) / aw};
      const float v[4] = {msy / ah, (msy + sh) / ah, msy / ah, (msy + sh) / ah};
      QuadVertex quad[4];
      for (int k = 0; k < 4; ++k) {
        const float dx = static_cast<float>(cornerX[k]), dy = static_cast<float>(cornerY[k]);
        const float rx = dx * c - dy * s;
        const float ry = dx * s + dy * c;
        // The -0.5 shifts the quad by half a pixel, the usual Direct3D 9 alignment of texels to
        // pixels; the rotated pivot lands at x + px - w/2.
        quad[k].x = static_cast<float>(x - 0.5 + px - (w >> 1) + rx);
        quad[k].y = static_cast<float>(y - 0.5 + py - (h >> 1) + ry);
        quad[k].z = 0.0f;
        quad[k].rhw = 1.0f;
        // Without a Direct3D context the quad uses white diffuse, modulate and
        // select-texture-alpha.
        quad[k].diffuse = lpDTCon != nullptr ? lpDTCon->dwDiffuse : 0xFFFFFFFF;
        quad[k].u = u[k];
        quad[k].v = v[k];
      }
      TextureStage stage;
      stage.nColorOp = lpDTCon != nullptr ? lpDTCon->nColorOp : D3DTOP_MODULATE;
      stage.nColorArg1 = D3DTA_TEXTURE;
      stage.nColorArg2 = D3DTA_DIFFUSE;
      stage.nAlphaOp = lpDTCon != nullptr ? lpDTCon->nAlphaOp : D3DTOP_SELECTARG1;
      stage.nAlphaArg1 = D3DTA_TEXTURE;
      stage.nAlphaArg2 = D3DTA_DIFFUSE;
      // Failures draw nothing and still count as drawn.
      fx::DrawQuad(dst, src, quad, stage, fx::TextureOf(src));
      return true;
    }
  }
  // Reached in DirectDraw mode, and also in Direct3D mode when the quad path does not apply; only
  // key 1 turns the colour key on.
  fx::LockedPair locks(dst, src);
  if (!locks.Ok()) return false;
  fx::RotateSoft(locks.dst, x, y, w, h, px, py, angle, locks.src, sx, sy, key == 1, fx::CurrentRules());
  return true;
}
