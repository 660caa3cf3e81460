#include "chara/chara_search.h"

#include <climits>
#include <cstddef>
#include <cstdlib>

#include "base/checked_at.h"
#include "chara/chara_ids.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/system/stage_settings.h"

namespace {

bool Compare(std::int32_t v, std::int32_t c, int op) {
  const long long lv = v;
  const long long lc = c;
  switch (op) {
    case 0: return v == c;
    case 1: return v != c;
    case 2: return v >= c;
    case 3: return v <= c;
    case 4: return v > c;
    case 5: return v < c;
    case 6: return c == 0 || std::llabs(lv) % std::llabs(lc) == 0;
    case 7: return c != 0 && std::llabs(lv) % std::llabs(lc) != 0;
    default: return false;
  }
}

long long DistanceTo(const cChara& c, int x, int y) {
  const long long cx = static_cast<long long>(c.screenLeft) + c.drawWidth / 2;
  const long long cy = static_cast<long long>(c.screenTop) + c.drawHeight / 2;
  return std::llabs(cy - y) + std::llabs(cx - x);
}

// A walk waits mostly on reading characters scattered in memory: it asks for
// the screen box of the one a few places ahead while it measures this one.
constexpr std::size_t kLookAhead = 4;

void LookAhead(CharaSpan list, std::size_t i) {
  if (i + kLookAhead < list.size() && list[i + kLookAhead]) __builtin_prefetch(&list[i + kLookAhead]->screenLeft);
}

// The nearest candidate that passes `accept` and the filters; ties keep the earlier one.
template <class Accept>
cChara* Nearest(int x, int y, CharaSpan list, const CharaFilter& filter, Accept accept) {
  long long best = INT_MAX;
  cChara* found = nullptr;
  // A candidate no nearer than the best so far cannot win: its tests are
  // skipped, unless a variable filter may report a bad index on the way.
  const bool testEvery = filter.byVariable != 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    LookAhead(list, i);
    cChara* c = list[i];
    if (!c) continue;
    const long long d = DistanceTo(*c, x, y);
    if (d >= best && !testEvery) continue;
    if (!accept(*c) || !PassesFilter(*c, filter)) continue;
    if (d < best) {
      best = d;
      found = c;
    }
  }
  return found;
}

// Mode 0: the nearest present one on screen, else the nearest present one off
// screen. Without a variable filter the tests have no side effects, so one
// walk keeps both bests; with one, the two walks keep the order of its
// bad-index reports.
cChara* NearestOnScreenFirst(int x, int y, CharaSpan list, const CharaFilter& filter) {
  if (filter.byVariable) {
    cChara* found = Nearest(x, y, list, filter, [](const cChara& c) { return c.present && c.onScreen; });
    if (found) return found;
    return Nearest(x, y, list, filter, [](const cChara& c) { return c.present && !c.onScreen; });
  }
  long long bestOn = INT_MAX, bestOff = INT_MAX;
  cChara* on = nullptr;
  cChara* off = nullptr;
  for (std::size_t i = 0; i < list.size(); ++i) {
    LookAhead(list, i);
    cChara* c = list[i];
    if (!c) continue;
    const long long d = DistanceTo(*c, x, y);
    // The on-screen best stays 2147483647 until one is found, so this
    // skips only candidates that could win neither walk.
    if (d >= bestOn) continue;
    if (!c->present) continue;
    if (c->onScreen) {
      if (d < bestOn && PassesFilter(*c, filter)) {
        bestOn = d;
        on = c;
      }
    } else if (!on && d < bestOff && PassesFilter(*c, filter)) {
      bestOff = d;
      off = c;
    }
  }
  return on ? on : off;
}

}  // namespace

bool PassesFilter(const cChara& c, const CharaFilter& f) {
  if (c.defeated) return false;
  if (f.byCharaId && c.def.charaId != f.charaId) return false;
  if (f.byVariable) {
    if (!Compare(CheckedAt(c.variables, f.variableIndex), f.value, f.op)) return false;
  }
  if (f.excludeId && c.id == f.id) return false;
  if (f.excludeInvincible1 && c.def.invincible == 1) return false;
  if (f.excludeInvincible2 && c.def.invincible == 2) return false;
  if (f.excludeBlockCharas && c.def.blockChara != 0) return false;
  return true;
}

cChara* FindCharaById(int id) {
  const CharaWorld& w = World();
  if (w.heroes)
    for (cHero& h : *w.heroes)
      if (h.id == id) return &h;
  if (!w.charas) return nullptr;
  if (cCpuChara* found = nullptr; cCharaIds::Find(*w.charas, id, found)) return found;
  // A removed character has left the stage; only its erasure waits.
  for (cCpuChara& c : *w.charas)
    if (!c.removed && c.id == id) return &c;
  return nullptr;
}

cChara* FindFirstChara(CharaSpan list, const CharaFilter& filter) {
  for (cChara* c : list)
    if (c && PassesFilter(*c, filter)) return c;
  return nullptr;
}

cChara* FindBackRef(const std::vector<CharaRef>& refs, int slot, int anyGroup, int group, const CharaFilter& filter) {
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    if (it->slot != slot || !it->chara) continue;
    if (!anyGroup && it->chara->group != group) continue;
    if (PassesFilter(*it->chara, filter)) return it->chara;
  }
  return nullptr;
}

cChara* FindNearestChara(int x, int y, CharaSpan list, int mode, const CharaFilter& filter) {
  switch (mode) {
    case 0: return NearestOnScreenFirst(x, y, list, filter);
    case 1: return Nearest(x, y, list, filter, [](const cChara& c) { return c.present != 0; });
    case 2: return Nearest(x, y, list, filter, [](const cChara& c) { return c.present && c.onScreen; });
    default: return nullptr;
  }
}

cChara* NearestToPoint(int x, int y, CharaSpan list) {
  CharaFilter filter;
  filter.excludeInvincible2 = 1;
  return FindNearestChara(x, y, list, settings::VisibleTargetsOnly(LiveStageValues()) ? 2 : 0, filter);
}

cChara* CenterPoint(const cStageObj& object, CharaSpan list) {
  return NearestToPoint(object.ScreenCenterX(), object.ScreenCenterY(), list);
}
