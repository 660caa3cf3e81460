// The characters of a list from some place on, taken in list order as the
// list grows at its end: what an index kept open over a pass or a step
// (the crowd index, the table of ids) takes in without walking again what
// it already holds.
#pragma once

#include <cstddef>
#include <iterator>

#include "chara/object_lists.h"

struct CharaListTail {
  std::size_t seenSize = 0;  // the list's size when last caught up
  CpuCharaList::iterator seenLast;  // its last element then (when seenSize > 0)

  void Reset() { seenSize = 0; }
  // Calls `take` for each character added since the last call (all of them
  // the first time, or when the list shrank: `restart` is then called first).
  template <class Restart, class Take>
  void Catch(CpuCharaList& list, Restart restart, Take take) {
    const std::size_t size = list.size();
    if (size == seenSize) return;
    auto from = list.begin();
    if (size < seenSize) {
      restart();
    } else if (seenSize > 0) {
      from = std::next(seenLast);
    }
    for (auto it = from; it != list.end(); ++it) take(*it);
    seenSize = size;
    if (size > 0) seenLast = std::prev(list.end());
  }
};
