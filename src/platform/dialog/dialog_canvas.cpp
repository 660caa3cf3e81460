/*
 * Draws dialog pieces into a caller-owned ARGB buffer: every drawing call ends in Pixel or Blend,
 * which drop anything outside the clip rectangle, so shapes may run past any edge. Bevels, frames,
 * circles and ticks are built from one-pixel Fill runs in the dialog colours. Text is walked one
 * CP932 character at a time, with each glyph's coverage blended over what is already there.
 * Wrapped drawing and wrapped height share one layout walk so they agree on line breaks, and the
 * edit field shifts its text so the caret stays in view.
 */
#include "platform/dialog/dialog_canvas.h"

#include <algorithm>

#include "platform/dialog/glyphs.h"
#include "platform/os/text.h"

namespace platform {

// A lead byte at the very end of the text counts as one byte, so a cut two-byte character never
// reads past the string; i must be below the size.
size_t Cp932CharLength(const std::string& text, size_t i) {
  return (IsSjisLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
}

DialogCanvas::DialogCanvas(std::uint32_t* pixels, int width, int height)
    : pixels_(pixels), width_(width), height_(height) {
  SetClip(0, 0, width, height);
}

// The clip is intersected with the buffer, so no later index falls outside it; a zero or negative
// width or height leaves an empty clip that draws nothing.
void DialogCanvas::SetClip(int x, int y, int width, int height) {
  clipLeft_ = std::max(0, x);
  clipTop_ = std::max(0, y);
  clipRight_ = std::min(width_, x + width);
  clipBottom_ = std::min(height_, y + height);
}

void DialogCanvas::Pixel(int x, int y, std::uint32_t colour) {
  if (x < clipLeft_ || y < clipTop_ || x >= clipRight_ || y >= clipBottom_) return;
  // Row-major: pixel (x, y) sits at y times the width plus x.
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = colour;
}

void DialogCanvas::Blend(int x, int y, std::uint32_t colour, int coverage) {
  // Coverage 0 or less leaves the pixel untouched; 255 replaces its colour.
  if (x < clipLeft_ || y < clipTop_ || x >= clipRight_ || y >= clipBottom_ || coverage <= 0) return;
  std::uint32_t& p = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  auto mix = [&](int shift) {
    const int a = static_cast<int>((p >> shift) & 0xFF);
    const int b = static_cast<int>((colour >> shift) & 0xFF);
    // Linear mix per channel: an old 0 and a new 255 at coverage 128 give 0 + 255 * 128 / 255 =
    // 128; the alpha of the result is always opaque.
    return static_cast<std::uint32_t>(a + (b - a) * coverage / 255) << shift;
  };
  p = 0xFF000000u | mix(16) | mix(8) | mix(0);
}

void DialogCanvas::Fill(int x, int y, int width, int height, std::uint32_t colour) {
  for (int j = y; j < y + height; ++j) {
    for (int i = x; i < x + width; ++i) Pixel(i, j, colour);
  }
}

// The four one-pixel edges of the rectangle; each corner is drawn twice.
void DialogCanvas::Frame(int x, int y, int width, int height, std::uint32_t colour) {
  Fill(x, y, width, 1, colour);
  Fill(x, y + height - 1, width, 1, colour);
  Fill(x, y, 1, height, colour);
  Fill(x + width - 1, y, 1, height, colour);
}

// Light top and left edges with dark bottom and right ones, plus an inner grey line, make the face
// look raised; Sunken reverses the shading.
void DialogCanvas::Raised(int x, int y, int width, int height) {
  Fill(x, y, width, height, kDialogFace);
  Fill(x, y, width, 1, kDialogWhite);
  Fill(x, y, 1, height, kDialogWhite);
  Fill(x, y + height - 1, width, 1, kDialogText);
  Fill(x + width - 1, y, 1, height, kDialogText);
  Fill(x + 1, y + height - 2, width - 2, 1, kDialogGrey);
  Fill(x + width - 2, y + 1, 1, height - 2, kDialogGrey);
}

void DialogCanvas::Sunken(int x, int y, int width, int height, std::uint32_t inside) {
  Fill(x, y, width, height, inside);
  Fill(x, y, width, 1, kDialogGrey);
  Fill(x, y, 1, height, kDialogGrey);
  Fill(x + 1, y + 1, width - 2, 1, kDialogText);
  Fill(x + 1, y + 1, 1, height - 2, kDialogText);
  Fill(x, y + height - 1, width, 1, kDialogWhite);
  Fill(x + width - 1, y, 1, height, kDialogWhite);
}

// A white frame offset one pixel down and right beneath a grey one gives a groove.
void DialogCanvas::Etched(int x, int y, int width, int height) {
  Frame(x + 1, y + 1, width - 1, height - 1, kDialogWhite);
  Frame(x, y, width - 1, height - 1, kDialogGrey);
}

void DialogCanvas::Dotted(int x, int y, int width, int height) {
  // Every other pixel along each edge, starting at the corner.
  for (int i = 0; i < width; i += 2) {
    Pixel(x + i, y, kDialogText);
    Pixel(x + i, y + height - 1, kDialogText);
  }
  for (int j = 0; j < height; j += 2) {
    Pixel(x, y + j, kDialogText);
    Pixel(x + width - 1, y + j, kDialogText);
  }
}

void DialogCanvas::Circle(int x, int y, int size, bool dot) {
  // Pixels are tested at their centres against radius size/2: for size 12, r is 6, the white well
  // reaches 4.5 and a set dot 2.4; the ring between 4.5 and 6 is grey on the upper-left half,
  // where dx + dy < 0, and face colour elsewhere.
  const double r = size / 2.0;
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      const double dx = i + 0.5 - r;
      const double dy = j + 0.5 - r;
      const double d = dx * dx + dy * dy;
      if (d <= (r - 1.5) * (r - 1.5)) {
        Pixel(x + i, y + j, (dot && d <= (r / 2.5) * (r / 2.5)) ? kDialogText : kDialogWhite);
      } else if (d <= r * r) {
        Pixel(x + i, y + j, (dx + dy < 0) ? kDialogGrey : kDialogFace);
      }
    }
  }
}

