/*
 * Keeps the shared menu cursor as a vector of levels, with cached pointers to the top and to the
 * level below it. Each push, pop or reset changes the vector and then calls Relink, because a
 * growing vector can move its storage and leave old pointers dangling. MoveGrid and MoveList turn
 * direction key bits into a wrapped grid cell, or a clamped and scrolled list index, and the
 * screen position drawn from it.
 */
#include "kit/menu_cursor.h"

#include <algorithm>

#include "base/checked_at.h"

cMenuCursor MenuCursor;

cMenuCursor::cMenuCursor() : m_vecLevels(1, MenuCursorLevel{}) { Relink(); }

void cMenuCursor::Relink() {
  const int count = static_cast<int>(m_vecLevels.size());
  // There is always at least one level, so count - 1 is a valid index.
  m_pTop = &CheckedAt(m_vecLevels, count - 1);
  m_pBelow = count >= 2 ? &CheckedAt(m_vecLevels, count - 2) : nullptr;
}

void cMenuCursor::Push(int copyBelow) {
  m_vecLevels.push_back(MenuCursorLevel{});
  Relink();
  // The copy is made after Relink, since push_back may have moved the level below.
  if (copyBelow == 1 && m_pBelow) *m_pTop = *m_pBelow;
}

void cMenuCursor::Pop(int mode) {
  // The last level is never removed.
  if (m_vecLevels.size() < 2) return;
  // The top is copied out before pop_back destroys it, for mode 2.
  const MenuCursorLevel removed = *m_pTop;
  m_vecLevels.pop_back();
  Relink();
  if (mode == 0) {
    *m_pTop = MenuCursorLevel{};
  } else if (mode == 2) {
    *m_pTop = removed;
  }
}

void cMenuCursor::MoveGrid(int keys, int baseX, int baseY, int stepX, int stepY, int columns,
                           int rows) {
  if (columns < 0 || rows < 0) return;
  MenuCursorLevel& top = *m_pTop;
  if (keys & 1) {
    --top.column;
  } else if (keys & 2) {
    ++top.column;
  }
  if (keys & 4) {
    --top.row;
  } else if (keys & 8) {
    ++top.row;
  }
  // Rows and columns wrap: moving left from column 0 of a 3-column grid lands on column 2.
  if (top.row < 0) {
    top.row = rows - 1;
  } else if (top.row >= rows) {
    top.row = 0;
  }
  if (top.column < 0) {
    top.column = columns - 1;
  } else if (top.column >= columns) {
    top.column = 0;
  }
  // Column 2 with base 100 and step 40 gives x = 180.
  top.x = baseX + stepX * top.column;
  top.y = baseY + stepY * top.row;
}

void cMenuCursor::MoveList(int keys, int rowFlag, int& scroll, int base, int step, int other,
                           int visibleCount, int itemCount, int pageFlag) {
  MenuCursorLevel& top = *m_pTop;
  int& index = rowFlag ? top.row : top.column;
  if (keys & 4) {
    // Scroll follows the index when it reaches the first or last visible line: with 5 visible
    // lines and scroll 0, moving down from index 4 makes scroll 1.
    if (index - scroll < 1) --scroll;
    --index;
  } else if (keys & 8) {
    if (index - scroll >= visibleCount - 1) ++scroll;
    ++index;
  }
  // With pageFlag, right moves a page of visibleCount - 1 lines forward, or to the last item when
  // the list is already scrolled to its end. Left moves a page back, or to the first item when the
  // list is at the top.
  if (pageFlag) {
    if (keys & 2) {
      if (scroll == itemCount - visibleCount) {
        index = itemCount - 1;
      } else {
        scroll += visibleCount - 1;
        index += visibleCount - 1;
      }
    } else if (keys & 1) {
      if (scroll != 0) {
        scroll -= visibleCount - 1;
        index -= visibleCount - 1;
      } else {
        index = 0;
      }
    }
  }
  // The list does not wrap: the index is clamped to the items, and scroll stays in 0..itemCount -
  // visibleCount (0 when every item fits).
  index = std::max(0, std::min(index, itemCount - 1));
  scroll = std::max(0, std::min(scroll, std::max(0, itemCount - visibleCount)));
  // Only the coordinate along the list moves; `other` sets the one across it.
  const int along = base + step * (index - scroll);
  if (rowFlag) {
    top.y = along;
    top.x = other;
  } else {
    top.x = along;
    top.y = other;
  }
}

void cMenuCursor::Reset() {
  m_vecLevels.assign(1, MenuCursorLevel{});
  Relink();
}

void ResetMenuCursor() { MenuCursor.Reset(); }
