/*
 * Keeps the program palette and the transparent colour for both backends, Direct3D when lpDTCon is
 * set and DirectDraw when lpDDCon is. DDLoadPaletteFromFile fills entries from an 8-bit bitmap's
 * colour table or, at 16, 24 or 32 bits, from the pixel block DDSetPaletteFromPixels reads.
 * DDSetTransmit takes the transparent colour from a picture's top-left pixel. PalNumToRGB and
 * DDBuildPalIndexMap convert through Palette, so both see whatever was last written there.
 */
#include "media/gfx/palette.h"

#include <cstring>
#include <new>

#include "base/log.h"
#include "media/gfx/dd_lock.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/soft_surface.h"
#include "media/gfx/surface.h"
#include "platform/window/bitmap_file.h"
#include "platform/os/text.h"

PALETTEENTRY Palette[256];
// DDRestore writes this back into the DirectDraw palette in 8-bit modes.
PALETTEENTRY PaletteBase[256];

bool DDLoadPaletteFromFile(PALETTEENTRY* palette, const char* fileName, int) {
  if (!palette || !fileName) return false;
  platform::BitmapImage img;
  if (!platform::LoadBitmapFile(fileName, img)) return false;
  const bool eightBit = img.bitsPerPixel == 8;
  // A table shorter than 256 colours leaves the rest of the entries black.
  auto tableColour = [&](int i) -> std::uint32_t {
    return i < static_cast<int>(img.colourTable.size()) ? img.colourTable[i] : 0u;
  };
  int entriesSet = 0;
  if (lpDTCon && eightBit) {
    for (int i = 0; i < 256; ++i) {
      std::uint32_t c = tableColour(i);
      // Colour-table words are 0x00RRGGBB: 0x00FF8040 gives red 255, green 128, blue 64.
      palette[i] = {static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c), 255};
    }
    entriesSet = 256;
  }
  if (lpDDCon && DDConfig.nBpp == 8 && eightBit) {
    for (int i = 0; i < 256; ++i) {
      std::uint32_t c = tableColour(i);
      // Entries 0 to 9 and 246 to 255 are PC_EXPLICIT and the rest are PC_RESERVED; the entries
      // then go to the DirectDraw palette too.
      BYTE flags = (i < 10 || i >= 246) ? PC_EXPLICIT : PC_RESERVED;
      palette[i] = {static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c), flags};
    }
    if (lpDDPalette) lpDDPalette->SetEntries(0, 256, palette);
    entriesSet = 256;
  } else if (DDConfig.nBpp == 16 || DDConfig.nBpp == 24 || DDConfig.nBpp == 32) {
    DDSURFACEDATA temp;
    if (DDCreateSurfaceFromFile(&temp, fileName, 0, DDConfig.nBpp, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0) == 0) {
      entriesSet += DDSetPaletteFromPixels(palette, &temp);
    }
    DDReleaseSurface(&temp);
  }
  // A load that set no entry at all is a failure, not a success.
  return entriesSet > 0;
}

// Loads the picture as a system-memory surface and keys its top-left pixel; returns 0 when the
// load or the lock fails.
int DDSetTransmit(const char* fileName) {
  DDSURFACEDATA temp;
  if (DDCreateSurfaceFromFile(&temp, fileName, 0, DDConfig.nBpp, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0) != 0) {
    ErrorLogF(Sjis("%s 作成失敗！").c_str(), fileName ? fileName : "");
    DDReleaseSurface(&temp);
    return 0;
  }
  cDDLock lock;
  lock.Lock(&temp);
  if (!lock.m_lpPixels) {
    ErrorLog(Sjis("Lock 失敗！").c_str());
    lock.Unlock();
    DDReleaseSurface(&temp);
    return 0;
  }
  if (lpDTCon) {
    DWORD p = lock.Pixels32()[0];
    lock.Unlock();
    DDSetTransmit(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
  } else if (lock.m_nBpp == 8) {
    // At 8 bits the key is that pixel's palette index, not a colour.
    DDConfig.dwColorKey = lock.Pixels8()[0];
  } else {
    DWORD p = lock.Pixels32()[0];
    DDConfig.dwColorKey = p;
    if (lpDDCon) lpDDCon->rgbTransmit = {static_cast<BYTE>(p), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p >> 16)};
  }
  lock.Unlock();
  DDReleaseSurface(&temp);
  return 1;
}

