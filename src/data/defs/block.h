// Block definitions: the cells of a stage's grid. A block lives in a palette
// list or in a stage's placed list (with its grid position) and may inherit
// field groups from a parent definition.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"
#include "data/event/condition.h"

struct DDSURFACEDATA;

class cEdBlock : public cRecord {
 public:
  static constexpr int kInheritGroups = 11;

  cEdBlock();
  void RegisterFields(std::uint32_t version) override;
  // cRecord::Clear, then collision 1, eleven switches off, no exception
  // group, graphic 0. Conditions and position stay.
  void Clear();

  // Base part, position, switches, conditions; the shot-sheet upgrade of
  // old files; then inheritance and validation.
  bool Load(cRecordFile& file) override;
  // Validation, then the same layout.
  bool Save(cRecordFile& file) override;

  void Validate();
  // Clears an item reference past its palette's item list.
  void CheckItemRef();
  void ApplyInherit();

  // The collision a character of `group` meets in a map cell holding this
  // block; `latch` is the cell's byte recording that its conditions held.
  std::uint8_t GetHitState(int group, std::uint8_t& latch) const;

  // The 32x32 icon at (x, y): the graphic's cell, then the mark when shown.
  // Drawn by the graphics side (chara/def_icons.cpp); loading and saving
  // definitions need no graphics.
  void DrawIcon(DDSURFACEDATA* target, int x, int y) const;

  std::uint8_t parentKind = 0;
  std::int16_t parentIndex = 0;
  std::string name;
  std::uint8_t condMode = 0;  // 0 every condition, 1 any
  std::uint8_t once = 0;
  std::int16_t graphic = 0;  // 0: an empty cell
  std::uint8_t sheet = 0;    // 0 block, 1 character, 2 item, 3 shot, 4 Bmp_CharaExc.dat picture
  std::int16_t column = 0;
  std::uint8_t layer = 0;  // 0 before the characters, 1 after them
  std::uint8_t hidden = 0;
  std::uint8_t markShown = 0;
  std::int16_t markNumber = 0;
  std::uint8_t collision = 1;        // 0 passes, 1 solid, 2 solid and deadly to the hero
  std::int8_t exceptGroup = -1;      // this group (0..7) is not hit; -1 none
  std::uint8_t special = 0;          // what the block does to a character on it
  std::int32_t specialX = 0;
  std::uint8_t itemKind = 0;
  std::int16_t itemIndex = 0;
  std::uint8_t fixed = 0;  // summoned or removed blocks leave the cell unchanged

  std::uint16_t x = 0, y = 0;
  std::vector<std::uint8_t> switches;
  std::vector<cEdCond> conds;
};

// The appearance test of a map cell: met when the block has no conditions,
// or when it has the once flag and the cell's latch is set; otherwise the
// conditions are evaluated against the hero (stage play's evaluator,
// data/data_hooks.h) and, when they hold, the latch becomes 1.
bool CheckBlockCond(const cEdBlock& block, std::uint8_t& latch);

// The shot sheet gained a first cell: graphics of files before this version
// move up by one, at most to the sheet's last cell.
constexpr std::uint32_t kShotSheetShiftedAt = 219;
constexpr std::int16_t kShotSheetLastCell = 119;
inline void ShiftOldShotGraphic(std::uint32_t version, std::uint8_t sheet, std::int16_t& graphic) {
  if (version < kShotSheetShiftedAt && sheet == 3)
    graphic = graphic >= kShotSheetLastCell ? kShotSheetLastCell : static_cast<std::int16_t>(graphic + 1);
}

extern void (*const BlockInheritTable[cEdBlock::kInheritGroups])(cEdBlock&, const cEdBlock&);
