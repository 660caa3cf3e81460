/*
 * Draws runs of system texts with the main font, which counts as present only once it is in
 * FontList and has its glyphs.
 */
#include "kit/text_lines.h"

#include <algorithm>
#include <string>

#include "base/checked_at.h"
#include "base/string_helpers.h"
#include "data/data_context.h"
#include "data/system/system_data.h"
#include "media/font/font.h"

Font* MainFont() {
  Font* font = &FontTable[1];
  const bool created = std::find(FontList.begin(), FontList.end(), font) != FontList.end();
  return created && font->Glyphs() != nullptr ? font : nullptr;
}

void DrawTextLines(DDSURFACEDATA* target, int x, int y, int first, int count, int blank) {
  Font* font = MainFont();
  if (count <= 0 || font == nullptr) return;
  const cSystemData& data = *CurrentData().systemData;
  int widest = 0;
  std::string text;
  for (int i = first; i < first + count; ++i) {
    const std::string& line = CheckedAt(data.m_vecText, i);
    widest = std::max(widest, CountChars(line));
    if (blank) text += ' ';
    text += line;
    text += '\n';
  }
  // The box is 16 pixels per character and per row: three lines of at most 10 characters with
  // blank give 11*16 = 176 by 3*16 = 48 pixels.
  FontPrintfBox(font, target, x, y, (widest + (blank ? 1 : 0)) * 16, count * 16, "%s", text.c_str());
}
