/*
 * Copies a rectangle of one surface onto another under whichever context exists. With lpDDCon,
 * DDClipBlt trims both rectangles and DirectDrawCopy copies row by row, gathering columns when the
 * width is stretched. With lpDTCon, DDBltStretch mirrors the source, resolves links and redirects
 * back buffers, then queues a sprite record, draws a textured quad with the stage set from the
 * context, or falls back to LockedCopy. The diffuse colour and colour operation set on the context
 * last until reset, and the Ex variants set them around one DDBltStretch and then reset them to
 * defaults.
 */
#include "media/gfx/blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/log.h"
#include "media/gfx/dd_lock.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/row_kernels.h"
#include "media/gfx/soft_device.h"
#include "media/gfx/soft_surface.h"
#include "media/gfx/sprite_batch.h"
#include "media/gfx/surface.h"
#include "platform/os/text.h"

namespace {

// One axis of a stretched clip: keeps the part of the source span that
// lies in the source and the matching part of the target span. Spans may
// run backwards (negative sw) under Direct3D.
bool ClipStretchAxis(int& x, int& w, int& sx, int& sw, int sourceSize) {
  // lo and hi are the span's ends in increasing order whatever its direction: sx 10 with sw -4
  // gives lo 6 and hi 10.
  int lo = sw < 0 ? sx + sw : sx;
  int hi = sw < 0 ? sx : sx + sw;
  const int span = hi - lo;
  int keptLo = std::max(lo, 0), keptHi = std::min(hi, sourceSize);
  if (keptHi <= keptLo) return false;
  // The cuts are measured at the end that maps to the target's start: the low end for a forward
  // span, the high end for a backward one. For example, sx -5, sw 20, w 40 and size 100 give
  // cutStart 5 and cutEnd 0, so t0 = 5*40/20 = 10; x moves by 10, w becomes 30, sx becomes 0 and
  // sw becomes 15.
  int cutStart = sw > 0 ? keptLo - lo : hi - keptHi;
  int cutEnd = sw > 0 ? hi - keptHi : keptLo - lo;
  // 64-bit products keep cut*w from overflowing int; the division truncates, so the kept target
  // part rounds inward.
  long long t0 = static_cast<long long>(cutStart) * w / span;
  long long t1 = w - static_cast<long long>(cutEnd) * w / span;
  x += static_cast<int>(t0);
  w = static_cast<int>(t1 - t0);
  if (sw > 0) {
    sx = keptLo;
    sw = keptHi - keptLo;
  } else {
    // A backward span keeps its form: sx at the high end and sw negative.
    sx = keptHi;
    sw = -(keptHi - keptLo);
  }
  // Rounding can leave w at 0 even when some source is kept.
  return w > 0;
}

// DirectDraw also clips the target span against its surface.
bool ClipTargetAxis(int& x, int& w, int& sx, int& sw, int targetSize) {
  // The target part left of 0 is dropped together with its share of the source. For example, x
  // -10, w 40 and sw 20 give d = 10*20/40 = 5, so sx moves by 5, sw becomes 15, w becomes 30 and x
  // becomes 0.
  if (x < 0) {
    int d = static_cast<int>(static_cast<long long>(-x) * sw / w);
    sx += d;
    sw -= d;
    w += x;
    x = 0;
  }
  // For the right edge the source is scaled to the width that still fits: x 0, w 30, sw 15 and
  // targetSize 25 give sw = 12 and w = 25.
  if (w > 0 && x + w > targetSize) {
    sw = static_cast<int>(static_cast<long long>(sw) * (targetSize - x) / w);
    w = targetSize - x;
  }
  return w > 0 && sw > 0;
}

// The DirectDraw blit: the rectangles are clipped already; sampling walks
// the source from its start by floor(i * sw / w).
int DirectDrawCopy(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                   int sh, bool keyed) {
  SoftSurface* d = dst->lpDDraw ? dst->lpDDraw->lpSurface : nullptr;
  SoftSurface* s = src->lpDDraw ? src->lpDDraw->lpSurface : nullptr;
  // Nothing is drawn when either surface is missing or lost, or when the depths differ, because
  // rows are copied with no conversion.
  if (!d || !s || d->lost || s->lost || d->BitsPerPixel() != s->BitsPerPixel()) return 0;
  if (sw <= 0 || sh <= 0) return 0;  // DirectDraw refuses a reversed rectangle
  // The key applies only when the source surface has one.
  keyed = keyed && s->hasColorKey;
  // Copying within one surface reads a snapshot of the source first.
  std::unique_ptr<SoftSurface> snapshot;
  // When copying within one surface, the snapshot carries the colour key so that a keyed copy
  // still recognises it.
  if (s == d) {
    snapshot.reset(SoftSurface::Create(s->Width(), s->Height(), s->BitsPerPixel()));
    if (!snapshot) return 0;
    snapshot->CopyFrom(*s);
    snapshot->hasColorKey = s->hasColorKey;
    snapshot->colorKey = s->colorKey;
    s = snapshot.get();
  }
  // The buffers are reused across calls, and each thread has its own.
  static thread_local std::vector<int> cols;
  cols.resize(static_cast<size_t>(w));
  // For example, sw 3 and w 5 step q by 0 and r by 3, carrying at r >= 5, which gives the columns
  // sx+0, 0, 1, 1, 2, matching floor(i*3/5).
  for (int i = 0, q = sx, r = 0; i < w; ++i) {  // sx + floor(i * sw / w), stepped
    cols[i] = q;
    q += sw / w;
    r += sw % w;
    if (r >= w) {
      r -= w;
      ++q;
    }
  }
  // Rows of the source at the target's size (gathered when stretched), then
  // copied whole or by the key.
  const rowk::RowKernels& kernels = rowk::Kernels();
  // Only the width decides whether columns are gathered; an unstretched row is read in place from
  // sx.
  const bool stretched = sw != w;
  static thread_local std::vector<std::uint32_t> gathered;
  if (stretched) gathered.resize(static_cast<size_t>(w));
  for (int j = 0; j < h; ++j) {
    // Rows are sampled by floor(j*sh/h), so when sh equals h this is sy + j.
    int srcY = sy + static_cast<int>(static_cast<long long>(j) * sh / h);
    if (d->BitsPerPixel() == 8) {
      const std::uint8_t* in = s->Row8(srcY);
      const std::uint8_t* src = in + sx;
      if (stretched) {
        // The 8-bit path reuses the 32-bit buffer as bytes, and its w*4 bytes leave room for w
        // pixels.
        auto* row = reinterpret_cast<std::uint8_t*>(gathered.data());
        for (int i = 0; i < w; ++i) row[i] = in[cols[i]];
        src = row;
      }
      std::uint8_t* out = d->Row8(y + j) + x;
      // At 8 bits only the key's low byte is compared.
      if (keyed) kernels.keyed8(src, out, w, static_cast<std::uint8_t>(s->colorKey & 0xFF));
      else std::memcpy(out, src, static_cast<size_t>(w));
    } else {
      const std::uint32_t* in = s->Row32(srcY);
      const std::uint32_t* src = in + sx;
      if (stretched) {
        for (int i = 0; i < w; ++i) gathered[i] = in[cols[i]];
        src = gathered.data();
      }
      std::uint32_t* out = d->Row32(y + j) + x;
      if (keyed) kernels.keyed32(src, out, w, s->colorKey);
      else std::memcpy(out, src, static_cast<size_t>(w) * 4);
    }
  }
  return 1;
}

// Direct3D copy through locks: a target that is no render target or a
// source in system memory. Sampling floor(i * sw / w); a keyed copy skips
// texels whose alpha is 0; no blending.
int LockedCopy(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
               int colorKey) {
  // An empty rectangle counts as done.
  if (w <= 0 || h <= 0 || sw == 0 || sh == 0) return 1;
  cDDLock dl, sl;
  // If either lock fails the result is 0; the lock objects release whatever they did lock.
  dl.Lock(dst);
  if (!dl.m_lpPixels) return 0;
  sl.Lock(src);
  if (!sl.m_lpPixels) return 0;
  // Sizes are taken from the locked records, because Lock may swap the surface it was given for
  // the one it resolves or redirects to.
  DDSURFACEDATA* d = dl.m_lpSD;
  DDSURFACEDATA* s = sl.m_lpSD;
  // Source offsets for a span of either sign. Equal sizes map one to one; otherwise truncation is
  // used, shifted down by one for a backward span. For example, sx 10 with sw -4 and w 4 reads
  // columns 9, 8, 7 and 6.
  auto offset = [](int i, int span, int size) {
    if (span == size) return i;
    long long off = static_cast<long long>(i) * span / size;  // truncated toward zero
    return static_cast<int>(span < 0 ? off - 1 : off);
  };
  for (int j = 0; j < h; ++j) {
    int ty = y + j, py = sy + offset(j, sh, h);
    // Rows and pixels outside either surface are skipped one by one, which is why the rectangles
    // reaching here may be unclipped.
    if (ty < 0 || ty >= d->nHeight || py < 0 || py >= s->nHeight) continue;
    DWORD* out = dl.Pixels32() + static_cast<size_t>(ty) * dl.m_nPitch;
    const DWORD* in = sl.Pixels32() + static_cast<size_t>(py) * sl.m_nPitch;
    for (int i = 0; i < w; ++i) {
      int tx = x + i, px = sx + offset(i, sw, w);
      if (tx < 0 || tx >= d->nWidth || px < 0 || px >= s->nWidth) continue;
      DWORD p = in[px];
      // Only colorKey 1 keys, by zero alpha; any other value copies every texel.
      if (colorKey == 1 && (p >> 24) == 0) continue;
      out[tx] = p;
    }
  }
  sl.Unlock();
  dl.Unlock();
  return 1;
}

// Both colour and alpha combine the texture (arg1) with the diffuse colour (arg2) by the given
// operations.
void ApplyQuadStates(int colorOp, int alphaOp) {
  TextureStage& st = lpDevice->stage;
  st.nColorOp = colorOp;
  st.nColorArg1 = D3DTA_TEXTURE;
  st.nColorArg2 = D3DTA_DIFFUSE;
  st.nAlphaOp = alphaOp;
  st.nAlphaArg1 = D3DTA_TEXTURE;
  st.nAlphaArg2 = D3DTA_DIFFUSE;
}

}  // namespace

