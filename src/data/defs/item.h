// Item definitions: what an item looks like, how it is picked up, and the
// commands its pick-up runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"
#include "data/event/command.h"
#include "data/event/condition.h"

struct DDSURFACEDATA;

class cEdItem : public cRecord {
 public:
  static constexpr int kInheritGroups = 13;

  cEdItem();
  void RegisterFields(std::uint32_t version) override;
  // cRecord::Clear, 13 switches off, then the item defaults. Position,
  // conditions and commands stay.
  void Clear();

  // Base part, position, switches, conditions, commands; the shot-sheet
  // upgrade; then inheritance and validation.
  bool Load(cRecordFile& file) override;
  bool Save(cRecordFile& file) override;

  void Validate();
  void ApplyInherit();
  // The palette reference check of every command (after Validate).
  void CheckPaletteRefs();

  // The 32x32 icon at (x, y): the graphic's cell, then the mark when shown.
  // Drawn by the graphics side (chara/def_icons.cpp); loading and saving
  // definitions need no graphics.
  void DrawIcon(DDSURFACEDATA* target, int x, int y) const;

  std::uint8_t parentKind = 0;
  std::int16_t parentIndex = 0;
  std::string name;
  std::uint8_t condMode = 0;
  std::uint8_t once = 0;
  std::int16_t kept1 = 0;
  std::int16_t kept2 = 0;
  std::int16_t graphic = 0;
  std::uint8_t sheet = 2;
  std::int16_t column = 0;
  std::uint8_t kept3 = 6;
  std::uint8_t hidden = 0;
  std::uint8_t markShown = 0;
  std::int16_t markNumber = 0;
  std::uint8_t pickUpKind = 0;     // 0 once, 1 any number of times, 2 never
  std::uint8_t pickUpDisplay = 1;  // the pick-up shows the item's graphic
  std::int8_t size = 1;
  std::int16_t pickUpSound = 0;  // Sound.dat entry

  std::uint16_t x = 0, y = 0;
  std::vector<std::uint8_t> switches;
  std::vector<cEdCond> conds;
  std::vector<cEdCmd> cmds;
};

// The item definition a reference names: kind 1 the common palette, kind 2
// the live stage's palette, the index within that list (entry 0 included);
// null for anything else, a negative index among it.
cEdItem* FindItemDef(std::uint8_t kind, std::int16_t index);

extern void (*const ItemInheritTable[cEdItem::kInheritGroups])(cEdItem&, const cEdItem&);
extern const char* const ItemPickUpKindNames[4];
