/*
 * Holds the frame step's drawing helpers that depend on fonts and on the 8-bit palette. They
 * redraw each font's digit strip after surfaces come back, print the frame-rate text onto
 * BackBuffer, and load a colour set's blend table and palette. FontReady guards every font call,
 * so a font missing from FontList or without glyphs is skipped.
 */
#include "kit/frame_overlays.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "base/format.h"
#include "base/checked_at.h"
#include "base/log.h"
#include "base/string_helpers.h"
#include "data/data_context.h"
#include "data/system/system_data.h"
#include "media/font/font.h"
#include "media/gfx/colour_effects.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/palette.h"
#include "media/gfx/surface_table.h"
#include "platform/os/text.h"

namespace {

// A font that was never created (start-up failed before the fonts) draws nothing.
bool FontReady(const Font* font) {
  // Membership is tested before Glyphs() is called, so a table slot that was never built is not
  // touched.
  return std::find(FontList.begin(), FontList.end(), font) != FontList.end() && font->Glyphs() != nullptr;
}

}  // namespace

bool RestoreProgramSurfaces() {
  for (int i = 0; i < FONT_COUNT; ++i) {
    // Only fonts with a digit surface of non-zero width get their strip redrawn; the result is
    // true in every case.
    if (FontReady(&FontTable[i]) && DigitSurfaces[i].nWidth > 0) DrawDigitStrip(&DigitSurfaces[i], &FontTable[i]);
  }
  return true;
}

void DrawFpsText(int showFps, const char* text) {
  if (showFps == 2) {
    if (FontReady(&FontTable[0])) FontPrintf(&FontTable[0], &BackBuffer, 549, 469, "%s", text);
  } else if (FontReady(&FontTable[1])) {
    FontPrintfBox(&FontTable[1], &BackBuffer, 495, 463, 0, 0, "%s", text);
  }
}

bool LoadHueTables(int colourSet) {
  const std::string blendPath = StrFormat("bmp\\hbt\\hbt%02d.dat", colourSet);
  if (!DDLoadBlendTable(BlendTable, blendPath.c_str())) {
    GameLogMsg("%s", PictureFailedText(blendPath.c_str()).c_str());
    return false;
  }
  if (!DDLoadPaletteFromFile(Palette, SurfaceInfoTable[0].szFileName, 0)) {
    ErrorLog("DDLoadPaletteFromFile失敗");
    GameLogAndStderr("%s", PictureFailedText(SurfaceInfoTable[0].szFileName).c_str());
    return false;
  }
  PALETTEENTRY source[256];
  // The copy holds the reloaded order, because the loops below write into Palette while reading
  // shifted entries.
  std::copy(std::begin(Palette), std::end(Palette), source);
  if (colourSet <= 11) {
    // Sets 0..11 rotate entries 16..207 by 16 per set within that 192-entry band. For set 2, entry
    // 16 takes source 48 and entry 191 takes source 16 + (175 + 32) % 192 = 31; entries outside
    // the band keep their reloaded values.
    for (int k = 16; k < 208; ++k) Palette[k] = source[16 + (k - 16 + 16 * colourSet) % 192];
  } else {
    // Later sets repeat one 16-entry block across the band: set 13 copies source 32..47 twelve
    // times.
    const int from = (colourSet - 11) * 16;
    for (int k = 16; k < 208; ++k) Palette[k] = source[from + (k - 16) % 16];
  }
  // PaletteBase keeps the result, so later restores read this set's colours.
  std::copy(std::begin(Palette), std::end(Palette), PaletteBase);
  if (lpDDPalette) lpDDPalette->SetEntries(0, 255, PaletteBase);
  return true;
}
