/*
 * Creates, loads, reloads and frees the surface records that drawing uses, taking the Direct3D
 * path when lpDTCon is set and the DirectDraw path when only lpDDCon is. On the Direct3D path a
 * record owns a texture sized by DDAdjustTextureSize, plus a system copy for render targets, and
 * is added to RenderTargetList on its first creation only. Linked records take only sizes and use
 * their link's pixels. On the DirectDraw path a record owns one SoftSurface of 8 or 32 bits, into
 * which bitmaps are copied with optional mirroring. DDFreeSurface undoes both paths, and the byte
 * helpers estimate texture memory.
 */
#include "media/gfx/surface.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/shell_state.h"
#include "base/attempt_notices.h"
#include "base/log.h"
#include "base/path_helpers.h"
#include "media/gfx/blit.h"
#include "media/gfx/dd_lock.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/palette.h"
#include "media/gfx/soft_device.h"
#include "media/gfx/soft_surface.h"
#include "platform/window/bitmap_file.h"
#include "platform/os/messages.h"
#include "platform/os/text.h"

// Copies text into a fixed path field, cutting at a Shift-JIS character boundary and always
// terminating. With MAX_PATH at 260, at most 259 bytes go in; a two-byte character starting at
// byte 258 would end at 260, so it is left out. memmove lets field and text overlap.
void CopyFixedText(char (&field)[MAX_PATH], const char* text) {
  if (!text) text = "";
  size_t n = 0;
  // Cut at a character boundary, leaving room for the terminator.
  while (text[n]) {
    unsigned char c = static_cast<unsigned char>(text[n]);
    // A lead byte followed by the terminator counts as one byte, so the scan never steps past the
    // end.
    size_t len = (platform::IsSjisLead(c) && text[n + 1]) ? 2 : 1;
    if (n + len > MAX_PATH - 1) break;
    n += len;
  }
  std::memmove(field, text, n);
  field[n] = '\0';
}

namespace {

// Texture contents from a bitmap: the colour key (an opaque colour) turns
// into a fully transparent texel, as the texture loader does.
void FillTextureFromBitmap(SoftSurface* tex, const platform::BitmapImage& img, std::uint32_t key) {
  // Texels outside the bitmap, such as the padding of a larger texture, stay 0, which is fully
  // transparent.
  tex->Fill(0);
  int w = std::min(tex->Width(), img.width), h = std::min(tex->Height(), img.height);
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* src = &img.colours[static_cast<size_t>(y) * img.width];
    std::uint32_t* dst = tex->Row32(y);
    // Only pixels equal to the key in all four bytes become transparent.
    for (int x = 0; x < w; ++x) dst[x] = src[x] == key ? 0u : src[x];
  }
}

// Logs the failure, shows the context's message if it has one, and asks the main window to close.
void CreateTextureFailed(const char* format, HRESULT hr, const char* name) {
  if (name) GameLog(format, static_cast<unsigned>(hr), name);
  else GameLog(format, static_cast<unsigned>(hr));
  if (lpDTCon && !lpDTCon->strMessage.empty()) ErrorBoxF("%s", lpDTCon->strMessage.c_str());
  PostMessageA(g_hwnd.load(), WM_CLOSE, 0, 0);
}

// A fresh dynamic texture in system memory, in place of the record's own.
bool NewSystemTexture(DTSURFACEDATA* dt, int width, int height) {
  // The old texture is deleted first. On failure lpTexture is left null and the caller reports the
  // failure.
  dt->bRenderTarget = 0;
  delete dt->lpTexture;
  dt->lpTexture = SoftSurface::Create(width, height, 32);
  if (!dt->lpTexture) return false;
  dt->lpTexture->systemMemory = true;
  return true;
}

// Column a mirrored cell puts pixel i at.
inline int MirrorIndex(int i, int cell) { return cell * (i / cell + 1) - (i % cell) - 1; }

