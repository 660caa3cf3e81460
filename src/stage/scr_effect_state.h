// The running screen effect of the stage: its effect id (0 none), the entry
// of the prepared parameter table it runs, and three counters.
#pragma once

#include <cstdint>

struct cScrEffectState {
  std::int32_t id = 0;
  std::int32_t param = 0;  // entry of the prepared table; no address, so it hashes
  std::int32_t counter[3] = {};

  void Reset() { *this = cScrEffectState{}; }
};
