// The menu cursor shared by every menu of every scene: a stack of cursor
// levels; the top is the menu in front, the level below it the menu it
// came from.
#pragma once

#include <vector>

struct MenuCursorLevel {
  int column;
  int row;
  int x;
  int y;
};

class cMenuCursor {
 public:
  cMenuCursor();

  // Appends a zero level; with copyBelow it takes the values of the level below.
  void Push(int copyBelow);
  // With at least two levels: removes the top; the new top is zeroed (mode 0),
  // kept (1) or takes the removed level's values (2).
  void Pop(int mode);
  void MoveGrid(int keys, int baseX, int baseY, int stepX, int stepY, int columns, int rows);
  void MoveList(int keys, int rowFlag, int& scroll, int base, int step, int other,
                int visibleCount, int itemCount, int pageFlag);
  void Reset();

  MenuCursorLevel& Top() { return *m_pTop; }
  MenuCursorLevel* Below() { return m_pBelow; }
  int Depth() const { return static_cast<int>(m_vecLevels.size()); }

 private:
  void Relink();

  std::vector<MenuCursorLevel> m_vecLevels;
  MenuCursorLevel* m_pTop = nullptr;
  MenuCursorLevel* m_pBelow = nullptr;
};

extern cMenuCursor MenuCursor;

// One zeroed level; every scene's Init and leave step call it.
void ResetMenuCursor();
