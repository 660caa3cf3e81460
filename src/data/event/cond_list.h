// A command's own conditions: a use flag, the rule, and the conditions.
#pragma once

#include <cstdint>
#include <vector>

#include "base/record.h"
#include "data/event/condition.h"

class cCondList : public cRecord {
 public:
  cCondList() { Clear(); }
  void RegisterFields(std::uint32_t version) override;
  // Base part; the conditions are stored from version 766 on.
  bool Load(cRecordFile& file) override;
  bool Save(cRecordFile& file) override;

  std::uint8_t use = 0;   // nonzero: the handler tests the conditions first
  std::uint8_t rule = 0;  // 0 every condition, 1 at least one
  std::vector<cEdCond> conds;
};
