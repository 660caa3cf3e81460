// Finding characters: by id, the first that passes a filter in a list, the
// most recent back reference of a slot, and the nearest to a point.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/node_pool.h"

class cChara;
class cCpuChara;
class cStageObj;
struct CharaRef;

// The filters of the searches; a field applies only when its flag is set.
struct CharaFilter {
  std::int32_t byCharaId = 0;
  std::uint8_t charaId = 0;
  std::int32_t byVariable = 0;
  std::int32_t variableIndex = 0;
  std::int32_t value = 0;
  std::int32_t op = 0;  // 0 =, 1 !=, 2 >=, 3 <=, 4 >, 5 <, 6 divisible, 7 not divisible
  std::int32_t excludeId = 0;
  std::int32_t id = 0;
  std::int32_t excludeInvincible1 = 0;
  std::int32_t excludeInvincible2 = 0;
  std::int32_t excludeBlockCharas = 0;
};

// Whether a candidate passes the filters (defeated characters never do).
bool PassesFilter(const cChara& candidate, const CharaFilter& filter);

// The characters a search walks, in order: a group's members
// (CharaGroup::Members) or a caller's own few.
using CharaSpan = std::span<cChara* const>;

// The hero with the id, else the first character of the list with it that
// has not been removed, or null.
cChara* FindCharaById(int id);
cChara* FindFirstChara(CharaSpan list, const CharaFilter& filter);
cChara* FindBackRef(const std::vector<CharaRef>& refs, int slot, int anyGroup, int group, const CharaFilter& filter);
// Mode 0 on screen first, then off screen; 1 every present one; 2 present
// and on screen only. Distance: Manhattan distance of the drawn centres.
cChara* FindNearestChara(int x, int y, CharaSpan list, int mode, const CharaFilter& filter);
cChara* NearestToPoint(int x, int y, CharaSpan list);
// From an object's own drawn centre (homing shots).
cChara* CenterPoint(const cStageObj& object, CharaSpan list);
