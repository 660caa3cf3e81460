/*
 * Sets up the text renderer's fonts: their start-up records, each font's glyph caches, and the
 * rebuilding of those caches after surface loss. Create fills the font's fields, makes its staging
 * surface once and lists the font for the restore hook. When caching is on, it then builds a 16 x
 * 16 half-width cache and a full-width cache filled from the built-in characters. Both caches are
 * painted by running ordinary text through Draw with caching off, laid out so each character lands
 * in the cell its cache expects.
 */
#include "media/font/font.h"

#include <algorithm>
#include <cstring>

#include "base/shell_state.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/palette.h"
#include "media/gfx/restore.h"
#include "media/gfx/soft_surface.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"
#include "platform/dialog/glyphs.h"
#include "platform/os/text.h"

FONTINFO FontInfoTable[FONT_COUNT];
// Never destroyed: the fonts' surfaces belong to the graphics layer, whose
// globals may be gone when the program's statics are torn down.
Font* const FontTable = new Font[FONT_COUNT];
std::list<Font*> FontList;
DDSURFACEDATA DigitSurfaces[FONT_COUNT];
DDSURFACEINFO DigitSurfaceInfo[FONT_COUNT];

namespace {

FONTINFO MakeFontInfo(int height, int spacing, int lineHeight, int cacheMode) {
  FONTINFO info{};
  // The name is copied one byte short of the field, so the zero left by info{} ends it.
  std::strncpy(info.szFace, Sjis("ＭＳ ゴシック").c_str(), sizeof(info.szFace) - 1);
  info.nWidth = 0;
  info.nHeight = height;
  info.nSpacing = spacing;
  info.nLineHeight = lineHeight;
  info.nColor = 241;
  info.nFrameSkin = 45;
  info.nFrameThick = 1;
  info.nFrameColor = 240;
  info.nLetterSheet = 50;
  info.nCacheMode = cacheMode;
  return info;
}

// The records as the program starts with them; start-up puts in the face
// chosen by the game and settles cache mode 2.
struct FontTablesAtStart {
  FontTablesAtStart() {
    FontInfoTable[0] = MakeFontInfo(9, 10, 10, 2);
    FontInfoTable[1] = MakeFontInfo(16, 16, 16, 2);
    FontInfoTable[2] = MakeFontInfo(30, 32, 32, 0);
    for (DDSURFACEINFO& info : DigitSurfaceInfo) {
      info = DDSURFACEINFO();
      CopyFixedText(info.szFileName, "");
      info.bColorKey = 1;
    }
  }
} fontTablesAtStart;

// Create installs this as the restore hook. It walks FontList, so only fonts still listed are
// restored.
void RestoreAllFonts() {
  for (Font* font : FontList) font->Restore();
}

// DirectDraw: a lost surface is restored (its pixels are then undefined).
bool RestoreIfLost(DDSURFACEDATA& sd) {
  SoftSurface* pixels = DDSurfacePixels(&sd);
  if (pixels == nullptr || !pixels->lost) return false;
  // Restore ignores the result and repaints the caches in any case.
  pixels->lost = false;
  return true;
}

}  // namespace

const std::string& BuiltInFullWidthChars() {
  return Sjis(
      "０１２３４５６７８９ー～、。．！？「」（）・…※→↑↓←＋－＝○●×ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
      "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ"
      "まみむめもやゆよらりるれろわをんがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょアイウエオ"
      "カキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンガギグゲゴザジズゼゾダヂヅデド"
      "バビブベボヴパピプペポァィゥェォッャュョ□■☆★％＆＜＞：");
}

Font::Font() = default;

Font::~Font() {
  Release();
  // Leaving the list keeps RestoreAllFonts from reaching a destroyed font.
  FontList.remove(this);
}

void Font::DeleteCaches() {
  delete m_lpFastFont_Half;
  delete m_lpFastFont_FullAdd;
  m_lpFastFont_Half = nullptr;
  m_lpFastFont_FullAdd = nullptr;
}

