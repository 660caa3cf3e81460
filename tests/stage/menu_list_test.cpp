// Menu lists: counting, rows over disabled entries, the centred left edge.
#include <gtest/gtest.h>

#include <vector>

#include "data/system/menu_entry.h"
#include "platform/os/text.h"

namespace {

TEST(MenuList, RowsSkipDisabledEntries) {
  const std::vector<cCmd> menu = {cCmd(1, "quit"), cCmd(0, "continue"), cCmd(1, "restart"), cCmd(0, "map")};
  EXPECT_EQ(cCmd::GetCmdCount(menu), 2);
  EXPECT_EQ(cCmd::GetCmdNum(0, menu), 0);
  EXPECT_EQ(cCmd::GetCmdNum(1, menu), 2);
  EXPECT_EQ(cCmd::GetCmdNum(2, menu), 0);  // no such row
  EXPECT_EQ(cCmd::GetCmdNum(-1, menu), 0);
}

TEST(MenuList, LeftEdgeCentresTheWidestEnabledLabel) {
  struct Case {
    std::vector<cCmd> menu;
    int left;
  } cases[] = {
      {{cCmd(1, Sjis("しゅうりょう")), cCmd(1, Sjis("つづける"))}, 320 - (7 * 16) / 2},
      {{cCmd(1, "ab"), cCmd(0, "a much longer label")}, 320 - (3 * 16) / 2},  // disabled labels do not count
      {{cCmd(1, ""), cCmd(1, "")}, 320},                                    // all empty: the centre
      {{}, 320},
  };
  for (const Case& c : cases) EXPECT_EQ(cCmd::GetCmdLeft(320, c.menu), c.left);
}

}  // namespace
