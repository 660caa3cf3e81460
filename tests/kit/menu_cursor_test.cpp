#include <gtest/gtest.h>

#include "kit/menu_cursor.h"

namespace {

TEST(MenuCursor, PushCopiesAndPopModes) {
  cMenuCursor cursor;
  EXPECT_EQ(cursor.Below(), nullptr);
  cursor.Pop(0);  // one level: nothing happens
  EXPECT_EQ(cursor.Depth(), 1);

  cursor.Top() = {1, 2, 30, 40};
  cursor.Push(1);
  EXPECT_EQ(cursor.Depth(), 2);
  EXPECT_EQ(cursor.Top().row, 2);
  ASSERT_NE(cursor.Below(), nullptr);
  cursor.Top() = {5, 6, 70, 80};
  cursor.Push(0);
  EXPECT_EQ(cursor.Top().x, 0);

  cursor.Pop(2);  // the new top takes the removed level's values
  EXPECT_EQ(cursor.Top().x, 0);
  cursor.Top() = {5, 6, 70, 80};
  cursor.Pop(1);  // kept
  EXPECT_EQ(cursor.Top().x, 30);
  cursor.Push(0);
  cursor.Pop(0);  // zeroed
  EXPECT_EQ(cursor.Top().x, 0);
  EXPECT_EQ(cursor.Below(), nullptr);

  cursor.Push(0);
  cursor.Push(0);
  cursor.Reset();
  EXPECT_EQ(cursor.Depth(), 1);
  EXPECT_EQ(cursor.Below(), nullptr);
}

TEST(MenuCursor, GridWrapsBothWays) {
  struct Case {
    int column, row, keys, wantColumn, wantRow;
  } cases[] = {
      {0, 0, 1, 2, 0},      // left from column 0 wraps to the last column
      {2, 0, 2, 0, 0},      // right from the last wraps to 0
      {0, 0, 4, 0, 3},      // up from row 0 wraps to the last row
      {1, 3, 8, 1, 0},
      {1, 1, 1 | 2, 0, 1},  // left wins over right
      {1, 1, 4 | 8, 1, 0},  // up wins over down
  };
  for (const Case& c : cases) {
    cMenuCursor cursor;
    cursor.Top().column = c.column;
    cursor.Top().row = c.row;
    cursor.MoveGrid(c.keys, 100, 50, 20, 10, 3, 4);
    EXPECT_EQ(cursor.Top().column, c.wantColumn);
    EXPECT_EQ(cursor.Top().row, c.wantRow);
    EXPECT_EQ(cursor.Top().x, 100 + 20 * c.wantColumn);
    EXPECT_EQ(cursor.Top().y, 50 + 10 * c.wantRow);
  }
  cMenuCursor cursor;
  cursor.MoveGrid(2, 100, 50, 20, 10, -1, 4);  // negative size: nothing
  EXPECT_EQ(cursor.Top().x, 0);
}

TEST(MenuCursor, ListScrollsAndPages) {
  struct Case {
    int index, scroll, keys, page, wantIndex, wantScroll;
  } cases[] = {
      {3, 0, 8, 0, 4, 1},    // down past the last visible row scrolls
      {2, 0, 8, 0, 3, 0},
      {4, 4, 4, 0, 3, 3},    // up at the top visible row scrolls back
      {0, 0, 4, 0, 0, 0},    // clamped at the first item
      {9, 6, 8, 0, 9, 6},    // and at the last
      {1, 0, 2, 1, 4, 3},    // page right
      {5, 6, 2, 1, 9, 6},    // page right when fully scrolled: last item
      {7, 4, 1, 1, 4, 1},    // page left
      {2, 0, 1, 1, 0, 0},    // page left at the top: first item
  };
  for (const Case& c : cases) {
    cMenuCursor cursor;
    cursor.Top().row = c.index;
    int scroll = c.scroll;
    cursor.MoveList(c.keys, 1, scroll, 100, 20, 64, 4, 10, c.page);
    EXPECT_EQ(cursor.Top().row, c.wantIndex) << c.index << " " << c.keys;
    EXPECT_EQ(scroll, c.wantScroll) << c.index << " " << c.keys;
    EXPECT_EQ(cursor.Top().y, 100 + 20 * (c.wantIndex - c.wantScroll));
    EXPECT_EQ(cursor.Top().x, 64);
  }
  // Column lists move the column and x.
  cMenuCursor cursor;
  int scroll = 0;
  cursor.MoveList(8, 0, scroll, 10, 5, 7, 4, 0, 0);  // empty list
  EXPECT_EQ(cursor.Top().column, 0);
  EXPECT_EQ(cursor.Top().x, 10);
  EXPECT_EQ(cursor.Top().y, 7);
}

}  // namespace