void Font::Create(const char* face, int width, int height, int spacing, int lineHeight, int palColor,
                  DDSURFACEDATA* frameSkin, int frameThick, int frameColor, DDSURFACEDATA* letterSheet,
                  int cacheMode) {
  m_strFace = face != nullptr ? face : "";
  m_lpFace = face;
  m_nWidth = width;
  m_nHeight = height;
  m_nSpacing = spacing;
  m_nLineHeight = lineHeight;
  m_nPalColor = palColor;
  // An out-of-range palette number falls back to entry 0. Example: red 255, green 128, blue 0
  // gives 0xFFFF8000 (opaque ARGB) with bUseD3D and 0x000080FF otherwise (blue in the high byte).
  const PALETTEENTRY& e = Palette[(palColor >= 0 && palColor <= 255) ? palColor : 0];
  if (bUseD3D) {
    m_dwDeviceColor = 0xFF000000u | (DWORD{e.peRed} << 16) | (DWORD{e.peGreen} << 8) | e.peBlue;
  } else {
    m_dwDeviceColor = DWORD{e.peRed} | (DWORD{e.peGreen} << 8) | (DWORD{e.peBlue} << 16);
  }
  m_bCentered = 0;
  m_lpFrameSkin = frameSkin;
  m_nFrameThick = frameThick;
  m_nFrameColor = frameColor;
  m_lpLetterSheet = letterSheet;
  m_bLetter = letterSheet != nullptr ? 1 : 0;
  m_nCacheMode = cacheMode;

  // Face names hold at most 31 bytes, as the system's font records do.
  m_lpGlyphs = platform::GlyphFace::Create(std::string_view(m_strFace).substr(0, 31), height, width, 400);

  // The back-buffer-sized staging surface is made only once, and Release clears it so a later
  // Create makes it again. On failure the font is left unlisted and uncached.
  if (Work.lpDT == nullptr && Work.lpDDraw == nullptr) {
    if (!DDCreateSurface(&Work, BackBuffer.nWidth, BackBuffer.nHeight, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0)) {
      ErrorLogClose(g_hwnd, "DDCreateSurface Font::Work");
      return;
    }
  }

  if (lpDTCon != nullptr) {
    m_nId = lpDTCon->nFontId++;
  } else if (lpDDCon != nullptr) {
    m_nId = lpDDCon->nFontId++;
  }
  // The font is added only once, so calling Create again does not list it twice.
  if (std::find(FontList.begin(), FontList.end(), this) == FontList.end()) FontList.push_back(this);
  DDSetFontRestoreHooks(nullptr, RestoreAllFonts);

  // Old caches are deleted first so a second Create neither keeps nor leaks them. Cache mode 2
  // goes on here just like mode 1.
  DeleteCaches();
  if (cacheMode == 0) return;
  // Proportional fonts (spacing 0) get no caches, because the caches need fixed cells.
  if (spacing <= 0 || lineHeight <= 0) {
    ErrorLog(Sjis("※フォントクラスで文字間が未設定！").c_str());
    return;
  }
  m_lpFastFont_Half = new cFastFont;
  if (!m_lpFastFont_Half->Create(0, spacing, lineHeight, 16, 16)) {
    DeleteCaches();
    ErrorLogClose(g_hwnd, "m_lpFastFont_Half Err");
    return;
  }
  int columns, rows;
  if (bUseD3D) {
    // Example: spacing 16 and line height 16 give 32 x 32 cells (1024 characters) with bUseD3D. A
    // 640 x 480 configuration gives min(40, 32) x min(30, 30), which is 960 characters.
    columns = std::min(1024 / spacing, 32);
    rows = std::min(1024 / lineHeight, 32);
  } else {
    columns = std::min(DDConfig.nWidth / spacing, 32);
    rows = std::min(DDConfig.nHeight / lineHeight, 30);
  }
  m_lpFastFont_FullAdd = new cFastFont;
  if (!m_lpFastFont_FullAdd->Create(1, spacing, lineHeight, columns, rows)) {
    DeleteCaches();
    ErrorLogClose(g_hwnd, "m_lpFastFont_FullAdd Err");
    return;
  }
  MakeHalfCache();
  MakeFullCache(false);
}

void Font::DrawIntoCache(cFastFont* cache, const std::string& text) {
  const int cacheMode = m_nCacheMode, letter = m_bLetter;
  // Caching and letter icons are switched off so that Draw rasterises every character. Otherwise
  // it would read from the cache being filled or skip a to z.
  m_nCacheMode = 0;
  m_bLetter = 0;
  DDClear(&cache->m_Surface, 0);
  Draw(&cache->m_Surface, 0, 0, text.c_str());
  m_nCacheMode = cacheMode;
  m_bLetter = letter;
}

