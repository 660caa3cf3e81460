// One menu entry of the system data's menus: an enabled flag and a label.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"

class cCmd : public cRecord {
 public:
  cCmd();
  cCmd(int enabled, std::string label);
  void RegisterFields(std::uint32_t version) override;

  // The index of the row-th enabled entry (rows from 0); 0 and a debug box
  // when there is none.
  static int GetCmdNum(int row, const std::vector<cCmd>& menu);
  // The number of enabled entries.
  static int GetCmdCount(const std::vector<cCmd>& menu);
  // The left edge of the menu's box centred on `centreX`: the widest
  // enabled label plus one character, 16 pixels each; the centre itself
  // when every enabled label is empty.
  static int GetCmdLeft(int centreX, const std::vector<cCmd>& menu);
  // The widest enabled label in characters.
  static int WidestLabel(const std::vector<cCmd>& menu);
  // The box and the enabled labels at (x, y), a row of 16 pixels each;
  // nothing when every enabled label is empty. Drawn by the graphics side
  // (stage/cmd_menu_draw.cpp); menus that are only counted need no graphics.
  static void DrawCmdList(struct DDSURFACEDATA* target, int x, int y, const std::vector<cCmd>& menu);

  std::int32_t enabled = 1;
  std::string label;
};