// Copies a decoded bitmap into a DirectDraw surface by the colour depth.
bool CopyBitmapImage(DDSURFACEDATA* sd, const platform::BitmapImage& img, int bpp, int mirrorWidth,
                     int mirrorHeight) {
  cDDLock lock;
  lock.Lock(sd);
  // Only a failed lock counts as failure. An 8-bit size mismatch is logged, the copy is skipped,
  // and true is still returned.
  if (!lock.m_lpPixels) return false;
  SoftSurface* s = sd->lpDDraw->lpSurface;
  if (bpp == 8) {
    if (img.width != s->Width() || img.height != s->Height()) {
      ErrorLogF("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", sd->szFileName, s->Width(), s->Height(), img.width,
                img.height);
      return true;
    }
  }
  int w = std::min(img.width, s->Width()), h = std::min(img.height, s->Height());
  for (int y = 0; y < h; ++y) {
    // Mirroring reverses each cell-sized block: with cell 4, rows 0..3 go to 3..0 and row 5 goes
    // to 6. A partial last cell maps past the surface (height 10 sends row 8 to 11), and those
    // pixels are skipped.
    int dy = mirrorHeight > 0 ? MirrorIndex(y, mirrorHeight) : y;
    if (dy >= s->Height()) continue;
    for (int x = 0; x < w; ++x) {
      int dx = mirrorWidth > 0 ? MirrorIndex(x, mirrorWidth) : x;
      if (dx >= s->Width()) continue;
      if (bpp == 8) {
        // The bitmap's bytes taken as palette indices.
        s->Row8(dy)[dx] = img.Indexed() && img.bitsPerPixel == 8 ? img.indices[static_cast<size_t>(y) * img.width + x]
                                                                  : img.RawRowByte(y, x);
      } else {
        // Only the RGB bytes are kept, and alpha is written as 0.
        s->Row32(dy)[dx] = img.colours[static_cast<size_t>(y) * img.width + x] & 0x00FFFFFFu;
      }
    }
  }
  return true;
}

bool FinishCopyBitmap(DDSURFACEDATA* sd, const char* fileName, int bpp, int palIndexMap, int mirrorWidth,
                      int mirrorHeight) {
  // Sizes come from the surface rather than the bitmap. Any old palette index map is dropped, and
  // a new one is built only when requested and the surface is not 8-bit.
  sd->nWidth = sd->lpDDraw->lpSurface->Width();
  sd->nHeight = sd->lpDDraw->lpSurface->Height();
  sd->nMirrorWidth = mirrorWidth;
  sd->nMirrorHeight = mirrorHeight;
  CopyFixedText(sd->szFileName, fileName);
  delete[] sd->lpDDraw->lpPalIndexMap;
  sd->lpDDraw->lpPalIndexMap = nullptr;
  if (palIndexMap && bpp != 8) return DDBuildPalIndexMap(sd->lpDDraw->lpPalIndexMap, sd) != 0;
  return true;
}

}  // namespace

SoftSurface* DDSurfacePixels(DDSURFACEDATA* sd) {
  if (!sd) return nullptr;
  // A Direct3D record's pixels take precedence over a DirectDraw record's.
  if (sd->lpDT) return sd->lpDT->lpSurface;
  if (sd->lpDDraw) return sd->lpDDraw->lpSurface;
  return nullptr;
}

void ClearSurfaceData(DDSURFACEDATA* sd) {
  // Resets the fields without freeing what they point to.
  if (sd) *sd = DDSURFACEDATA{};
}

// With both rules on, 300x200 becomes 512x256 for powers of two and then 512x512 for squares.
// Under the power-of-two rule, a side of 0 or less becomes 1.
void DDAdjustTextureSize(int& width, int& height) {
  if (!lpDTCon) return;
  if (lpDTCon->bPow2Only) {
    int w = 1, h = 1;
    while (w < width) w <<= 1;
    while (h < height) h <<= 1;
    width = w;
    height = h;
  }
  if (lpDTCon->bSquareOnly) width = height = std::max(width, height);
}

// Returns 1 when either side exceeds the device maximum, after one notice for each side that does.
// Returns 0 without a Direct3D context.
int DDCheckTextureSize(int width, int height) {
  if (!lpDTCon) return 0;
  int over = 0;
  if (width > lpDTCon->nMaxTextureWidth) {
    AttemptNotice(Sjis("このビデオカードでは横幅%dを超える画像はサポートされていません！").c_str(), lpDTCon->nMaxTextureWidth);
    over = 1;
  }
  if (height > lpDTCon->nMaxTextureHeight) {
    AttemptNotice(Sjis("このビデオカードでは縦幅%dを超える画像はサポートされていません！").c_str(), lpDTCon->nMaxTextureHeight);
    over = 1;
  }
  return over;
}

