// The rules of the world map that do not depend on the scene: the cell
// index, which entry of a map point is active, cleared and passable, and
// the chosen entry's after-clear action that the stage end reads.
#pragma once

#include <cstdint>

class cWorldMapData;
class cWorldEventEntry;
class cProgress;

// x clamped into the map; a negative y gives x; y at most height - 1.
std::int64_t WorldCellIndex(const cWorldMapData& map, int x, int y);
// Whether the chip of the cell blocks the way.
bool WorldCellBlocked(const cWorldMapData& map, int x, int y);

// Comparison kind 0..7 of an entry's variable test (others fail): =, !=,
// >=, <=, >, <, divisible (value 0 counts as divisible), not divisible.
bool CompareEntryValue(std::int32_t v, std::int32_t value, int kind);

// The first entry of the map point whose switch, variable and best-total
// tests hold; -1 when none (or no such point).
int FindActiveEntry(const cWorldMapData& map, const cProgress& progress, int point);
bool IsEntryCleared(const cProgress& progress, const cWorldEventEntry& entry);
bool IsEntryPassable(const cProgress& progress, const cWorldEventEntry* entry);

// The entry the world map chose for the stage being played, or null when
// none is chosen or the pair no longer names an entry of the map.
const cWorldEventEntry* ChosenMapEntry();
// Its after-clear action: 0 back to the map (also with no entry), 1 the map
// starts over, 2 the ending.
int ChosenMapEntryAfterClear();
