// A palette: the block, character and item definitions stages are built
// from. The common palette is shared by every stage and read once at
// start-up from data\CommonPalette.cplt4; each stage carries its own.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "base/record.h"
#include "data/defs/block.h"
#include "data/defs/chara.h"
#include "data/defs/item.h"

class cEdPalette : public cRecord {
 public:
  // Each list holds exactly one default element.
  cEdPalette();
  void RegisterFields(std::uint32_t version) override;

  // The three lists; entry 0 of each non-empty list reset to the defaults,
  // every inherit switch off, then Validate.
  bool Load(cRecordFile& file) override;
  bool Save(cRecordFile& file) override;
  // At least two entries per list, then every definition's validation and
  // reference checks.
  void Validate();

  std::vector<cEdBlock> blocks;
  std::vector<cEdChara> charas;
  std::vector<cEdItem> items;
};

extern cEdPalette CommonPalette;

// The palette-list steps that stage files share with palette files.
// Reads a u32 count and that many default definitions, each loaded in turn
// (each applies its inheritance while the list fills).
bool LoadDefList(cRecordFile& file, std::vector<cEdBlock>& list);
bool LoadDefList(cRecordFile& file, std::vector<cEdChara>& list);
bool LoadDefList(cRecordFile& file, std::vector<cEdItem>& list);

// Entry 0 of a list that is not empty becomes the kind's default.
template <class T>
void ResetEntryZero(std::vector<T>& list) {
  if (!list.empty()) list[0].Clear();
}

// Entries 0 and 1 always exist: a shorter list gets default definitions.
template <class T>
void FillUpDefList(std::vector<T>& list) {
  if (list.size() < 2) list.resize(2);
}

// Each definition's validation, then its reference checks: a block's item,
// the palette references of the commands of characters and items.
template <class T>
void ValidateDefs(std::vector<T>& list) {
  for (T& def : list) {
    def.Validate();
    if constexpr (std::is_same_v<T, cEdBlock>)
      def.CheckItemRef();
    else
      def.CheckPaletteRefs();
  }
}

template <class T>
void WriteDefList(cRecordFile& file, std::vector<T>& list) {
  file.WriteU32(static_cast<std::uint32_t>(list.size()));
  for (T& def : list) def.Save(file);
}