void DialogCanvas::CheckBox(int x, int y, int size, bool checked) {
  Sunken(x, y, size, size, kDialogWhite);
  if (!checked) return;
  // A tick: down from the left third, then up to the right.
  for (int k = 0; k < 3; ++k) {
    // Each k shifts both strokes down a row, making the tick three pixels thick; the left stroke
    // falls from offset (3, 5) and the right rises from (6, 6).
    for (int i = 0; i < 3; ++i) Pixel(x + 3 + i, y + 5 + i + k, kDialogText);
    for (int i = 0; i < 4; ++i) Pixel(x + 6 + i, y + 6 - i + k, kDialogText);
  }
}

int DialogCanvas::Glyph(GlyphFace& face, int x, int y, const std::string& ch, std::uint32_t colour, int right) {
  const GlyphImage& g = face.Glyph(ch, false);
  // With a right limit a glyph whose advance would cross it draws nothing and returns -1, so Text
  // stops before the edge instead of cutting a glyph; -1 as the limit means none.
  if (right >= 0 && x + g.advance > right) return -1;
  for (int j = 0; j < g.height; ++j) {
    for (int i = 0; i < g.width; ++i) {
      // Coverage is stored row by row, g.width values a row, placed at the glyph's left and top
      // offsets from the pen.
      Blend(x + g.left + i, y + g.top + j, colour, g.coverage[static_cast<size_t>(j * g.width + i)]);
    }
  }
  return g.advance;
}

// Sums advances over the same character walk Text uses, so it matches what Text draws when no
// limit stops it.
int DialogCanvas::TextWidth(GlyphFace& face, const std::string& text) {
  int w = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t n = Cp932CharLength(text, i);
    w += face.Advance(std::string_view(text).substr(i, n));
    i += n;
  }
  return w;
}

void DialogCanvas::Text(GlyphFace& face, int x, int y, const std::string& text, std::uint32_t colour, int right) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = Cp932CharLength(text, i);
    const int advance = Glyph(face, x, y, text.substr(i, n), colour, right);
    if (advance < 0) return;
    x += advance;
    i += n;
  }
}

namespace {

// Walks the text as WrappedText lays it out: fn(character, x, line) for
// every character drawn; returns the number of lines.
template <class Fn>
int LayOutWrapped(GlyphFace& face, int width, const std::string& text, Fn fn) {
  int pen = 0;
  int line = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t n = Cp932CharLength(text, i);
    const std::string ch = text.substr(i, n);
    i += n;
    // Carriage returns are dropped so a CRLF breaks the line only once.
    if (ch == "\r") continue;
    const int advance = face.Advance(ch);
    if (ch == "\n" || (pen + advance > width && pen > 0)) {
      pen = 0;
      ++line;
      if (ch == "\n") continue;
    }
    fn(ch, pen, line);
    pen += advance;
  }
  // Empty text has no lines, and a trailing newline counts the empty line after it: "a\n" gives
  // two.
  return text.empty() ? 0 : line + 1;
}

}  // namespace

void DialogCanvas::WrappedText(GlyphFace& face, int x, int y, int width, const std::string& text,
                               std::uint32_t colour) {
  const int lineHeight = face.Metrics().height;
  LayOutWrapped(face, width, text, [&](const std::string& ch, int pen, int line) {
    Glyph(face, x + pen, y + line * lineHeight, ch, colour, -1);
  });
}

int DialogCanvas::WrappedHeight(GlyphFace& face, int width, const std::string& text) {
  // The line count times the font's line height: three lines at 16 pixels give 48.
  return LayOutWrapped(face, width, text, [](const std::string&, int, int) {}) * face.Metrics().height;
}