void Font::MakeHalfCache() {
  if (m_lpFastFont_Half == nullptr) return;
  // Row 0 (codes 0 to 15) stays empty; code c lands in cell (c mod 16, c div 16).
  std::string text = "\n";
  // Starting at row 1 keeps bytes 0 and 10 out of the text, where they would end the string or
  // break a line.
  for (int row = 1; row < 16; ++row) {
    for (int column = 0; column < 16; ++column) text += static_cast<char>(16 * row + column);
    text += '\n';
  }
  DrawIntoCache(m_lpFastFont_Half, text);
}

void Font::MakeFullCache(bool restore) {
  cFastFont* cache = m_lpFastFont_FullAdd;
  if (cache == nullptr) return;
  if (!restore) {
    const std::string& chars = BuiltInFullWidthChars();
    // Pairs are added until the cache is full. A restore skips this step, because the list already
    // holds every character, including those added while drawing.
    for (size_t i = 0; i + 1 < chars.size(); i += 2) {
      if (!cache->AddChar(chars.c_str() + i)) break;
    }
  }
  std::string text;
  int k = 0;
  for (const cFastFont::Entry& e : cache->m_List) {
    if (k >= cache->m_nCapacity) break;
    text += static_cast<char>(e.bytes[0]);
    text += static_cast<char>(e.bytes[1]);
    // A newline after every m_nColumns characters puts entry k in cell (k mod columns, k div
    // columns), the place AddChar gave it.
    if (++k % cache->m_nColumns == 0) text += '\n';
  }
  DrawIntoCache(cache, text);
}

void Font::Restore() {
  // Under Direct3D only caches flagged lost are repainted. Otherwise each present cache is
  // repainted after its lost flag is cleared, whether it was lost or not.
  if (bUseD3D) {
    if (m_lpFastFont_Half != nullptr && m_lpFastFont_Half->m_Surface.bLost) {
      MakeHalfCache();
      m_lpFastFont_Half->m_Surface.bLost = 0;
    }
    if (m_lpFastFont_FullAdd != nullptr && m_lpFastFont_FullAdd->m_Surface.bLost) {
      MakeFullCache(true);
      m_lpFastFont_FullAdd->m_Surface.bLost = 0;
    }
    return;
  }
  RestoreIfLost(Work);
  if (m_lpFastFont_Half != nullptr) {
    RestoreIfLost(m_lpFastFont_Half->m_Surface);
    MakeHalfCache();
  }
  if (m_lpFastFont_FullAdd != nullptr) {
    RestoreIfLost(m_lpFastFont_FullAdd->m_Surface);
    MakeFullCache(true);
  }
}

void Font::Release() {
  m_lpGlyphs.reset();
  DeleteCaches();
  DDReleaseSurface(&Work);
  // Clearing the surface record lets the next Create see no Work surface and build a new one.
  ClearSurfaceData(&Work);
}

int Font::CachedFullCount() const { return m_lpFastFont_FullAdd != nullptr ? m_lpFastFont_FullAdd->m_nCount : 0; }

int CreateFonts(Font* fonts, FONTINFO* infos, int count) {
  for (int i = 0; i < count; ++i) {
    const FONTINFO& info = infos[i];
    auto surface = [](int index) -> DDSURFACEDATA* {
      // An index outside SurfaceTable gives null, which turns off frame-skin centring and letter
      // icons for that font.
      return index >= 0 && index < SURFACE_COUNT ? &SurfaceTable[index] : nullptr;
    };
    fonts[i].Create(info.szFace, info.nWidth, info.nHeight, info.nSpacing, info.nLineHeight, info.nColor,
                    surface(info.nFrameSkin), info.nFrameThick, info.nFrameColor, surface(info.nLetterSheet),
                    info.nCacheMode);
  }
  return 1;
}

void DrawDigitStrip(DDSURFACEDATA* surface, Font* font) {
  DDClear(surface, 0);
  font->Draw(surface, 0, 0, "0123456789");
}

int CreateDigitSurfaces(DDSURFACEDATA* surfaces, DDSURFACEINFO* infos, int count, Font* fonts, FONTINFO* fontInfos) {
  for (int i = 0; i < count; ++i) {
    const DDSURFACEINFO& info = infos[i];
    // The strip is ten cells wide, one per digit: spacing 16 gives a strip 160 wide and one line
    // high.
    DDCreateSurface(&surfaces[i], 10 * fontInfos[i].nSpacing, fontInfos[i].nLineHeight, info.bColorKey,
                    info.nMemoryKind, info.nMemoryType, info.bLink, 0);
    DrawDigitStrip(&surfaces[i], &fonts[i]);
  }
  return 1;
}
