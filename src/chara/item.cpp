/*
 * Builds stage items from their definitions. InitFromDef copies the definition, sizes the judge
 * box from the stage's item hit size and gives the command list to the registered expander, if
 * there is one. PlaceAtCell puts the item on a grid cell after the axis margins, and RescaleHook
 * raises it when its size factor grows.
 */
#include "chara/item.h"

#include "chara/chara_math.h"
#include "chara/chara_world.h"
#include "data/stage/stage_data.h"

namespace {
// Frames 0 and 1 alternate every 15 ticks, uninterruptible.
const int kItemSteps[] = {0, 15, 1, 1, 15, 1, kAnimLoop, 0, 1};
const int* const kItemPatterns[] = {kItemSteps, nullptr};
ItemCommandExpander commandExpander = nullptr;
}  // namespace

void SetItemCommandExpander(ItemCommandExpander expander) { commandExpander = expander; }

cItem::cItem() = default;

void cItem::InitFromDef(int newId, cEdItem& source, int isCarried) {
  if (source.size == 0) source.size = 1;
  def = source;
  const cStageData& stage = LiveStageValues();
  const int w = stage.itemHit[0];
  const int h = stage.itemHit[1];
  Init(newId, 0, 0, 0, def.graphic, kItemPatterns, 0, 16 - HalfDiv(w), 16 - HalfDiv(h), w, h, 32, 32, 0, 1, 0);
  scrollFollower = 0;
  carried = isCarried;
  if (carried)
    present = 1;
  else
    SetScale(SizeFactor(), 1);
  if (commandExpander) commandExpander(def.cmds);
}

void cItem::PlaceAtCell(int column, int row) {
  x = static_cast<double>(WrapAdd(column, AxisX().margin)) * 32 + baseDrawInsetX + 0.5;
  y = static_cast<double>(WrapAdd(row, AxisY().margin)) * 32 + baseDrawInsetY;
  Rescale(SizeFactor(), 1);
  KeepInAreaXByMode(2);
  KeepInAreaYByMode(2);
}

void cItem::RescaleHook(int newFactor, int oldFactor) {
  if (newFactor == oldFactor) return;
  // Keeps the item's feet in place: going from factor 1 to 2 with base judge height 24 and inset 8
  // lifts y by 32.
  y -= static_cast<double>(WrapSub(newFactor, oldFactor)) * (baseJudgeHeight + baseDrawInsetY);
  KeepInAreaYByMode(2);
}
