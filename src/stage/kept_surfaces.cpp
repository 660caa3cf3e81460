/*
 * Keeps, per numbered surface, a snapshot of the inputs it was last loaded with, so a repeated
 * load request can skip surfaces whose inputs and pixel serial still match.
 * LoadNumberedKeepingUnchanged builds the current inputs with InputsNow and compares them with the
 * stored snapshot via SameInputs; on a mismatch it drops the snapshot, reloads that one surface
 * through DDLoadSurfaces and stores a fresh snapshot with NoteNumberedLoaded. The map returned by
 * Loaded() is the shared state, so code that loads surfaces directly must call NoteNumberedLoaded
 * afterwards for later requests to skip them.
 */
#include "stage/kept_surfaces.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>

#include "media/gfx/gfx_device.h"
#include "media/gfx/palette.h"
#include "media/gfx/soft_surface.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"

namespace {

// What a numbered surface was loaded from and with.
struct LoadInputs {
  DDSURFACEINFO record;
  int bpp = 0, useD3D = 0;
  DWORD colourKey = 0, deviceTransparent = 0, deviceOpaqueKey = 0;
  RGBTRIPLE transmit{}, deviceTransmit{};
  PALETTEENTRY palette[256]{};
  // Serial of the surface's pixels at snapshot time; if the surface is released or made again, its
  // serial no longer matches and the comparison fails.
  std::uint64_t serial = 0;
};

bool SameBytes(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

bool SameInputs(const LoadInputs& a, const LoadInputs& b) {
  const DDSURFACEINFO &r = a.record, &s = b.record;
  // The file name is compared with strcmp, so bytes after its terminator never cause a reload; the
  // other record fields are compared one by one.
  return std::strcmp(r.szFileName, s.szFileName) == 0 && r.bColorKey == s.bColorKey &&
         r.nMemoryKind == s.nMemoryKind && r.nMemoryType == s.nMemoryType && r.bLink == s.bLink &&
         r.bPalIndexMap == s.bPalIndexMap && r.bOptional == s.bOptional && r.nMirrorWidth == s.nMirrorWidth &&
         r.nMirrorHeight == s.nMirrorHeight && r.nWidth == s.nWidth && r.nHeight == s.nHeight && a.bpp == b.bpp &&
         a.useD3D == b.useD3D && a.colourKey == b.colourKey && a.deviceTransparent == b.deviceTransparent &&
         a.deviceOpaqueKey == b.deviceOpaqueKey && SameBytes(&a.transmit, &b.transmit, sizeof a.transmit) &&
         SameBytes(&a.deviceTransmit, &b.deviceTransmit, sizeof a.deviceTransmit) &&
         SameBytes(a.palette, b.palette, sizeof a.palette) && a.serial == b.serial;
}

std::map<int, LoadInputs>& Loaded() {
  // Function-local static, built on first use and shared by both entry points.
  static std::map<int, LoadInputs> loaded;
  return loaded;
}

bool InTable(int n) {
  // A positive configured count wins; with nSurfaceCount 0 the bound falls back to SURFACE_COUNT.
  const int tableSize = DDConfig.nSurfaceCount > 0 ? DDConfig.nSurfaceCount : SURFACE_COUNT;
  return n >= 0 && n < tableSize;
}

LoadInputs InputsNow(int n) {
  // Reads the configured info table when one is set, otherwise the built-in SurfaceInfoTable, so a
  // record change in either shows up as a mismatch.
  const DDSURFACEINFO* infos = DDConfig.lpSurfaceInfoTable ? DDConfig.lpSurfaceInfoTable : SurfaceInfoTable;
  LoadInputs in;
  in.record = infos[n];
  in.bpp = DDConfig.nBpp;
  in.useD3D = lpDTCon != nullptr;
  in.colourKey = DDConfig.dwColorKey;
  if (lpDDCon) in.transmit = lpDDCon->rgbTransmit;
  if (lpDTCon) {
    in.deviceTransparent = lpDTCon->dwTransparent;
    in.deviceOpaqueKey = lpDTCon->dwOpaqueKey;
    in.deviceTransmit = lpDTCon->rgbTransmit;
  }
  // Only a palette-index map reads the palette while loading.
  if (in.record.bPalIndexMap && in.bpp != 8) std::copy(std::begin(Palette), std::end(Palette), in.palette);
  // 0 when the surface has no pixels or they are lost; see the checks in LiveSurfaceSerial.
  in.serial = LiveSurfaceSerial(&SurfaceTable[n]);
  return in;
}

}  // namespace

std::uint64_t LiveSurfaceSerial(DDSURFACEDATA* sd) {
  SoftSurface* pixels = DDSurfacePixels(sd);
  if (!pixels || pixels->lost || sd->bLost) return 0;
  return pixels->Serial();
}

bool LoadNumberedKeepingUnchanged(const std::vector<int>& numbers) {
  for (int n : numbers) {
    if (!InTable(n)) continue;
    const LoadInputs now = InputsNow(n);
    const auto kept = Loaded().find(n);
    // A serial of 0 is never treated as unchanged, so a surface without live pixels is always
    // reloaded even when its record matches.
    if (now.serial != 0 && kept != Loaded().end() && SameInputs(now, kept->second)) continue;
    // Dropped before loading, so a failed load leaves no snapshot that could wrongly skip this
    // surface next time.
    Loaded().erase(n);
    // Surfaces load one at a time; the first failure returns false, and numbers after it are
    // neither loaded nor noted.
    if (!DDLoadSurfaces(SurfaceTable, &n, 1)) return false;
    NoteNumberedLoaded({n});
  }
  return true;
}

void NoteNumberedLoaded(const std::vector<int>& numbers) {
  for (int n : numbers) {
    if (!InTable(n)) continue;
    LoadInputs now = InputsNow(n);
    // Only surfaces with live pixels get a snapshot; any other number loses its old one.
    if (now.serial != 0) Loaded()[n] = now;
    else Loaded().erase(n);
  }
}