// Without a Direct3D context these setters do nothing; with one, the value holds for every quad
// until it is reset.
void DDSetDiffuse(DWORD colour) {
  if (lpDTCon) lpDTCon->dwDiffuse = colour;
}
// The default diffuse colour is opaque white.
void DDResetDiffuse() { DDSetDiffuse(0xFFFFFFFF); }
void DDSetColorOp(int op) {
  if (lpDTCon) lpDTCon->nColorOp = op;
}
void DDResetColorOp() { DDSetColorOp(D3DTOP_MODULATE); }
void DDSetAlphaOp(int op) {
  if (lpDTCon) lpDTCon->nAlphaOp = op;
}
void DDResetAlphaOp() { DDSetAlphaOp(D3DTOP_SELECTARG1); }

// Mirroring applies only under Direct3D, and only to a linked source with a positive mirror cell
// size.
void DDMirrorSource(DDSURFACEDATA* src, int& sx, int& sy, int& sw, int& sh) {
  if (!lpDTCon || !src || !src->lpLink) return;
  auto mirror = [](int cell, int& s, int& span) {
    if (cell <= 0) return;
    // A span of exactly one cell reads backward from its end: sx 0, sw 32 and cell 32 give sx 32
    // and sw -32. A shorter span is reflected within its cell: sx 40, sw 16 and cell 32 give sx =
    // 40+32-16 = 56 and sw -16, which reads 55 down to 40. A longer span is left as it is.
    if (span == cell) {
      s += cell;
      span = -span;
    } else if (span < cell) {
      s = s + cell - 2 * (s % cell);
      span = -span;
    }
  };
  mirror(src->nMirrorWidth, sx, sw);
  mirror(src->nMirrorHeight, sy, sh);
}

