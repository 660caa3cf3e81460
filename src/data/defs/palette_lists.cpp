/*
 * Maps a palette kind to the matching definition list of the current data context. Kind 1 gives
 * the common palette's list and kind 2 the live stage's palette list. Any other kind, or a palette
 * the context lacks, gives null.
 */
#include "data/data_context.h"
#include "data/defs/palette_ref.h"
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"

std::vector<cEdBlock>* PaletteBlocks(std::uint8_t kind) {
  DataContext& data = CurrentData();
  if (kind == kParentCommon) return data.commonPalette ? &data.commonPalette->blocks : nullptr;
  if (kind == kParentStage) return data.liveStage ? &data.liveStage->blockPalette : nullptr;
  return nullptr;
}

std::vector<cEdChara>* PaletteCharas(std::uint8_t kind) {
  DataContext& data = CurrentData();
  if (kind == kParentCommon) return data.commonPalette ? &data.commonPalette->charas : nullptr;
  if (kind == kParentStage) return data.liveStage ? &data.liveStage->charaPalette : nullptr;
  return nullptr;
}

std::vector<cEdItem>* PaletteItems(std::uint8_t kind) {
  DataContext& data = CurrentData();
  if (kind == kParentCommon) return data.commonPalette ? &data.commonPalette->items : nullptr;
  if (kind == kParentStage) return data.liveStage ? &data.liveStage->itemPalette : nullptr;
  return nullptr;
}
