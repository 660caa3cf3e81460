// The game wait and message commands' definitions as the tests write them:
// a message built parameter by parameter, in a flow or an event list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/event/command.h"

namespace msgcmd {

constexpr int kMessageKind = 19;
constexpr int kEventMessageKind = 4;

// Message parameters the tests set.
constexpr int kPosition = 0, kDisplay = 6, kTenths = 7, kStopGame = 8, kExpand = 9, kRefresh = 11, kHasId = 12,
              kId = 13, kCloseById = 15, kRefreshInterval = 16, kOneFrame = 17;

struct Msg {
  std::vector<std::int32_t> p = std::vector<std::int32_t>(18, 0);
  std::string text = "ABC";

  Msg() { p[kDisplay] = 1; }  // until the stage ends: no time-out of its own
  Msg& Set(int i, int v) {
    p[static_cast<std::size_t>(i)] = v;
    return *this;
  }
  Msg& Text(std::string t) {
    text = std::move(t);
    return *this;
  }
  Msg& WithId(int id) { return Set(kHasId, 1).Set(kId, id); }
  Msg& KeyWait() { return Set(kDisplay, 0).Set(kStopGame, 1); }
  cEdCmd Def(bool event = true) const {
    cEdCmd c;
    c.family = event ? cEdCmd::kEventFamily : 0;
    c.kind = static_cast<std::uint8_t>(event ? kEventMessageKind : kMessageKind);
    c.params = p;
    c.text = text;
    return c;
  }
};

cEdCmd GameWaitDef(int tenths) {
  cEdCmd c;
  c.family = cEdCmd::kEventFamily;
  c.kind = 3;
  c.params = {tenths};
  return c;
}

}  // namespace msgcmd