// recreate keeps the record's names, id, memory type and any texture it already has. Linked
// records only store sizes and get no texture of their own.
bool DDCreateSurface(DDSURFACEDATA* sd, int width, int height, int colorKey, int memoryKind, int memoryType,
                     int link, int recreate) {
  if (!sd) return false;
  DDAllocSurfaceData(sd);
  if (lpDTCon) {
    DTSURFACEDATA* dt = sd->lpDT;
    if (!dt) return false;
    if (!recreate) {
      CopyFixedText(sd->szName, "OffScreen");
      CopyFixedText(sd->szFileName, "E");
      dt->nMemoryType = memoryType;
      dt->lpTexture = nullptr;
      dt->lpSurface = nullptr;
      dt->bColorKey = colorKey == 1;
      if (!link) {
        dt->nId = lpDTCon->nSurfaceId++;
        if (!dt->lpVertexBuffer) dt->lpVertexBuffer = new (std::nothrow) QuadVertex[4]();
        if (!dt->lpVertexBuffer) {
          GameLog("CreateVertexBuffer Err");
          return false;
        }
      }
    }
    if (link) {
      sd->nWidth = sd->nAllocWidth = width;
      sd->nHeight = sd->nAllocHeight = height;
      sd->nMemoryKind = memoryKind;
      return true;
    }
    int aw = width, ah = height;
    DDAdjustTextureSize(aw, ah);
    if (DDCheckTextureSize(aw, ah)) {
      AttemptNotice("%s", Sjis("上記の理由でテクスチャの描画が失敗する可能性があります。(空)").c_str());
    }
    // VIDEO_NORT is made as VIDEO_RT. A render target keeps an existing texture, while other kinds
    // get a fresh system texture unless an existing one is being recreated.
    int type = dt->nMemoryType == DTMEMORYTYPE_VIDEO_NORT ? DTMEMORYTYPE_VIDEO_RT : dt->nMemoryType;
    if (type == DTMEMORYTYPE_VIDEO_RT) {
      dt->bRenderTarget = 1;
      if (!dt->lpTexture) dt->lpTexture = SoftSurface::Create(aw, ah, 32);
      if (!dt->lpTexture) return false;
    } else if ((!recreate || !dt->lpTexture) && !NewSystemTexture(dt, aw, ah)) {
      CreateTextureFailed("D3DXCreateTexture Err hr = %x", D3DERR_OUTOFVIDEOMEMORY, nullptr);
      return false;
    }
    dt->lpSurface = dt->lpTexture;
    // desc and the allocated sizes come from the texture actually made, which can be larger than
    // the requested width and height.
    dt->desc = {lpDTCon->nTextureFormat, dt->bRenderTarget, dt->lpTexture->Width(), dt->lpTexture->Height()};
    // A render target's system copy is made once and kept across recreates.
    if (type == DTMEMORYTYPE_VIDEO_RT && !dt->lpSystemSurface) {
      dt->lpSystemSurface = SoftSurface::Create(aw, ah, 32);
      if (!dt->lpSystemSurface) {
        CreateTextureFailed("CreateOffscreenPlainSurface Err hr = %x", D3DERR_OUTOFVIDEOMEMORY, nullptr);
        return false;
      }
    }
    sd->nWidth = width;
    sd->nHeight = height;
    sd->nAllocWidth = dt->desc.nWidth;
    sd->nAllocHeight = dt->desc.nHeight;
    // A new render target starts cleared to the opaque key. The device target then goes back to
    // the restore target, or to the back buffer when there is none.
    if (dt->bRenderTarget && lpDevice) {
      lpDevice->SetRenderTarget(dt->lpSurface);
      lpDevice->Clear(nullptr, lpDTCon->dwOpaqueKey);
      DDSURFACEDATA* restore = lpDTCon->lpRestoreTarget;
      lpDevice->SetRenderTarget(restore && restore->lpDT ? restore->lpDT->lpSurface : lpDevice->BackBuffer());
    }
    // Only the first creation registers the record, so recreating never adds it twice.
    if (!recreate) RenderTargetList.push_back(sd);
    return true;
  }
  if (lpDDCon) {
    DDRAWSURFACEDATA* dd = sd->lpDDraw;
    if (!dd) return false;
    // DirectDraw surfaces use the desktop depth in a window and the configured depth otherwise,
    // and any depth other than 8 or 32 becomes 32. The new surface starts filled with 0.
    int depth = DDConfig.nWindowMode ? DesktopBpp : DDConfig.nBpp;
    if (depth != 8 && depth != 32) depth = 32;
    delete dd->lpSurface;
    dd->lpSurface = SoftSurface::Create(width, height, depth);
    if (!dd->lpSurface) {
      GameLog(memoryKind == 1 ? "CreateSurface System Err" : "CreateSurface Video -> System Err");
      return false;
    }
    dd->lpSurface->systemMemory = memoryKind == 1;
    if (colorKey == 1) {
      dd->lpSurface->hasColorKey = true;
      dd->lpSurface->colorKey = DDConfig.dwColorKey;
    }
    sd->nWidth = sd->nAllocWidth = width;
    sd->nHeight = sd->nAllocHeight = height;
    sd->nMemoryKind = memoryKind;
    DDFillRect(sd, 0, 0, width, height, 0);
    return true;
  }
  return false;
}

