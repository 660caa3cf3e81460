/*
 * Defines block records, their field-group inheritance table and the appearance test of a map
 * cell. Load reads the base record and the definition head, shifts old shot graphics, copies
 * inherited groups from the parent, then validates; Save validates before writing. The condition
 * evaluator is an atomic pointer set from outside, and it is consulted only for blocks that have
 * conditions.
 */
#include "data/defs/block.h"

#include <atomic>

#include "data/data_hooks.h"
#include "data/defs/item.h"
#include "data/defs/palette_ref.h"
#include "data/defs/def_io.h"

namespace {

// Null until SetBlockCondEvaluator is called; while it is null, a block with conditions appears
// only through a set once-latch.
std::atomic<BlockCondEvaluator> blockCondEvaluator{nullptr};

using B = cEdBlock;

}  // namespace

// Eleven entries, one per inherit group; each copies only its own group's fields from parent p
// into b.
void (*const BlockInheritTable[cEdBlock::kInheritGroups])(cEdBlock&, const cEdBlock&) = {
    [](B& b, const B& p) { b.name = p.name; },
    [](B& b, const B& p) {
      b.conds = p.conds;
      b.condMode = p.condMode;
      b.once = p.once;
    },
    [](B& b, const B& p) {
      b.sheet = p.sheet;
      b.graphic = p.graphic;
      b.column = p.column;
    },
    [](B& b, const B& p) { b.layer = p.layer; },
    [](B& b, const B& p) { b.hidden = p.hidden; },
    [](B& b, const B& p) {
      b.markShown = p.markShown;
      b.markNumber = p.markNumber;
    },
    [](B& b, const B& p) { b.collision = p.collision; },
    [](B& b, const B& p) { b.exceptGroup = p.exceptGroup; },
    [](B& b, const B& p) {
      b.special = p.special;
      b.specialX = p.specialX;
    },
    [](B& b, const B& p) {
      b.itemKind = p.itemKind;
      b.itemIndex = p.itemIndex;
    },
    [](B& b, const B& p) { b.fixed = p.fixed; },
};

cEdBlock::cEdBlock() { Clear(); }

void cEdBlock::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField1(&parentKind);
  AddField2(&parentIndex);
  AddStringField(&name);
  AddField1(&condMode);
  AddField1(&once);
  AddField2(&graphic);
  AddField1(&sheet);
  AddField2(&column);
  AddField1(&layer);
  AddField1(&hidden);
  AddField1(&markShown);
  AddField2(&markNumber);
  AddField1(&collision);
  AddField1(&exceptGroup);
  AddField1(&special);
  AddField4(&specialX);
  AddField1(&itemKind);
  AddField2(&itemIndex);
  AddField1(&fixed);
}

void cEdBlock::Clear() {
  cRecord::Clear();
  collision = 1;
  // One zero byte per inherit group.
  switches.assign(kInheritGroups, 0);
  exceptGroup = -1;
  graphic = 0;
}

bool cEdBlock::Load(cRecordFile& file) {
  if (!cRecord::Load(file) || !ReadDefHead(file, *this)) return false;
  ShiftOldShotGraphic(file.Version(), sheet, graphic);
  // Inheritance runs before Validate, so a graphic copied from the parent decides whether
  // collision and fixed are cleared.
  ApplyInherit();
  Validate();
  return true;
}

bool cEdBlock::Save(cRecordFile& file) {
  Validate();
  cRecord::Save(file);
  WriteDefHead(file, *this);
  return true;
}

void cEdBlock::ApplyInherit() { ApplyInheritFrom(*this, BlockInheritTable); }

void cEdBlock::Validate() {
  ClearParentIfOutside(*this);
  // An empty cell is neither solid nor fixed.
  if (graphic == 0) {
    collision = 0;
    fixed = 0;
  }
}

void cEdBlock::CheckItemRef() {
  if (PaletteRefOutside<cEdItem>(itemKind, itemIndex)) {
    // An item reference outside its palette resets both kind and index to 0.
    itemKind = 0;
    itemIndex = 0;
  }
}

std::uint8_t cEdBlock::GetHitState(int group, std::uint8_t& latch) const {
  // The condition test comes first because it may set the latch even when the group exception then
  // returns 0.
  if (!CheckBlockCond(*this, latch)) return 0;
  if (group == exceptGroup) return 0;
  return collision;
}

bool CheckBlockCond(const cEdBlock& block, std::uint8_t& latch) {
  if (block.conds.empty()) return true;
  // A once-block with its latch set skips evaluation, so it stays present after its conditions
  // stop holding.
  if (block.once != 0 && latch != 0) return true;
  BlockCondEvaluator evaluate = blockCondEvaluator.load();
  if (evaluate == nullptr || !evaluate(block)) return false;
  // The latch is set only when the evaluator reports true; it is set even for blocks whose once
  // flag is 0.
  latch = 1;
  return true;
}

void SetBlockCondEvaluator(BlockCondEvaluator evaluator) { blockCondEvaluator = evaluator; }
