/*
 * Recolouring blits with two routes. Under Direct3D, when fx::QuadPathApplies, each effect builds
 * a quad over the mirrored, link-resolved and redirected source and draws it with its own texture
 * stage. Otherwise both surfaces are locked through fx::LockedPair and the pixels go to the
 * software fx routines with the current rules and the blend table. DDChangeColor has only the quad
 * route. BlendTable is filled by DDLoadBlendTable.
 */
#include "media/gfx/colour_effects.h"

#include <cstdio>

#include "base/log.h"
#include "media/gfx/blit.h"
#include "media/gfx/fx/fx_colour.h"
#include "media/gfx/fx/fx_lock.h"
#include "media/gfx/fx/fx_quad.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/soft_device.h"
#include "media/gfx/surface.h"
#include "platform/os/files.h"
#include "platform/os/text.h"

BYTE BlendTable[65536];

bool DDLoadBlendTable(BYTE* table, const char* fileName) {
  // Direct3D never reads the table, so it is left untouched.
  if (bUseD3D) return true;
  FILE* file = platform::OpenFile(fileName, "rb");
  if (file == nullptr) return false;
  size_t read = std::fread(table, 1, 65536, file);
  std::fclose(file);
  // Every byte is a valid index, so a short table is usable as it stands.
  if (read < 65536) GameLog("DDLoadBlendTable %s : %zu / 65536", fileName, read);
  return true;
}

namespace {

// Direct3D: mirror mapping, link resolution and back-buffer redirection.
void PrepareD3D(DDSURFACEDATA*& dst, DDSURFACEDATA*& src, int& sx, int& sy, int w, int h, int& sw, int& sh) {
  // These effects never stretch: both spans start equal to the target size, and mirroring may then
  // negate them.
  sw = w;
  sh = h;
  DDMirrorSource(src, sx, sy, sw, sh);
  DDResolveLink(dst);
  DDResolveLink(src);
  DDRedirectBackBuffer(dst);
  DDRedirectBackBuffer(src);
}

// Allocated sizes of 0 or less are passed as 1, so the sizes handed to BuildQuad are never zero.
void SourceQuad(QuadVertex quad[4], DDSURFACEDATA* src, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                DWORD diffuse) {
  BuildQuad(quad, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
            static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sw), static_cast<float>(sh),
            static_cast<float>(src->nAllocWidth > 0 ? src->nAllocWidth : 1),
            static_cast<float>(src->nAllocHeight > 0 ? src->nAllocHeight : 1), diffuse);
}

}  // namespace

bool DDBltTrans(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int key,
                const BYTE* table, int translucency) {
  if (dst == nullptr || src == nullptr) return true;
  if (bUseD3D) {
    // Only the quad uses the mirrored start; the software path below uses the original sx and sy.
    int msx = sx, msy = sy, sw, sh;
    PrepareD3D(dst, src, msx, msy, w, h, sw, sh);
    if (fx::QuadPathApplies(dst, src)) {
      // Translucency 0 gives alpha 255 (opaque) and 128 gives 127; only the low byte counts.
      const DWORD alpha = static_cast<DWORD>(255 - (translucency & 0xFF));
      QuadVertex quad[4];
      SourceQuad(quad, src, x, y, w, h, msx, msy, sw, sh, (alpha << 24) | 0x00FFFFFF);
      const TextureStage stage = fx::ModulateStage();
      // After a drawn quad, the device's alpha stage goes back to selecting the texture alpha.
      if (fx::DrawQuad(dst, src, quad, stage, fx::TextureOf(src))) {
        lpDevice->stage.nAlphaOp = D3DTOP_SELECTARG1;
        lpDevice->stage.nAlphaArg1 = D3DTA_TEXTURE;
      }
      // True whether or not the quad was drawn.
      return true;
    }
  }
  // This path serves DirectDraw and any Direct3D pair the quad path rejects; translucency is not
  // passed on.
  fx::LockedPair locks(dst, src);
  if (!locks.Ok()) return false;
  fx::TransHalf(locks.dst, x, y, w, h, locks.src, sx, sy, key == 1, fx::CurrentRules(), table);
  return true;
}

bool DDBltTrans(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int key,
                const BYTE* table) {
  return DDBltTrans(dst, x, y, w, h, src, sx, sy, key, table, 128);
}

