// An item on the stage, or the item a computer character carries. This
// first form holds the definition copy and the carried flag, and places
// the item on a cell.
#pragma once

#include <cstdint>

#include "chara/stage_obj.h"
#include "data/defs/item.h"

class cItem : public cStageObj {
 public:
  cItem();
  cItem(const cItem& other) = default;
  cItem& operator=(const cItem& other) = default;
  ~cItem() override = default;

  void InitFromDef(int id, cEdItem& def, int carried);
  void PlaceAtCell(int column, int row);
  void RescaleHook(int newFactor, int oldFactor) override;  // slot 4
  int SizeFactor() const { return def.size == 0 ? 1 : def.size; }

  cEdItem def;
  std::int32_t carried = 0;
};