int DDClipBlt(DDSURFACEDATA* dst, int& x, int& y, int& w, int& h, DDSURFACEDATA* src, int& sx, int& sy, int& sw,
              int& sh) {
  if (!dst || !src) return 0;
  if (w <= 0 || h <= 0 || sw == 0 || sh == 0) return 0;
  const int srcW = src->nWidth, srcH = src->nHeight, dstW = dst->nWidth, dstH = dst->nHeight;
  // Unstretched path: source overflow is trimmed first, then target overflow, and each trim at a
  // start moves the other rectangle's start by the same amount. For example, sx -3, x 5 and width
  // 10 give sx 0, x 8 and width 7.
  if (sw == w && sh == h) {
    // A source start moved into the source moves the target start with it.
    if (sx < 0) { x -= sx; sw += sx; sx = 0; }
    if (sy < 0) { y -= sy; sh += sy; sy = 0; }
    if (sx + sw > srcW) sw = srcW - sx;
    if (sy + sh > srcH) sh = srcH - sy;
    if (x < 0) { sx -= x; sw += x; x = 0; }
    if (y < 0) { sy -= y; sh += y; y = 0; }
    if (x + sw > dstW) sw = dstW - x;
    if (y + sh > dstH) sh = dstH - y;
    // Both rectangles end with the trimmed size.
    w = sw;
    h = sh;
    return sw > 0 && sh > 0;
  }
  // Without Direct3D a stretched blit with a reversed span is refused.
  if (!lpDTCon && (sw < 0 || sh < 0)) return 0;
  if (!ClipStretchAxis(x, w, sx, sw, srcW) || !ClipStretchAxis(y, h, sy, sh, srcH)) return 0;
  // Only DirectDraw clips a stretched target span against the target surface; Direct3D leaves it
  // as it is.
  if (!lpDTCon) {
    if (!ClipTargetAxis(x, w, sx, sw, dstW) || !ClipTargetAxis(y, h, sy, sh, dstH)) return 0;
  }
  return sw != 0 && sh != 0 && w > 0 && h > 0;
}