int DDCreateSurfaceFromFile(DDSURFACEDATA* sd, const char* fileName, int colorKey, int bpp, int memoryKind,
                            int memoryType, int link, int palIndexMap, int mirrorWidth, int mirrorHeight,
                            int reload) {
  if (!sd) return CREATESURFACE_ERR;
  if (!fileName) fileName = "";
  // Picture names come from the game's data: none is read outside its folder.
  if (!AcceptGameDataName(fileName)) return LOADIMAGE_ERR;
  if (lpDDCon) {
    platform::BitmapImage img;
    if (!platform::LoadBitmapFile(fileName, img)) {
      ErrorLog(fileName);
      return LOADIMAGE_ERR;
    }
    // The surface takes the bitmap's size, so the 8-bit size check in the copy passes.
    if (!DDCreateSurface(sd, img.width, img.height, colorKey, memoryKind, memoryType, link, 0)) {
      return CREATESURFACE_ERR;
    }
    CopyFixedText(sd->szFileName, fileName);
    if (!CopyBitmapImage(sd, img, bpp, mirrorWidth, mirrorHeight) ||
        !FinishCopyBitmap(sd, fileName, bpp, palIndexMap, mirrorWidth, mirrorHeight)) {
      return LOADIMAGE_ERR;
    }
    sd->nMemoryKind = memoryKind;
    return 0;
  }
  if (!lpDTCon) return CREATESURFACE_ERR;

  DDAllocSurfaceData(sd);
  DTSURFACEDATA* dt = sd->lpDT;
  if (!dt) return CREATESURFACE_ERR;
  // A reload keeps names, id, memory type and texture, while a first load starts with no texture.
  if (!reload) {
    CopyFixedText(sd->szName, "OffScreenFromFile");
    CopyFixedText(sd->szFileName, fileName);
    dt->nMemoryType = memoryType;
    dt->lpTexture = nullptr;
    dt->bColorKey = colorKey == 1;
    if (!link) {
      dt->nId = lpDTCon->nSurfaceId++;
      if (!dt->lpVertexBuffer) dt->lpVertexBuffer = new (std::nothrow) QuadVertex[4]();
      if (!dt->lpVertexBuffer) {
        GameLog("CreateVertexBuffer Err %x", static_cast<unsigned>(D3DERR_OUTOFVIDEOMEMORY));
        return CREATESURFACE_ERR;
      }
    }
  }
  platform::BitmapImage img;
  if (!platform::LoadBitmapFile(fileName, img)) {
    if (fileName[0]) AttemptNotice("LoadImage Err %s", fileName);
    return LOADIMAGE_ERR;
  }
  // A linked record only takes the bitmap's size, because its pixels come from its link.
  if (!link) {
    int aw = img.width, ah = img.height;
    DDAdjustTextureSize(aw, ah);
    if (DDCheckTextureSize(aw, ah)) {
      AttemptNotice(Sjis("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)").c_str(), fileName);
    }
    // The transmit colour with alpha 255, compared against whole bitmap pixels.
    std::uint32_t key = 0xFF000000u | (static_cast<std::uint32_t>(lpDTCon->rgbTransmit.rgbtRed) << 16) |
                        (lpDTCon->rgbTransmit.rgbtGreen << 8) | lpDTCon->rgbTransmit.rgbtBlue;
    int type = dt->nMemoryType;
    if (type == DTMEMORYTYPE_VIDEO_NORT) {
      ErrorLog(Sjis("DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。").c_str());
      type = DTMEMORYTYPE_VIDEO_RT;
    }
    // Loaded from a file, a VIDEO_RT texture is made anew each time and is not a render target.
    // Other kinds make a system texture only on the first load or when none exists, so a reload
    // that keeps its texture leaves its pixels as they were.
    if (type == DTMEMORYTYPE_VIDEO_RT) {
      dt->bRenderTarget = 0;
      delete dt->lpTexture;
      dt->lpTexture = SoftSurface::Create(aw, ah, 32);
      if (!dt->lpTexture) {
        AttemptNotice(Sjis("テクスチャの作成に失敗。(%s)").c_str(), fileName);
        return D3DERR_OUTOFVIDEOMEMORY;
      }
      FillTextureFromBitmap(dt->lpTexture, img, key);
      dt->nMemoryType = DTMEMORYTYPE_VIDEO_RT;
    } else if (!reload || !dt->lpTexture) {
      if (!NewSystemTexture(dt, aw, ah)) {
        CreateTextureFailed("D3DXCreateTextureFromFileEx Err %x %s", D3DERR_OUTOFVIDEOMEMORY, fileName);
        return D3DERR_OUTOFVIDEOMEMORY;
      }
      FillTextureFromBitmap(dt->lpTexture, img, key);
    }
    dt->lpSurface = dt->lpTexture;
    dt->desc = {lpDTCon->nTextureFormat, 0, dt->lpTexture->Width(), dt->lpTexture->Height()};
    sd->nWidth = img.width;
    sd->nHeight = img.height;
    sd->nAllocWidth = dt->desc.nWidth;
    sd->nAllocHeight = dt->desc.nHeight;
    // The same file is loaded again into an unmirrored temporary record, drawn flipped into this
    // one, then freed; DDFreeSurface also removes the temporary's RenderTargetList entry. Failure
    // returns 1.
    if (mirrorWidth || mirrorHeight) {
      DDSURFACEDATA temp;
      int r = DDCreateSurfaceFromFile(&temp, fileName, colorKey, bpp, memoryKind, memoryType, 0, 0, 0, 0, 0);
      bool mirrored = r == 0 && CreateMirror(sd, &temp, mirrorWidth, mirrorHeight);
      DDFreeSurface(&temp);
      if (!mirrored) {
        GameLog("CreateMirror Err");
        return 1;
      }
    }
    if (!reload) RenderTargetList.push_back(sd);
  } else {
    sd->nWidth = sd->nAllocWidth = img.width;
    sd->nHeight = sd->nAllocHeight = img.height;
  }
  sd->nMirrorWidth = mirrorWidth;
  sd->nMirrorHeight = mirrorHeight;
  sd->nMemoryKind = memoryKind;
  delete[] dt->lpPalIndexMap;
  dt->lpPalIndexMap = nullptr;
  // Here the map build's result does not change the return value.
  if (palIndexMap && bpp != 8) DDBuildPalIndexMap(dt->lpPalIndexMap, sd);
  return 0;
}

