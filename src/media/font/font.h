// The text renderer: Shift-JIS text drawn in cells of a fixed width (or
// proportionally), through two glyph caches when caching is on, with the
// lower-case letters a to z drawn as icons from a letter sheet. Glyphs come
// from the platform rasteriser; the text stays CP932 bytes until then.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "base/log.h"
#include "media/font/fast_font.h"
#include "media/gfx/gfx_types.h"

namespace platform {
class GlyphFace;
}

// The creation record of a font.
struct FONTINFO {
  char szFace[256];
  int nWidth;
  int nHeight;
  int nSpacing;     // cell width: the advance of every character (0: proportional)
  int nLineHeight;
  int nColor;       // palette number of the text
  int nFrameSkin;   // SurfaceTable index of the box picture
  int nFrameThick;
  int nFrameColor;  // palette number
  int nLetterSheet; // SurfaceTable index of the letter icons
  int nCacheMode;   // 0 off, 1 on, 2 as the setting says
};

struct TEXTSIZE {
  int cx;
  int cy;
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  void Create(const char* face, int width, int height, int spacing, int lineHeight, int palColor,
              DDSURFACEDATA* frameSkin, int frameThick, int frameColor, DDSURFACEDATA* letterSheet, int cacheMode);
  int Draw(DDSURFACEDATA* target, int x, int y, const char* text, int lettersOff = 0);
  void DrawBox(DDSURFACEDATA* target, int x, int y, int width, int height);
  void DrawBoxText(DDSURFACEDATA* target, int x, int y, int width, int height, const char* text, int margin,
                   DWORD colour);
  void DrawBoxTextColor(DDSURFACEDATA* target, int x, int y, int width, int height, const char* text, int margin);
  TEXTSIZE GetTextSize(const char* text) const;
  TEXTSIZE GetTextExtent(const char* text);
  void Restore();
  void Release();

  // The number of double-byte characters in the full-width cache.
  int CachedFullCount() const;
  platform::GlyphFace* Glyphs() const { return m_lpGlyphs.get(); }

  int m_nId = 0;
  const char* m_lpFace = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nSpacing = 0;
  int m_nLineHeight = 0;
  int m_nPalColor = 0;
  DWORD m_dwDeviceColor = 0;
  int m_bCentered = 0;
  DDSURFACEDATA Work;
  DDSURFACEDATA* m_lpFrameSkin = nullptr;
  int m_nFrameThick = 0;
  int m_nFrameColor = 0;
  DDSURFACEDATA* m_lpLetterSheet = nullptr;
  int m_bLetter = 0;
  int m_nCacheMode = 0;
  cFastFont* m_lpFastFont_Half = nullptr;
  cFastFont* m_lpFastFont_FullAdd = nullptr;

 private:
  struct RenderState;
  void MakeHalfCache();
  void MakeFullCache(bool restore);
  void DrawIntoCache(cFastFont* cache, const std::string& text);
  void RenderText(RenderState& state, int x, int y, DDSURFACEDATA* finalTarget, int fx, int fy, const char* text,
                  bool letters);
  void TextOutLine(RenderState& state, int x, int y, const char* ch, int bytes);
  void DrawLetters(DDSURFACEDATA* target, int x, int y, const char* text);
  bool RenderNewFullGlyph(const char* ch);
  void SizeBox(int& x, int& y, int& width, int& height, const char* text, int margin);
  DWORD PaintColour() const;
  void DeleteCaches();

  std::unique_ptr<platform::GlyphFace> m_lpGlyphs;
  std::string m_strFace;
};

constexpr int FONT_COUNT = 3;
extern FONTINFO FontInfoTable[FONT_COUNT];
extern Font* const FontTable;  // FONT_COUNT fonts
// Every font that has been created (walked by the restores).
extern std::list<Font*> FontList;
extern DDSURFACEDATA DigitSurfaces[FONT_COUNT];
extern DDSURFACEINFO DigitSurfaceInfo[FONT_COUNT];

// The 256 double-byte characters the full-width cache starts with (CP932).
const std::string& BuiltInFullWidthChars();

int CreateFonts(Font* fonts, FONTINFO* infos, int count);
void FontPrintf(Font* font, DDSURFACEDATA* target, int x, int y, const char* format, ...) QM_PRINTF(5, 6);
void FontPrintfBox(Font* font, DDSURFACEDATA* target, int x, int y, int width, int height, const char* format, ...)
    QM_PRINTF(7, 8);
int FontLineLength(const char* text);
int CreateDigitSurfaces(DDSURFACEDATA* surfaces, DDSURFACEINFO* infos, int count, Font* fonts, FONTINFO* fontInfos);
void DrawDigitStrip(DDSURFACEDATA* surface, Font* font);
