// A character on the stage. For now it holds only what the project data
// reads of it; the characters' own code grows it.
#pragma once

#include <cstdint>
#include <vector>

class cChara {
 public:
  cChara() = default;
  virtual ~cChara() = default;

  // The character variables; parameter changes read them by index from 0.
  std::vector<std::int32_t> variables;
  // "分身値": a running command's duration adds its time step once per unit,
  // and the per-clone fields of movements and shots are multiplied by it.
  std::int16_t cloneValue = 0;
};