// Only the three named codes count as failures; 0, 1 and device error codes all give true.
bool DDCheckSurfaceError(int code) {
  switch (code) {
    case CREATESURFACE_ERR: ErrorLog("CREATESURFACE_ERR"); return false;
    case LOADIMAGE_ERR: ErrorLog("LOADIMAGE_ERR"); return false;
    case SETCOLORKEY_ERR: ErrorLog("SETCOLORKEY_ERR"); return false;
    default: return true;
  }
}

// Follows the link only under Direct3D; DirectDraw records are used as they are.
void DDResolveLink(DDSURFACEDATA*& sd) {
  if (lpDTCon && sd && sd->lpLink) sd = sd->lpLink;
}

void DDFreeSurface(DDSURFACEDATA* sd) {
  if (!sd) return;
  if (DTSURFACEDATA* dt = sd->lpDT) {
    // A linked record owns no texture, vertex buffer or system copy. For an owner, every list
    // entry that is this record or shares its id is removed, and the device's texture is unbound
    // before the texture is deleted.
    if (!sd->lpLink) {
      const int id = dt->nId;
      RenderTargetList.erase(std::remove_if(RenderTargetList.begin(), RenderTargetList.end(),
                                            [&](DDSURFACEDATA* e) { return e == sd || (e->lpDT && e->lpDT->nId == id); }),
                             RenderTargetList.end());
      // The device must not keep sampling a texture that is gone.
      if (lpDevice && lpDevice->Texture() == dt->lpTexture) lpDevice->SetTexture(nullptr);
      delete dt->lpTexture;
      delete[] dt->lpVertexBuffer;
      delete dt->lpSystemSurface;
    }
    // A linked record shares its link's pixels but builds a colour map of its own.
    delete[] dt->lpPalIndexMap;
    delete dt;
    // The pointers are cleared, so a second call finds nothing left to delete.
    sd->lpDT = nullptr;
  }
  if (DDRAWSURFACEDATA* dd = sd->lpDDraw) {
    delete dd->lpSurface;
    delete[] dd->lpPalIndexMap;
    delete dd;
    sd->lpDDraw = nullptr;
  }
}

