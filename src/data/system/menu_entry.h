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

  std::int32_t enabled = 1;
  std::string label;
};