// Returns 0 without a context; calling it again while in a scene changes nothing.
int DDBeginScene() {
  if (!lpDTCon) return 0;
  if (!lpDTCon->bInScene) lpDTCon->bInScene = 1;
  return 1;
}

void DDEndScene() {
  if (lpDTCon) lpDTCon->bInScene = 0;
}

// The index is ignored; a surface that is no render target gives 0 without a log line.
int DDSetRenderTarget(int, DDSURFACEDATA* sd) {
  if (!lpDevice || !sd || !sd->lpDT || !sd->lpDT->bRenderTarget) return 0;
  if (!sd->lpDT->lpSurface) {
    GameLog("SetRenderTarget Err %x (%s)", static_cast<unsigned>(D3DERR_INVALIDCALL), sd->szFileName);
    return 0;
  }
  lpDevice->SetRenderTarget(sd->lpDT->lpSurface);
  return 1;
}

// Under Direct3D every blit becomes an unstretched DDBltStretch.
int DDBlt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int colorKey) {
  if (!dst || !src) return 0;
  if (lpDTCon) return DDBltStretch(dst, x, y, w, h, src, sx, sy, w, h, colorKey);
  if (!lpDDCon) return 0;
  int sw = w, sh = h;
  // A blit with nothing visible after clipping counts as done.
  if (!DDClipBlt(dst, x, y, w, h, src, sx, sy, sw, sh)) return 1;
  // Here the key is the DDBLTFAST_SRCCOLORKEY bit, whereas DDBltStretch keys only when colorKey
  // equals 1.
  return DirectDrawCopy(dst, x, y, w, h, src, sx, sy, sw, sh, (colorKey & DDBLTFAST_SRCCOLORKEY) != 0);
}

