// The nearest-character search as plainly stated, for comparing the real one
// against: every candidate of the list tested, a strictly nearer one
// replaces the best, which starts at 2147483647; mode 0 walks the list a
// second time only when the first walk found nobody.
#pragma once

#include <climits>
#include <cstdlib>
#include <vector>

#include "chara/chara.h"
#include "chara/chara_search.h"

namespace qmtest {

inline cChara* PlainNearest(int x, int y, const std::vector<cChara*>& list, int mode, const CharaFilter& filter) {
  auto walk = [&](auto accept) {
    long long best = INT_MAX;
    cChara* found = nullptr;
    for (cChara* c : list) {
      if (!c || !accept(*c) || !PassesFilter(*c, filter)) continue;
      const long long cx = static_cast<long long>(c->screenLeft) + c->drawWidth / 2;
      const long long cy = static_cast<long long>(c->screenTop) + c->drawHeight / 2;
      const long long d = std::llabs(cy - y) + std::llabs(cx - x);
      if (d < best) {
        best = d;
        found = c;
      }
    }
    return found;
  };
  auto onScreen = [](const cChara& c) { return c.present && c.onScreen; };
  switch (mode) {
    case 0:
      if (cChara* c = walk(onScreen)) return c;
      return walk([](const cChara& c) { return c.present && !c.onScreen; });
    case 1: return walk([](const cChara& c) { return c.present != 0; });
    case 2: return walk(onScreen);
    default: return nullptr;
  }
}

}  // namespace qmtest
