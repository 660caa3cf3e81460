/*
 * Simulates and repairs the loss of graphics resources for both backends. DDSimulateLoss poisons
 * what a loss would take. DDRestoreSurface drops the video render-target textures, resets the
 * Direct3D device and rebuilds each surface in RenderTargetList, from its file or blank. DDRestore
 * clears DirectDraw lost flags and reloads surfaces that have files. Font hooks stored by
 * DDSetFontRestoreHooks run around these steps, so they take part only once installed.
 */
#include "media/gfx/restore.h"

#include <cstring>

#include "base/log.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/palette.h"
#include "media/gfx/soft_device.h"
#include "media/gfx/soft_surface.h"
#include "media/gfx/surface.h"
#include "platform/os/text.h"

namespace {

FontRestoreHook fontsOnLostDevice = nullptr;
FontRestoreHook fontsRestore = nullptr;

// A name that is empty or exactly "E" counts as no file: such surfaces are recreated blank and
// marked bLost instead of being reloaded.
bool IsEmptyFileName(const char* name) { return !name[0] || std::strcmp(name, "E") == 0; }

void LoseDirectDrawSurface(DDSURFACEDATA* sd) {
  if (!sd || !sd->lpDDraw || !sd->lpDDraw->lpSurface) return;
  SoftSurface* s = sd->lpDDraw->lpSurface;
  s->lost = true;
  // System memory keeps its pixels; video memory does not.
  if (!s->systemMemory) s->Poison();
}

}  // namespace

void DDSetFontRestoreHooks(FontRestoreHook onLostDevice, FontRestoreHook restore) {
  fontsOnLostDevice = onLostDevice;
  fontsRestore = restore;
}

// Under Direct3D, system-memory textures keep their pixels; only other memory types are poisoned.
void DDSimulateLoss() {
  if (lpDTCon && lpDevice) {
    lpDevice->SimulateLoss();
    lpDevice->BackBuffer()->Poison();
    for (DDSURFACEDATA* sd : RenderTargetList) {
      DTSURFACEDATA* dt = sd->lpDT;
      if (dt && dt->nMemoryType != DTMEMORYTYPE_SYSTEM && dt->lpTexture) dt->lpTexture->Poison();
    }
    return;
  }
  if (lpDDCon) {
    LoseDirectDrawSurface(&Primary);
    LoseDirectDrawSurface(&BackBuffer);
    if (DDConfig.lpSurfaceTable) {
      for (int i = 0; i < DDConfig.nSurfaceCount; ++i) LoseDirectDrawSurface(&DDConfig.lpSurfaceTable[i]);
    }
  }
}

// Returns 1 when nothing needed doing or the rebuild ran, and 0 when the device cannot be reset or
// its reset fails; a surface that fails to rebuild is only logged.
int DDRestoreSurface() {
  ErrorLog("Restore In");
  if (!lpDTCon || !lpDevice) {
    ErrorLog(Sjis("DDではDDRestoreSurfaceは未対応").c_str());
    return 1;
  }
  // Only a device that waits for its reset gives anything up: a live one
  // (every activation in full screen asks) keeps its surfaces and draws on.
  const HRESULT state = lpDevice->TestCooperativeLevel();
  if (state == D3D_OK) {
    ErrorLog("Restore Out");
    return 1;
  }
  if (state != D3DERR_DEVICENOTRESET) {
    ErrorLog(Sjis("復旧失敗…リセット可能な状態ではありません…").c_str());
    return 0;
  }
  for (DDSURFACEDATA* sd : RenderTargetList) {
    DTSURFACEDATA* dt = sd->lpDT;
    if (!dt || dt->nMemoryType == DTMEMORYTYPE_SYSTEM) continue;
    // The texture is unbound before it is freed so the device keeps no pointer to it.
    if (lpDevice->Texture() == dt->lpTexture) lpDevice->SetTexture(nullptr);
    delete dt->lpTexture;
    dt->lpTexture = nullptr;
    dt->lpSurface = nullptr;
  }
  if (fontsOnLostDevice) fontsOnLostDevice();
  // The back-buffer link is dropped across the reset and taken again from the device afterwards.
  if (BackBuffer.lpDT) BackBuffer.lpDT->lpSurface = nullptr;
  if (lpDevice->Reset() != D3D_OK) return 0;
  DDSetRenderStates();
  if (BackBuffer.lpDT) BackBuffer.lpDT->lpSurface = lpDevice->BackBuffer();
  lpDevice->SetRenderTarget(lpDTCon->lpRestoreTarget && lpDTCon->lpRestoreTarget->lpDT
                                ? lpDTCon->lpRestoreTarget->lpDT->lpSurface
                                : lpDevice->BackBuffer());
  // The walk may not change the list while it runs over it.
  std::vector<DDSURFACEDATA*> surfaces = RenderTargetList;
  for (DDSURFACEDATA* sd : surfaces) {
    DTSURFACEDATA* dt = sd->lpDT;
    if (!dt) continue;
    if (IsEmptyFileName(sd->szFileName)) {
      if (!DDCreateSurface(sd, sd->nWidth, sd->nHeight, dt->bColorKey, sd->nMemoryKind, dt->nMemoryType,
                           sd->lpLink != nullptr, 1)) {
        ErrorLog("Err");
      }
      sd->bLost = 1;
    } else {
      int keep = dt->bColorKey;
      if (DDCreateSurfaceFromFile(sd, sd->szFileName, keep, DDConfig.nBpp, sd->nMemoryKind, dt->nMemoryType,
                                  sd->lpLink != nullptr, 0, sd->nMirrorWidth, sd->nMirrorHeight, 1) != 0) {
        ErrorLog("Err");
      }
      // Restores the colour-key flag the surface had before the reload, whatever the load wrote.
      dt->bColorKey = keep;
    }
  }
  if (fontsRestore) fontsRestore();
  ErrorLog("Restore Out");
  return 1;
}

// Nothing happens unless the primary is lost. Surfaces whose nMemoryKind is not 0 only get their
// lost flag cleared and are not reloaded.
bool DDRestore() {
  if (lpDTCon) {
    ErrorLog(Sjis("D3DではDDRestoreは未対応").c_str());
    return true;
  }
  if (!Primary.lpDDraw || !Primary.lpDDraw->lpSurface || !Primary.lpDDraw->lpSurface->lost) return true;
  Primary.lpDDraw->lpSurface->lost = false;
  if (BackBuffer.lpDDraw && BackBuffer.lpDDraw->lpSurface && BackBuffer.lpDDraw->lpSurface->lost) {
    BackBuffer.lpDDraw->lpSurface->lost = false;
  }
  if (DDConfig.lpSurfaceTable) {
    for (int i = 0; i < DDConfig.nSurfaceCount; ++i) {
      DDSURFACEDATA* sd = &DDConfig.lpSurfaceTable[i];
      if (!sd->lpDDraw || !sd->lpDDraw->lpSurface || !sd->lpDDraw->lpSurface->lost) continue;
      sd->lpDDraw->lpSurface->lost = false;
      if (sd->nMemoryKind != 0) continue;
      if (IsEmptyFileName(sd->szFileName)) sd->bLost = 1;
      else DDReloadSurface(sd, DDConfig.nBpp);
    }
  }
  if (DDConfig.nBpp == 8 && lpDDPalette) lpDDPalette->SetEntries(0, 256, PaletteBase);
  if (fontsRestore) fontsRestore();
  return true;
}