int DDBltStretch(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                 int sh, int colorKey) {
  if (!dst || !src) return 0;
  // Mirroring comes before clipping, so the clip works on the mirrored span.
  DDMirrorSource(src, sx, sy, sw, sh);
  if (lpDDCon) {
    if (!DDClipBlt(dst, x, y, w, h, src, sx, sy, sw, sh)) return 1;
    return DirectDrawCopy(dst, x, y, w, h, src, sx, sy, sw, sh, colorKey == 1);
  }
  if (!lpDTCon || !lpDevice) return 0;
  DDResolveLink(dst);
  DDResolveLink(src);
  // While flushing, every blit copies VirBackBuffer to BackBuffer whatever surfaces were passed.
  if (lpDTCon->bFlushing) {
    dst = &BackBuffer;
    src = &VirBackBuffer;
  } else {
    DDRedirectBackBuffer(dst);
    DDRedirectBackBuffer(src);
  }
  DTSURFACEDATA* dt = dst->lpDT;
  DTSURFACEDATA* st = src->lpDT;
  if (!dt || !st) return 0;
  // A record that never got its picture (an optional file that is missing)
  // draws nothing.
  if (!st->lpSurface) return 0;

  // The quad path needs a render target and a source outside system memory; anything else is
  // copied through locks.
  if (dt->bRenderTarget && st->nMemoryType != DTMEMORYTYPE_SYSTEM) {
    if (!DDClipBlt(dst, x, y, w, h, src, sx, sy, sw, sh)) return 1;
    // With a batch open, the clipped blit is queued as a record instead of drawn.
    if (DDSpriteBatchOpen()) {
      DDAddSpriteRecord(dst, x, y, w, h, src, sx, sy, sw, sh, colorKey);
      return 1;
    }
    if (!st->lpVertexBuffer) return 0;
    // Texture coordinates are scaled by the allocated size, not the visible size.
    BuildQuad(st->lpVertexBuffer, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
              static_cast<float>(h), static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sw),
              static_cast<float>(sh), static_cast<float>(src->nAllocWidth), static_cast<float>(src->nAllocHeight),
              lpDTCon->dwDiffuse);
    if (!DDBeginScene()) return 0;
    if (!DDSetRenderTarget(0, dst)) return 0;
    ApplyQuadStates(lpDTCon->nColorOp, lpDTCon->nAlphaOp);
    lpDevice->SetTexture(st->lpTexture);
    if (colorKey == 0 && st->bColorKey) {
      // An unkeyed copy of a keyed picture reproduces its holes: the
      // transparent colour on the screen, transparency in a texture.
      const RECT r{x, y, x + w, y + h};
      // BackBuffer gets the opaque key colour; any other target gets the transparent colour.
      lpDevice->ClearAndDraw(r, dst == &BackBuffer ? lpDTCon->dwOpaqueKey : lpDTCon->dwTransparent,
                             st->lpVertexBuffer, 2);
    } else {
      lpDevice->DrawTriangleStrip(st->lpVertexBuffer, 2);
    }
    // The previous target is restored, and its result becomes the blit's result.
    return DDSetRenderTarget(0, lpDTCon->lpRestoreTarget);
  }
  // The rectangles reach LockedCopy unclipped, which relies on its own per-pixel bounds checks.
  return LockedCopy(dst, x, y, w, h, src, sx, sy, sw, sh, colorKey);
}

// Under DirectDraw the parameters are ignored.
int DDBltEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int colorKey,
            DDBLTEXPARAM param) {
  if (lpDTCon) return DDBltStretchEx(dst, x, y, w, h, src, sx, sy, w, h, colorKey, param);
  return DDBlt(dst, x, y, w, h, src, sx, sy, colorKey);
}

int DDBltStretchEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                   int sh, int colorKey, DDBLTEXPARAM param) {
  if (!lpDTCon) return DDBltStretch(dst, x, y, w, h, src, sx, sy, sw, sh, colorKey);
  // The diffuse colour and colour operation are reset to defaults afterwards, not to earlier
  // values; the alpha operation is not touched.
  DDSetDiffuse(param.dwDiffuse);
  DDSetColorOp(param.nColorOp);
  int r = DDBltStretch(dst, x, y, w, h, src, sx, sy, sw, sh, colorKey);
  DDResetDiffuse();
  DDResetColorOp();
  return r;
}

// Under Direct3D this logs and returns true without filling desc or pixels.
bool DDLock(DDSURFACEDATA* sd, DDSURFACEDESC2* desc, void** pixels, int bpp) {
  if (lpDTCon) {
    ErrorLog(Sjis("D3DではDDLockは未対応").c_str());
    return true;
  }
  if (!sd || !sd->lpDDraw || !sd->lpDDraw->lpSurface) return false;
  SoftSurface* s = sd->lpDDraw->lpSurface;
  if (s->lost) return false;
  if (desc) {
    // lPitch is in bytes: the pitch in pixels times the bytes per pixel.
    desc->lPitch = s->Pitch() * s->BytesPerPixel();
    desc->dwWidth = s->Width();
    desc->dwHeight = s->Height();
  }
  // The surface's own bits are returned for any listed depth, unconverted; an unlisted depth
  // leaves *pixels alone.
  if (pixels && (bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32)) *pixels = s->Bits();
  return true;
}

// DDLock takes no lock, so there is nothing to release.
void DDUnlock(DDSURFACEDATA*) {}

// True only for BackBuffer while nWindowMode is 0.
bool DDIsFullScreenBack(DDSURFACEDATA* sd) { return sd == &BackBuffer && DDConfig.nWindowMode == 0; }
