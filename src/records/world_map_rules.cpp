/*
 * Answers world-map questions from the map data and the progress alone: which cell a position
 * falls in and whether its chip blocks the way, which entry of a map point is active, and whether
 * an entry is cleared or passable. ChosenMapEntry reads the point and entry stored in the global
 * progress against the global world map. The stage end uses it to look up the chosen entry's
 * after-clear action.
 */
#include "records/world_map_rules.h"

#include <algorithm>

#include "base/checked_at.h"
#include "data/worldmap/world_map.h"
#include "records/progress.h"

std::int64_t WorldCellIndex(const cWorldMapData& map, int x, int y) {
  x = std::clamp(x, 0, std::max(0, map.width - 1));
  if (y < 0) return x;
  y = std::min(y, map.height - 1);
  // Rows are 1 << shift cells apart: with shift 6, the cell (3, 2) gives 3 + 128 = 131. A map of
  // height 0 caps y at -1, which the max then lifts to 0.
  return static_cast<std::int64_t>(x) + (static_cast<std::int64_t>(std::max(0, y)) << map.shift);
}

bool WorldCellBlocked(const cWorldMapData& map, int x, int y) {
  if (map.cells.empty() || map.chips.empty()) return false;
  const std::int64_t index = WorldCellIndex(map, x, y);
  // Both indexes are capped at INT32_MAX before narrowing to int, so a large value cannot wrap to
  // a negative index.
  const std::uint32_t chip = CheckedAt(map.cells, static_cast<int>(std::min<std::int64_t>(index, INT32_MAX)));
  return CheckedAt(map.chips, static_cast<int>(std::min<std::uint32_t>(chip, INT32_MAX))).blocked != 0;
}

bool CompareEntryValue(std::int32_t v, std::int32_t value, int kind) {
  // Wide arithmetic: |INT_MIN| and a remainder by -1 never trap.
  const std::int64_t magnitude = v < 0 ? -static_cast<std::int64_t>(v) : v;
  switch (kind) {
    case 0: return v == value;
    case 1: return v != value;
    case 2: return v >= value;
    case 3: return v <= value;
    case 4: return v > value;
    case 5: return v < value;
    // Divisibility is tested on the absolute value of v, so -9 with value 3 holds for kind 6. A
    // value of 0 holds for kind 6 and fails kind 7, and in neither case is a division done.
    case 6: return value == 0 || magnitude % value == 0;
    case 7: return value != 0 && magnitude % value != 0;
    default: return false;
  }
}

int FindActiveEntry(const cWorldMapData& map, const cProgress& progress, int point) {
  if (point < 0 || point >= static_cast<int>(map.events.size())) return -1;
  const std::vector<cWorldEventEntry>& entries = map.events[static_cast<std::size_t>(point)].entries;
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const cWorldEventEntry& e = entries[static_cast<std::size_t>(i)];
    // A switch of 0 or below and a variable of 0 mean no test. Entries are tried in order, and the
    // first one that passes every test wins.
    if (e.progressSwitch > 0 && CheckedAt(progress.m_vecSwitch, e.progressSwitch) == 0) continue;
    if (e.variable != 0 && !CompareEntryValue(CheckedAt(progress.m_vecVariable, e.variable), e.value, e.comparison))
      continue;
    // The best total must be at least the entry's required total.
    if (progress.m_nBestTotal < e.requiredTotal) continue;
    return i;
  }
  return -1;
}

bool IsEntryCleared(const cProgress& progress, const cWorldEventEntry& entry) {
  return CheckedAt(progress.m_vecSwitch, entry.clearSwitch) != 0;
}

bool IsEntryPassable(const cProgress& progress, const cWorldEventEntry* entry) {
  if (!entry) return false;
  // An entry is passable through its own flag or once its clear switch is on; a null entry is
  // never passable.
  return entry->passable != 0 || IsEntryCleared(progress, *entry);
}

const cWorldEventEntry* ChosenMapEntry() {
  const int point = Progress.m_nMapPoint;
  const int entry = Progress.m_nMapEntry;
  // Both stored indexes are range-checked, so an out-of-range point or entry gives null instead of
  // indexing past the map.
  if (point < 0 || point >= static_cast<int>(WorldMap.events.size())) return nullptr;
  const std::vector<cWorldEventEntry>& entries = WorldMap.events[static_cast<std::size_t>(point)].entries;
  if (entry < 0 || entry >= static_cast<int>(entries.size())) return nullptr;
  return &entries[static_cast<std::size_t>(entry)];
}

int ChosenMapEntryAfterClear() {
  const cWorldEventEntry* entry = ChosenMapEntry();
  return entry ? entry->afterClear : 0;
}
