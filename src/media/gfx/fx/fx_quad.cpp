/*
 * Draws effect quads through the Direct3D device: copies the vertices into the owner's vertex
 * buffer, draws them onto dst, then sets the restore target again.
 */
#include "media/gfx/fx/fx_quad.h"

#include <cstring>

#include "media/gfx/blit.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/palette.h"

namespace fx {

bool QuadPathApplies(DDSURFACEDATA* dst, DDSURFACEDATA* src) {
  return dst != nullptr && src != nullptr && dst->lpDT != nullptr && src->lpDT != nullptr &&
         dst->lpDT->bRenderTarget != 0 && src->lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM;
}

SoftSurface* TextureOf(DDSURFACEDATA* sd) {
  if (sd == nullptr || sd->lpDT == nullptr) return nullptr;
  return sd->lpDT->lpTexture != nullptr ? sd->lpDT->lpTexture : sd->lpDT->lpSurface;
}

bool DrawQuad(DDSURFACEDATA* dst, DDSURFACEDATA* owner, const QuadVertex quad[4], const TextureStage& stage,
              SoftSurface* texture, DWORD textureFactor) {
  if (lpDevice == nullptr || lpDTCon == nullptr || owner == nullptr || owner->lpDT == nullptr ||
      owner->lpDT->lpVertexBuffer == nullptr) {
    return false;
  }
  // The copy comes before the scene opens, so a failed scene or target still leaves these vertices
  // in the buffer.
  std::memcpy(owner->lpDT->lpVertexBuffer, quad, sizeof(QuadVertex) * 4);
  if (!DDBeginScene()) return false;
  if (!DDSetRenderTarget(0, dst)) return false;
  lpDevice->stage = stage;
  lpDevice->textureFactor = textureFactor;
  lpDevice->SetTexture(texture);
  // Four vertices make a strip of two triangles, (0,1,2) and (1,2,3), so the corners must come in
  // strip order.
  lpDevice->DrawTriangleStrip(owner->lpDT->lpVertexBuffer, 2);
  DDSetRenderTarget(0, lpDTCon->lpRestoreTarget);
  return true;
}

TextureStage ModulateStage() {
  TextureStage stage;
  stage.nColorOp = D3DTOP_MODULATE;
  stage.nColorArg1 = D3DTA_TEXTURE;
  stage.nColorArg2 = D3DTA_DIFFUSE;
  stage.nAlphaOp = D3DTOP_MODULATE;
  stage.nAlphaArg1 = D3DTA_TEXTURE;
  stage.nAlphaArg2 = D3DTA_DIFFUSE;
  return stage;
}

const PALETTEENTRY& PaletteEntryOf(int number) {
  // A number outside 0..255, such as -1 or 256, reads entry 0 instead.
  return Palette[(number >= 0 && number <= 255) ? number : 0];
}

}  // namespace fx