bool DDBltTint(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int key,
               const PALETTEENTRY* palette, const BYTE* table, int palNum, int level) {
  if (level <= 0 || dst == nullptr || src == nullptr) return true;
  // A palette is used only for numbers 0 to 255; any other number takes fx::PaletteEntryOf.
  const PALETTEENTRY& entry =
      palette != nullptr && palNum >= 0 && palNum <= 255 ? palette[palNum] : fx::PaletteEntryOf(palNum);
  if (bUseD3D) {
    int msx = sx, msy = sy, sw, sh;
    PrepareD3D(dst, src, msx, msy, w, h, sw, sh);
    if (fx::QuadPathApplies(dst, src)) {
      // The stage gives texture*a + colour*(1-a), where a is the factor alpha: level 1 (128) mixes
      // about half and half, level 4 (16) gives about 94% colour, and any level above 4 gives all
      // colour.
      static constexpr DWORD kFactorAlpha[] = {0, 128, 80, 48, 16};
      const DWORD factorAlpha = level <= 4 ? kFactorAlpha[level] : 0;
      const DWORD factor = (factorAlpha << 24) | (DWORD{entry.peRed} << 16) | (DWORD{entry.peGreen} << 8) |
                           entry.peBlue;
      QuadVertex quad[4];
      // The diffuse colour is opaque white; the tint colour comes from the factor.
      SourceQuad(quad, src, x, y, w, h, msx, msy, sw, sh, 0xFFFFFFFF);
      TextureStage stage;
      stage.nColorOp = D3DTOP_BLENDFACTORALPHA;
      stage.nColorArg1 = D3DTA_TEXTURE;
      stage.nColorArg2 = D3DTA_TFACTOR;
      stage.nAlphaOp = D3DTOP_SELECTARG1;
      stage.nAlphaArg1 = D3DTA_TEXTURE;
      stage.nAlphaArg2 = D3DTA_DIFFUSE;
      // The draw result is ignored; the call still returns true.
      fx::DrawQuad(dst, src, quad, stage, fx::TextureOf(src), factor);
      return true;
    }
  }
  fx::LockedPair locks(dst, src);
  if (!locks.Ok()) return false;
  fx::TintColour colour;
  colour.number = palNum;
  colour.red = entry.peRed;
  colour.green = entry.peGreen;
  colour.blue = entry.peBlue;
  // The software tint receives both the palette number and its colour.
  fx::Tint(locks.dst, x, y, w, h, locks.src, sx, sy, key == 1, fx::CurrentRules(), table, colour, level);
  return true;
}

int DDChangeColor(DDSURFACEDATA* dst, int /*x*/, int /*y*/, int /*w*/, int /*h*/, DDSURFACEDATA* src, int alpha,
                  BYTE red, BYTE green, BYTE blue) {
  // Under DirectDraw this only logs, returning 1.
  if (!bUseD3D) {
    ErrorLog(Sjis("DDrawでは DDChangeColor(DDSURFACEDATA *lpDstSD,int x,int y,int nWidth,int nHeight,int "
                  "nAlpha,BYTE bRed,BYTE bGreen,BYTE bBlue) は未対応")
                 .c_str());
    return 1;
  }
  if (dst == nullptr || src == nullptr) return 1;
  DDResolveLink(dst);
  DDResolveLink(src);
  DDRedirectBackBuffer(dst);
  DDRedirectBackBuffer(src);
  // The alpha is inverted as in DDBltTrans: 64 gives 191 (0xBF) in the top byte.
  const DWORD diffuse = (static_cast<DWORD>(255 - (alpha & 0xFF)) << 24) | (DWORD{red} << 16) |
                        (DWORD{green} << 8) | blue;
  // The whole destination, whatever rectangle was asked for.
  QuadVertex quad[4];
  // The source is sampled from its origin at the destination's full size, with no mirroring
  // applied.
  SourceQuad(quad, src, 0, 0, dst->nWidth, dst->nHeight, 0, 0, dst->nWidth, dst->nHeight, diffuse);
  const TextureStage stage = fx::ModulateStage();
  fx::DrawQuad(dst, src, quad, stage, fx::TextureOf(src));
  return 1;
}

int DDChangeColor(DDSURFACEDATA* dst, int x, int y, int w, int h, int alpha, BYTE red, BYTE green, BYTE blue) {
  // The destination recolours itself.
  return DDChangeColor(dst, x, y, w, h, dst, alpha, red, green, blue);
}