void DialogCanvas::PushButton(GlyphFace& face, int x, int y, int width, int height, const std::string& text,
                              bool isDefault, bool focused, std::uint32_t textColour) {
  Raised(x, y, width, height);
  if (isDefault) Frame(x - 1, y - 1, width + 2, height + 2, kDialogText);
  // Centred by the measured text width and the font height, with integer division rounding an odd
  // leftover down.
  Text(face, x + (width - TextWidth(face, text)) / 2, y + (height - face.Metrics().height) / 2, text, textColour);
  if (focused) Dotted(x + 3, y + 3, width - 6, height - 6);
}

void DialogCanvas::VerticalScrollBar(int x, int y, int width, int height, int first, int visible, int total) {
  // The end buttons are as long as the bar is wide, but at most a third of the height each; the
  // track lies between them.
  const int button = std::min(width, height / 3);
  Fill(x, y, width, height, 0xFFE8E6E2);
  Raised(x, y, width, button);
  Raised(x, y + height - button, width, button);
  // The arrows: small triangles in the middle of the end buttons.
  const int half = std::max(1, width / 4);
  const int cx = x + width / 2;
  for (int row = 0; row < half; ++row) {
    Fill(cx - row, y + (button - half) / 2 + row, 2 * row + 1, 1, kDialogText);
    Fill(cx - row, y + height - button + (button + half) / 2 - 1 - row, 2 * row + 1, 1, kDialogText);
  }
  const int track = height - 2 * button;
  // No thumb when nothing is hidden or the track is 4 pixels or less.
  if (total <= 0 || visible >= total || track <= 4) return;
  // Thumb length follows the visible share, at least 8, and the offset spreads first over the free
  // track: track 100 with 10 of 50 visible gives thumb 20, and first 20 of a maximum 40 places it
  // (100 - 20) * 20 / 40 = 40 down.
  const int thumb = std::max(8, track * visible / total);
  const int maxFirst = total - visible;
  const int offset = maxFirst > 0 ? (track - thumb) * std::clamp(first, 0, maxFirst) / maxFirst : 0;
  Raised(x, y + button + offset, width, thumb);
}

void DialogCanvas::CaptionBar(GlyphFace& face, int x, int y, int width, int height, const std::string& text,
                              bool active) {
  Fill(x, y, width, height, active ? kDialogCaption : kDialogGrey);
  // The caption starts 4 pixels in and stops before any glyph that would cross 4 pixels short of
  // the right edge.
  Text(face, x + 4, y + (height - face.Metrics().height) / 2, text, kDialogWhite, x + width - 4);
}

void DialogCanvas::EditText(GlyphFace& face, int x, int y, int width, const std::string& text, unsigned selStart,
                            unsigned selEnd, bool focused, const std::string& composition) {
  // The selection ends may come in either order or past the end; a to b is the ordered, clamped
  // range, and the caret is selEnd.
  const size_t a = std::min<size_t>(std::min(selStart, selEnd), text.size());
  const size_t b = std::min<size_t>(std::max(selStart, selEnd), text.size());
  const size_t caret = std::min<size_t>(selEnd, text.size());
  const int lineHeight = face.Metrics().height;
  // Scroll so that the caret stays visible.
  int caretX = TextWidth(face, text.substr(0, caret)) + TextWidth(face, composition);
  // The shift is how far the caret, plus the composition, passes the field width less 2: a caret
  // at 130 in a 100-pixel field moves the text 32 to the left.
  const int shift = std::max(0, caretX - (width - 2));
  int pen = x - shift;
  const int right = x + width;
  auto draw = [&](const std::string& part, bool selected, bool underline) {
    for (size_t i = 0; i < part.size();) {
      const size_t n = Cp932CharLength(part, i);
      const std::string ch = part.substr(i, n);
      const int advance = face.Advance(ch);
      // Drawing of this part stops at the first character that would cross the right edge.
      if (pen + advance > right) return;
      // Characters whose start is scrolled off to the left advance the pen without being drawn.
      if (pen >= x) {
        if (selected && focused) Fill(pen, y, advance, lineHeight, kDialogSelection);
        Glyph(face, pen, y, ch, selected && focused ? kDialogWhite : kDialogText, right);
        if (underline) Fill(pen, y + lineHeight - 1, advance, 1, kDialogText);
      }
      pen += advance;
      i += n;
    }
  };
  draw(text.substr(0, a), false, false);
  draw(text.substr(a, b - a), true, false);
  if (focused && !composition.empty()) {
    // The composition stands at the caret (the selection's end).
    draw(composition, false, true);
  }
  draw(text.substr(b), false, false);
  // The caret line appears only with an empty selection, placed after the composition's width.
  if (focused && a == b) Fill(x - shift + caretX, y, 1, lineHeight, kDialogText);
}

}  // namespace platform
