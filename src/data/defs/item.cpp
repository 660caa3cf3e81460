/*
 * Holds one item definition, loaded and saved like a character but with commands in place of
 * flows. Its head has no extra word, since ReadDefHead and WriteDefHead handle that word only for
 * types that have one. After reading, Load adjusts the shot graphic, copies the switched-on groups
 * from a palette parent through ItemInheritTable, and validates. FindItemDef resolves a palette
 * reference to an entry.
 */
#include "data/defs/item.h"

#include "data/data_context.h"
#include "data/database/database.h"
#include "data/defs/block.h"
#include "data/defs/palette_ref.h"
#include "data/event/event_limits.h"
#include "data/event/flow.h"
#include "data/defs/def_io.h"

namespace {
using I = cEdItem;
}  // namespace

const char* const ItemPickUpKindNames[4] = {"1回だけ取れる", "何回でも取れる", "取れない", ""};

// Entry i copies group i when switches[i] is on; the last group replaces the whole command list.
void (*const ItemInheritTable[cEdItem::kInheritGroups])(cEdItem&, const cEdItem&) = {
    [](I& b, const I& p) { b.name = p.name; },
    [](I& b, const I& p) {
      b.conds = p.conds;
      b.condMode = p.condMode;
      b.once = p.once;
    },
    [](I& b, const I& p) { b.kept1 = p.kept1; },
    [](I& b, const I& p) { b.kept2 = p.kept2; },
    [](I& b, const I& p) {
      b.sheet = p.sheet;
      b.graphic = p.graphic;
      b.column = p.column;
    },
    [](I& b, const I& p) { b.kept3 = p.kept3; },
    [](I& b, const I& p) { b.hidden = p.hidden; },
    [](I& b, const I& p) {
      b.markShown = p.markShown;
      b.markNumber = p.markNumber;
    },
    [](I& b, const I& p) { b.size = p.size; },
    [](I& b, const I& p) { b.pickUpKind = p.pickUpKind; },
    [](I& b, const I& p) { b.pickUpDisplay = p.pickUpDisplay; },
    [](I& b, const I& p) { b.pickUpSound = p.pickUpSound; },
    [](I& b, const I& p) { b.cmds = p.cmds; },
};

cEdItem::cEdItem() { Clear(); }

// The version is unused, so every file version reads the same item layout.
void cEdItem::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField1(&parentKind);
  AddField2(&parentIndex);
  AddStringField(&name);
  AddField1(&condMode);
  AddField1(&once);
  AddField2(&kept1);
  AddField2(&kept2);
  AddField2(&graphic);
  AddField1(&sheet);
  AddField2(&column);
  AddField1(&kept3);
  AddField1(&hidden);
  AddField1(&markShown);
  AddField2(&markNumber);
  // The file has the pick-up display before the pick-up kind.
  AddField1(&pickUpDisplay);
  AddField1(&pickUpKind);
  AddField1(&size);
  AddField2(&pickUpSound);
}

// Unlike a character, the item sets its defaults here directly; sheet 2 and kept3 6 repeat the
// member initialisers.
void cEdItem::Clear() {
  cRecord::Clear();
  switches.assign(kInheritGroups, 0);
  sheet = 2;
  graphic = 0;
  pickUpDisplay = 1;
  size = 1;
  kept3 = 6;
}

bool cEdItem::Load(cRecordFile& file) {
  if (!cRecord::Load(file) || !ReadDefHead(file, *this) || !LoadCmdList(cmds, file)) return false;
  ShiftOldShotGraphic(file.Version(), sheet, graphic);
  ApplyInherit();
  Validate();
  return true;
}

bool cEdItem::Save(cRecordFile& file) {
  Validate();
  cRecord::Save(file);
  WriteDefHead(file, *this);
  SaveCmdList(cmds, file);
  return true;
}

void cEdItem::ApplyInherit() { ApplyInheritFrom(*this, ItemInheritTable); }

// Commands are validated one by one, but unlike a character's empty flows, none are removed.
void cEdItem::Validate() {
  ClearParentIfOutside(*this);
  if (size <= 0) size = 1;
  const cDatabase* db = CurrentData().database;
  if (OutsideList(pickUpSound, db ? db->sounds.size() : 0)) pickUpSound = 0;
  for (cEdCmd& cmd : cmds) cmd.Validate();
}

void cEdItem::CheckPaletteRefs() {
  for (cEdCmd& cmd : cmds) cmd.CheckPaletteRefs();
}

cEdItem* FindItemDef(std::uint8_t kind, std::int16_t index) {
  if (kind != kParentCommon && kind != kParentStage) return nullptr;
  std::vector<cEdItem>* list = PaletteItems(kind);
  if (list == nullptr || PaletteIndexOutside(index, list->size())) return nullptr;
  // The pointer points into the palette's vector and stays valid only while that vector keeps its
  // storage.
  return &(*list)[static_cast<std::size_t>(index)];
}
