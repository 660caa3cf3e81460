/*
 * A glyph cache kept on one surface of equal cells. AddChar gives each double-byte character the
 * next cell in row order and indexes its two bytes. DrawFull looks the pair up and blits that
 * cell, while DrawHalf finds a single byte's cell from the code alone.
 */
#include "media/font/fast_font.h"

#include "media/gfx/blit.h"
#include "media/gfx/surface.h"

namespace {
// Example: bytes 0x82 0xA0 give key 0x82A0. The BYTE casts stop a signed char from spreading high
// bits into the key.
unsigned Key(const char* twoBytes) {
  return (static_cast<unsigned>(static_cast<BYTE>(twoBytes[0])) << 8) | static_cast<BYTE>(twoBytes[1]);
}
}  // namespace

cFastFont::~cFastFont() { DDReleaseSurface(&m_Surface); }

bool cFastFont::Create(int kind, int cellWidth, int cellHeight, int columns, int rows) {
  m_nKind = kind;
  m_nCellWidth = cellWidth;
  m_nCellHeight = cellHeight;
  m_nColumns = columns;
  m_nRows = rows;
  m_nCapacity = columns * rows;
  m_List.clear();
  index_.clear();
  m_nCount = 0;
  DDReleaseSurface(&m_Surface);
  ClearSurfaceData(&m_Surface);
  // Every field is reset before this check, so a failed Create leaves an empty cache with no
  // surface and capacity 0 for zero columns or rows.
  if (cellWidth <= 0 || cellHeight <= 0 || columns <= 0 || rows <= 0) return false;
  return DDCreateSurface(&m_Surface, cellWidth * columns, cellHeight * rows, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
}

int cFastFont::AddChar(const char* twoBytes) {
  if (m_nCount >= m_nCapacity) return 0;
  Entry e;
  e.bytes[0] = static_cast<BYTE>(twoBytes[0]);
  e.bytes[1] = static_cast<BYTE>(twoBytes[1]);
  e.cell = m_nCount;
  // Example: the 35th entry (count 34) with 32 columns of 16 x 16 cells sits at x 32, y 16.
  e.x = (m_nCount % m_nColumns) * m_nCellWidth;
  e.y = (m_nCount / m_nColumns) * m_nCellHeight;
  // emplace keeps an existing key's position, so a repeated pair still uses a new cell while Find
  // keeps returning the first one.
  index_.emplace(Key(twoBytes), static_cast<int>(m_List.size()));
  m_List.push_back(e);
  ++m_nCount;
  return 1;
}

void cFastFont::DrawHalf(DDSURFACEDATA* target, int x, int y, BYTE code, int colorKey) {
  DDBlt(target, x, y, m_nCellWidth, m_nCellHeight, &m_Surface, (code % 16) * m_nCellWidth,
        (code / 16) * m_nCellHeight, colorKey);
}

const cFastFont::Entry* cFastFont::Find(const char* twoBytes) const {
  auto it = index_.find(Key(twoBytes));
  // The pointer lasts only until the next AddChar, which may reallocate m_List.
  return it == index_.end() ? nullptr : &m_List[it->second];
}

int cFastFont::DrawFull(DDSURFACEDATA* target, int x, int y, const char* twoBytes, int colorKey) {
  const Entry* e = Find(twoBytes);
  if (e == nullptr) return 0;
  DDBlt(target, x, y, m_nCellWidth, m_nCellHeight, &m_Surface, e->x, e->y, colorKey);
  return 1;
}
