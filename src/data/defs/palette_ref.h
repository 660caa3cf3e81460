// References from a definition to an entry of a palette list: a kind (which
// palette) and a signed 16-bit index. Entry 0 of every list is the reserved
// default element, so index 0 names nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class cEdBlock;
class cEdChara;
class cEdItem;

enum ParentKind : std::uint8_t {
  kParentNone = 0,
  kParentCommon = 1,  // the common palette
  kParentStage = 2,   // the stage palette of the live stage
};

// "Not below the count": a negative index is outside as well, never taken
// as an entry.
inline bool PaletteIndexOutside(std::int32_t index, std::size_t count) {
  return index < 0 || static_cast<std::size_t>(index) >= count;
}

// The definition lists of the palette a kind names, in the current data
// context; null for kind 0, other kinds, or a context without that palette.
std::vector<cEdBlock>* PaletteBlocks(std::uint8_t kind);
std::vector<cEdChara>* PaletteCharas(std::uint8_t kind);
std::vector<cEdItem>* PaletteItems(std::uint8_t kind);

template <class T>
std::vector<T>* PaletteList(std::uint8_t kind);
template <>
inline std::vector<cEdBlock>* PaletteList<cEdBlock>(std::uint8_t kind) { return PaletteBlocks(kind); }
template <>
inline std::vector<cEdChara>* PaletteList<cEdChara>(std::uint8_t kind) { return PaletteCharas(kind); }
template <>
inline std::vector<cEdItem>* PaletteList<cEdItem>(std::uint8_t kind) { return PaletteItems(kind); }

// Whether a reference of kind 1 or 2 points outside its list (a missing
// palette counts as an empty list). Kinds other than 1 and 2 are never
// outside.
template <class T>
bool PaletteRefOutside(std::uint8_t kind, std::int32_t index) {
  if (kind != kParentCommon && kind != kParentStage) return false;
  const std::vector<T>* list = PaletteList<T>(kind);
  return PaletteIndexOutside(index, list ? list->size() : 0);
}

// Validation: a parent reference outside its list names nothing.
template <class T>
void ClearParentIfOutside(T& def) {
  if (PaletteRefOutside<T>(def.parentKind, def.parentIndex)) {
    def.parentKind = kParentNone;
    def.parentIndex = 0;
  }
}

// The inheritance of the three definition kinds: copies, from the parent
// the record names, the field groups whose switches are on. A reference
// outside its list only turns the kind to 0 (the index stays); kinds other
// than 1 and 2 copy nothing. `Table` holds one copy operation per group;
// switches beyond the table's groups are ignored.
template <class T, std::size_t Groups>
void ApplyInheritFrom(T& self, void (*const (&table)[Groups])(T&, const T&)) {
  if (self.parentIndex == 0 || self.parentKind == kParentNone) return;
  if (self.parentKind != kParentCommon && self.parentKind != kParentStage) return;
  std::vector<T>* list = PaletteList<T>(self.parentKind);
  if (PaletteIndexOutside(self.parentIndex, list ? list->size() : 0)) {
    self.parentKind = kParentNone;
    return;
  }
  const T& parent = (*list)[static_cast<std::size_t>(self.parentIndex)];
  if (&parent == &self) return;  // its own parent: nothing would change
  const std::size_t n = std::min(self.switches.size(), Groups);
  for (std::size_t i = 0; i < n; ++i)
    if (self.switches[i] != 0) table[i](self, parent);
}
