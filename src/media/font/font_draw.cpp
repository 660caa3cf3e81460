/*
 * Measures and draws a font's text. Fixed-width text is laid out one cell per character, and each
 * character comes from the glyph caches when caching is on or is otherwise rasterised by
 * TextOutLine into the painter's surface. Proportional text runs line by line at the glyphs'
 * advances. Draw paints a Direct3D render target directly, and any other target gets the text in
 * Work first, followed by one blit. Letters a to z are drawn afterwards as icons from the letter
 * sheet.
 */
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string_view>

#include "media/font/font.h"
#include "media/font/glyph_painter.h"
#include "media/gfx/blit.h"
#include "media/gfx/draw_ops.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/palette.h"
#include "media/gfx/sprite_batch.h"
#include "media/gfx/surface.h"
#include "platform/dialog/glyphs.h"
#include "platform/os/text.h"

namespace {

constexpr int kLineLimit = 512;  // bytes of one measured line, its end included

// A lead byte right before the terminator counts as a single byte.
bool IsDoubleByte(const char* p) {
  return platform::IsSjisLead(static_cast<unsigned char>(p[0])) && p[1] != '\0' &&
         platform::IsSjisTrail(static_cast<unsigned char>(p[1]));
}

bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }

// The lines of a text, each cut to fit the measuring buffer at a character
// boundary.
template <typename Visit>
int ForEachLine(const char* text, Visit visit) {
  int lines = 0;
  const char* p = text;
  while (true) {
    const char* end = std::strchr(p, '\n');
    size_t length = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
    size_t kept = 0;
    while (kept < length) {
      size_t step = IsDoubleByte(p + kept) ? 2 : 1;
      // At most 511 bytes are kept without splitting a pair: with 510 kept and a pair next, 512 >
      // 511 stops the line at 510.
      if (kept + step > kLineLimit - 1) break;
      kept += step;
    }
    visit(std::string_view(p, kept));
    ++lines;
    // At least one line is always visited, so empty text measures one line and a trailing newline
    // adds an empty line.
    if (end == nullptr) break;
    p = end + 1;
  }
  return lines;
}

// Walks a text in cells: every character of one or two bytes takes the
// next cell of its row; "\n" starts the next row and takes no cell.
template <typename Visit>
void ForEachCell(const char* text, int spacing, int lineHeight, Visit visit) {
  int column = 0, row = 0;
  for (const char* p = text; *p != '\0';) {
    if (*p == '\n') {
      row += lineHeight;
      column = 0;
      ++p;
      continue;
    }
    const int bytes = IsDoubleByte(p) ? 2 : 1;
    visit(p, bytes, column, row);
    column += spacing;
    p += bytes;
  }
}

int CountLineChars(std::string_view line) {
  int count = 0;
  // Each single byte or pair counts as one character, and so as one cell of width.
  for (size_t i = 0; i < line.size(); ++count) i += IsDoubleByte(line.data() + i) ? 2 : 1;
  return count;
}

}  // namespace

// What one Draw paints without the caches: the surface the glyphs go to.
struct Font::RenderState {
  GlyphPainter painter;
  bool binary;
};

DWORD Font::PaintColour() const {
  if (bUseD3D) return m_dwDeviceColor;
  return PalNumToRGB(static_cast<DWORD>(m_nPalColor));
}

TEXTSIZE Font::GetTextSize(const char* text) const {
  TEXTSIZE size{0, 0};
  if (text == nullptr) return size;
  int widest = 0;
  int lines = ForEachLine(text, [&](std::string_view line) { widest = std::max(widest, CountLineChars(line)); });
  // Example: "ab" and "あいう" on two lines give a widest line of 3 characters, so the size is 3 x
  // spacing by 2 x line height.
  size.cx = widest * m_nSpacing;
  size.cy = lines * m_nLineHeight;
  return size;
}

TEXTSIZE Font::GetTextExtent(const char* text) {
  TEXTSIZE size{0, 0};
  if (text == nullptr) return size;
  int widest = 0;
  int lines = ForEachLine(text, [&](std::string_view line) {
    // Empty lines still count toward the height. With no glyph face, every line measures zero
    // wide.
    if (line.empty() || !m_lpGlyphs) return;
    int width = 0;
    for (size_t i = 0; i < line.size();) {
      size_t n = IsDoubleByte(line.data() + i) ? 2 : 1;
      width += m_lpGlyphs->Advance(line.substr(i, n));
      i += n;
    }
    widest = std::max(widest, width);
  });
  size.cx = widest;
  size.cy = lines * m_nLineHeight;
  return size;
}