// Red 255, green 0, blue 255 gives dwOpaqueKey 0xFFFF00FF under Direct3D and dwColorKey 0x00FF00FF
// under DirectDraw; DirectDraw depths other than 32 change nothing.
void DDSetTransmit(BYTE red, BYTE green, BYTE blue) {
  if (lpDTCon) {
    lpDTCon->rgbTransmit = {blue, green, red};
    ErrorLogF("SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = %d,lpDTCon->rgbTransmit.rgbtBlue = %d",
              red, green, blue);
    lpDTCon->dwTransparent = 0;
    lpDTCon->dwOpaqueKey = 0xFF000000u | (static_cast<DWORD>(red) << 16) | (green << 8) | blue;
    lpDTCon->wTransmit_16 = 0;
    lpDTCon->wOpaqueKey_16 = 0;
    DDConfig.dwColorKey = 0;
    return;
  }
  if (lpDDCon && DDConfig.nBpp == 32) {
    DDConfig.dwColorKey = (static_cast<DWORD>(red) << 16) | (green << 8) | blue;
    lpDDCon->rgbTransmit = {blue, green, red};
  }
}

// Palette[5] = {10, 20, 30} gives 0xFF0A141E under Direct3D and 0x000A141E at DirectDraw depths
// above 8.
DWORD PalNumToRGB(DWORD palNum) {
  if (lpDTCon) {
    if (palNum > 255) {
      ErrorLogF("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %u", palNum);
      return 0;
    }
    if (palNum == 0) return lpDTCon->dwTransparent;
    const PALETTEENTRY& e = Palette[palNum];
    return 0xFF000000u | (static_cast<DWORD>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue;
  }
  if (DDConfig.nBpp == 8) return palNum;
  // Numbers above the palette give black, as under Direct3D.
  if (palNum > 255) return 0;
  const PALETTEENTRY& e = Palette[palNum];
  return (static_cast<DWORD>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue;
}

// Replaces map with one byte per pixel holding the pixel's palette number; alpha is ignored and
// the first matching entry wins, so duplicate colours take the lowest number. A failed lock or a
// depth other than 32 returns 0 with map untouched.
int DDBuildPalIndexMap(BYTE*& map, DDSURFACEDATA* sd) {
  if (!sd) return 0;
  cDDLock lock;
  lock.Lock(sd);
  if (!lock.m_lpPixels || lock.m_nBpp != 32) return 0;
  delete[] map;
  const int w = sd->nWidth, h = sd->nHeight;
  map = new (std::nothrow) BYTE[static_cast<size_t>(w) * h]();
  if (!map) return 0;
  const bool keyed = lpDTCon && sd->lpDT && sd->lpDT->bColorKey;
  for (int y = 0; y < h; ++y) {
    // m_nPitch counts pixels here, since it is added to a DWORD pointer.
    const DWORD* row = lock.Pixels32() + static_cast<size_t>(y) * lock.m_nPitch;
    for (int x = 0; x < w; ++x) {
      DWORD p = row[x];
      BYTE index = 0;  // a colour in no entry maps to 0, like the transparent colour
      if (!(keyed && p == 0)) {
        for (int i = 0; i < 256; ++i) {
          const PALETTEENTRY& e = Palette[i];
          if (((p >> 16) & 255) == e.peRed && ((p >> 8) & 255) == e.peGreen && (p & 255) == e.peBlue) {
            index = static_cast<BYTE>(i);
            break;
          }
        }
      }
      map[static_cast<size_t>(y) * w + x] = index;
    }
  }
  return 1;
}
