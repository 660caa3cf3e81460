// What the three definition kinds store after their base part and before
// their own lists: the grid position, a character's extra word, the inherit
// switches and the appearance conditions.
#pragma once

#include "base/record_file.h"
#include "data/event/condition.h"
#include "data/list_io.h"

template <class Def>
bool ReadDefHead(cRecordFile& file, Def& def) {
  if (!file.ReadU16(def.x) || !file.ReadU16(def.y)) return false;
  if constexpr (requires { def.extra; }) {
    if (!file.ReadU32(def.extra)) return false;
  }
  return ReadByteList(file, def.switches) && LoadCondList(def.conds, file);
}

template <class Def>
void WriteDefHead(cRecordFile& file, Def& def) {
  file.WriteU16(def.x);
  file.WriteU16(def.y);
  if constexpr (requires { def.extra; }) file.WriteU32(def.extra);
  WriteByteList(file, def.switches);
  SaveCondList(def.conds, file);
}