void Font::TextOutLine(RenderState& state, int x, int y, const char* ch, int bytes) {
  if (!m_lpGlyphs) return;
  const platform::GlyphImage& glyph = m_lpGlyphs->Glyph(std::string_view(ch, bytes), state.binary);
  int px, py;
  // Centred glyphs sit in the middle of the cell by advance and face height. Otherwise single
  // bytes move right by an eighth of the spacing and down by a sixteenth of the line height less
  // one, which is 2 and 0 for a 16 x 16 cell.
  if (m_bCentered) {
    px = x + m_nSpacing / 2 - glyph.advance / 2;
    py = y + m_nLineHeight / 2 - m_lpGlyphs->Metrics().height / 2;
  } else if (bytes == 1) {
    px = x + m_nSpacing / 8;
    py = y + m_nLineHeight / 16 - 1;
  } else {
    px = x;
    py = y;
  }
  state.painter.Paint(glyph, px, py);
}

bool Font::RenderNewFullGlyph(const char* ch) {
  const cFastFont::Entry* cell = m_lpFastFont_FullAdd->Find(ch);
  if (cell == nullptr) return false;
  // The painter blends coverage under Direct3D and writes thresholded pixels otherwise. It is
  // released at once so the new cell can be blitted.
  RenderState state{GlyphPainter(&m_lpFastFont_FullAdd->m_Surface, PaintColour(), bUseD3D != 0), !bUseD3D};
  TextOutLine(state, cell->x, cell->y, ch, 2);
  state.painter.Release();
  return true;
}

void Font::RenderText(RenderState& state, int x, int y, DDSURFACEDATA* finalTarget, int fx, int fy, const char* text,
                      bool letters) {
  DDBeginSprite(1);
  const bool cached = m_nCacheMode != 0;
  if (m_nSpacing == 0) {
    // Proportional text, line by line; every byte is text.
    int row = 0;
    ForEachLine(text, [&](std::string_view line) {
      int pen = 0;
      for (size_t i = 0; i < line.size();) {
        int n = IsDoubleByte(line.data() + i) ? 2 : 1;
        if (m_lpGlyphs) {
          const platform::GlyphImage& glyph = m_lpGlyphs->Glyph(line.substr(i, n), state.binary);
          state.painter.Paint(glyph, x + pen, y + row);
          pen += glyph.advance;
        }
        i += n;
      }
      row += m_nLineHeight;
    });
  } else {
    ForEachCell(text, m_nSpacing, m_nLineHeight, [&](const char* p, int bytes, int column, int row) {
      if (bytes == 2) {
        // The full-width space only advances.
        if (static_cast<unsigned char>(p[0]) == 0x81 && static_cast<unsigned char>(p[1]) == 0x40) return;
        cFastFont* full = m_lpFastFont_FullAdd;
        if (cached && full != nullptr) {
          // Cached glyphs go straight to the final target at fx, fy; only rasterised glyphs go to
          // the painter's surface at x, y.
          if (full->DrawFull(finalTarget, fx + column, fy + row, p, 1)) return;
          // An uncached pair gets a new cell painted and is then drawn from it. When the cache is
          // full or the paint fails, the pair is rasterised directly instead.
          if (full->AddChar(p) && RenderNewFullGlyph(p)) {
            full->DrawFull(finalTarget, fx + column, fy + row, p, 1);
            return;
          }
        }
        TextOutLine(state, x + column, y + row, p, 2);
        return;
      }
      const char c = *p;
      // Spaces leave their cell empty. Letters are left for DrawLetters when a sheet is present.
      if (c == ' ' || (letters && m_lpLetterSheet != nullptr && IsLetter(c))) return;
      if (cached && m_lpFastFont_Half != nullptr) {
        m_lpFastFont_Half->DrawHalf(finalTarget, fx + column, fy + row, static_cast<BYTE>(c), 1);
      } else {
        TextOutLine(state, x + column, y + row, p, 1);
      }
    });
  }
  // Glyph pixels go back before the batch draws over the same surface.
  state.painter.Release();
  DDEndSprite();
}

void Font::DrawLetters(DDSURFACEDATA* target, int x, int y, const char* text) {
  if (!m_bLetter || m_lpLetterSheet == nullptr || m_nSpacing == 0) return;
  DDBeginSprite(0);
  ForEachCell(text, m_nSpacing, m_nLineHeight, [&](const char* p, int bytes, int column, int row) {
    if (bytes == 1 && IsLetter(*p)) {
      // A letter's icon is its offset from 'a' in cells along the sheet's first row: 'c' reads
      // from x = 2 x spacing.
      DDBlt(target, x + column, y + row, m_nSpacing, m_nLineHeight, m_lpLetterSheet, m_nSpacing * (*p - 'a'), 0, 1);
    }
  });
  DDEndSprite();
}