void DDReleaseSurface(DDSURFACEDATA* sd) { DDFreeSurface(sd); }

bool DDReloadSurface(DDSURFACEDATA* sd, int bpp) {
  // Direct3D textures are not reloaded here. DirectDraw surfaces reread their stored file and
  // rebuild the palette index map only if one existed.
  if (lpDTCon) return true;
  if (!sd || !sd->lpDDraw) return false;
  return CopyBitmap(sd, sd->szFileName, bpp, sd->lpDDraw->lpPalIndexMap != nullptr, sd->nMirrorWidth,
                    sd->nMirrorHeight);
}

bool CopyBitmap(DDSURFACEDATA* sd, const char* fileName, int bpp, int palIndexMap, int mirrorWidth,
                int mirrorHeight) {
  // A missing record, missing DirectDraw data or empty name returns true with nothing done. A
  // failed load or lock returns false.
  if (!sd || !sd->lpDDraw || !fileName || !fileName[0]) return true;
  platform::BitmapImage img;
  if (!platform::LoadBitmapFile(fileName, img)) return false;
  if (!CopyBitmapImage(sd, img, bpp, mirrorWidth, mirrorHeight)) return false;
  return FinishCopyBitmap(sd, fileName, bpp, palIndexMap, mirrorWidth, mirrorHeight);
}

bool CreateMirror(DDSURFACEDATA* target, DDSURFACEDATA* source, int mirrorWidth, int mirrorHeight) {
  // Only a horizontal mirror is drawn. With mirrorWidth 0 or any mirrorHeight, the call returns
  // true and changes nothing.
  if (!mirrorWidth || mirrorHeight) return true;
  if (!target || !source || !target->lpDT) return false;
  // A render target is first cleared to the transparent colour, so parts that no cell covers stay
  // transparent.
  if (target->lpDT->bRenderTarget && lpDevice) {
    lpDevice->SetRenderTarget(target->lpDT->lpSurface);
    lpDevice->Clear(nullptr, lpDTCon->dwTransparent);
    DDSURFACEDATA* restore = lpDTCon->lpRestoreTarget;
    lpDevice->SetRenderTarget(restore && restore->lpDT ? restore->lpDT->lpSurface : lpDevice->BackBuffer());
  }
  // Each cell is blitted from its right edge with a negative width, which flips it: with
  // mirrorWidth 32, the cell at x 0 is read from source column 32 leftwards.
  for (int x = 0; x < source->nWidth; x += mirrorWidth) {
    DDBltStretch(target, x, 0, mirrorWidth, source->nHeight, source, x + mirrorWidth, 0, -mirrorWidth,
                 source->nHeight, 0);
  }
  return true;
}

// Four bytes per texel at the adjusted texture size: 300x200 with powers of two gives 512*256*4 =
// 524288 bytes. A side of 0 or less gives 0.
std::size_t DDSurfaceBytesFor(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  DDAdjustTextureSize(width, height);
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// Uses the allocated size. Adjusting a size that was already adjusted leaves it unchanged.
std::size_t DDSurfaceBytes(const DDSURFACEDATA* sd) {
  return sd != nullptr ? DDSurfaceBytesFor(sd->nAllocWidth, sd->nAllocHeight) : 0;
}
