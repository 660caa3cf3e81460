// A glyph cache: a colour-keyed surface of equal cells. The half-width kind
// holds the 256 single-byte codes in a 16 x 16 grid; the full-width kind
// takes double-byte characters in the order they are added, each keeping
// its cell for the rest of the run.
#pragma once

#include <unordered_map>
#include <vector>

#include "media/gfx/gfx_types.h"

class cFastFont {
 public:
  struct Entry {
    BYTE bytes[2];
    int cell;
    int x, y;
  };

  cFastFont() = default;
  ~cFastFont();
  cFastFont(const cFastFont&) = delete;
  cFastFont& operator=(const cFastFont&) = delete;

  // kind 0 half-width, 1 full-width. False when the surface cannot be made.
  bool Create(int kind, int cellWidth, int cellHeight, int columns, int rows);
  // 1 added, 0 full.
  int AddChar(const char* twoBytes);
  void DrawHalf(DDSURFACEDATA* target, int x, int y, BYTE code, int colorKey);
  // 1 drawn, 0 not cached.
  int DrawFull(DDSURFACEDATA* target, int x, int y, const char* twoBytes, int colorKey);
  // The cell of a cached double-byte character, or null.
  const Entry* Find(const char* twoBytes) const;

  int m_nKind = 0;
  int m_nCellWidth = 0;
  int m_nCellHeight = 0;
  int m_nColumns = 0;
  int m_nRows = 0;
  int m_nCapacity = 0;
  DDSURFACEDATA m_Surface;
  std::vector<Entry> m_List;
  int m_nCount = 0;

 private:
  std::unordered_map<unsigned, int> index_;  // two bytes -> position in m_List
};