int Font::Draw(DDSURFACEDATA* target, int x, int y, const char* text, int lettersOff) {
  if (target == nullptr || text == nullptr) return 0;
  // Letters are drawn only when the font has them and the caller passed lettersOff as 0.
  const bool letters = m_bLetter != 0 && lettersOff == 0;
  if (bUseD3D) {
    DDSURFACEDATA* resolved = target;
    DDResolveLink(resolved);
    DDRedirectBackBuffer(resolved);
    // A Direct3D render target takes the glyphs directly, with blended coverage.
    if (resolved->lpDT != nullptr && resolved->lpDT->nMemoryType == DTMEMORYTYPE_VIDEO_RT) {
      RenderState state{GlyphPainter(resolved, PaintColour(), true), false};
      RenderText(state, x, y, resolved, x, y, text, letters);
      DrawLetters(resolved, x, y, text);
      return 1;
    }
    const TEXTSIZE size = m_nSpacing != 0 ? GetTextSize(text) : GetTextExtent(text);
    // Only the measured area of Work is cleared to 0, so the blit copies no earlier text.
    DDFillRect(&Work, 0, 0, size.cx, size.cy, 0);
    RenderState state{GlyphPainter(&Work, PaintColour(), true), false};
    RenderText(state, 0, 0, resolved, x, y, text, letters);
    DrawLetters(&Work, 0, 0, text);
    DDBlt(resolved, x, y, size.cx, size.cy, &Work, 0, 0, 1);
    return 1;
  }
  const TEXTSIZE size = m_nSpacing != 0 ? GetTextSize(text) : GetTextExtent(text);
  DDFillRect(&Work, 0, 0, size.cx, size.cy, 0);
  // Without Direct3D, glyphs are rasterised as binary and written at full colour. The letters go
  // onto the target after the blit, so they sit above the text.
  RenderState state{GlyphPainter(&Work, PaintColour(), false), true};
  RenderText(state, 0, 0, target, x, y, text, letters);
  DDBlt(target, x, y, size.cx, size.cy, &Work, 0, 0, 1);
  DrawLetters(target, x, y, text);
  return 1;
}

void Font::SizeBox(int& x, int& y, int& width, int& height, const char* text, int margin) {
  if (text != nullptr && (width == 0 || height == 0)) {
    const TEXTSIZE size = m_nSpacing != 0 ? GetTextSize(text) : GetTextExtent(text);
    // A zero width or height is taken from the measured text, with the margin added to the width.
    // DrawBox passes no text, so its zeros stay.
    if (width == 0) width = margin + size.cx;
    if (height == 0) height = size.cy;
  }
  // 10000 centres the box on the frame skin, which is screen-sized.
  if (m_lpFrameSkin != nullptr) {
    // Example: a skin 640 wide and a box width of 200 give x = 320 - 100 = 220.
    if (x == 10000) x = m_lpFrameSkin->nWidth / 2 - width / 2;
    if (y == 10000) y = m_lpFrameSkin->nHeight / 2 - height / 2;
  }
}

void Font::DrawBox(DDSURFACEDATA* target, int x, int y, int width, int height) {
  SizeBox(x, y, width, height, nullptr, 0);
  DDDrawFramedBox(target, x, y, width, height, m_lpFrameSkin, m_nFrameThick, static_cast<DWORD>(m_nFrameColor));
}

void Font::DrawBoxText(DDSURFACEDATA* target, int x, int y, int width, int height, const char* text, int margin,
                       DWORD /*colour*/) {
  SizeBox(x, y, width, height, text, margin);
  DDDrawFramedBox(target, x, y, width, height, m_lpFrameSkin, m_nFrameThick, static_cast<DWORD>(m_nFrameColor));
  // The text starts margin pixels in from the box's left edge, at its top.
  Draw(target, x + margin, y, text);
}

void Font::DrawBoxTextColor(DDSURFACEDATA* target, int x, int y, int width, int height, const char* text,
                            int margin) {
  DrawBoxText(target, x, y, width, height, text, margin, m_dwDeviceColor);
}

void FontPrintf(Font* font, DDSURFACEDATA* target, int x, int y, const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  // The output is bounded by the 256-byte buffer, which is passed with its size.
  FormatSjisBounded(buffer, sizeof(buffer), format, args);
  va_end(args);
  font->Draw(target, x, y, buffer);
}

void FontPrintfBox(Font* font, DDSURFACEDATA* target, int x, int y, int width, int height, const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  FormatSjisBounded(buffer, sizeof(buffer), format, args);
  va_end(args);
  font->DrawBoxText(target, x, y, width, height, buffer, 0, font->m_dwDeviceColor);
}

int FontLineLength(const char* text) {
  const char* end = std::strchr(text, '\n');
  // Counts bytes, not characters: "ab\ncd" gives 2.
  return static_cast<int>(end != nullptr ? end - text : std::strlen(text));
}
