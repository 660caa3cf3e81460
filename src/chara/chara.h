// A character on the stage. For now it holds only what the project data
// reads of it; the characters' own code grows it.
#pragma once

#include <cstdint>
#include <vector>

#include "chara/sprite_source.h"

class cChara {
 public:
  cChara() = default;
  virtual ~cChara() = default;

  // The character variables; parameter changes read them by index from 0.
  std::vector<std::int32_t> variables;
  // "分身値": a running command's duration adds its time step once per unit,
  // and the per-clone fields of movements and shots are multiplied by it.
  std::int16_t cloneValue = 0;

  // Chooses the images and the cell of a sprite: `use` 0 (icons) needs no
  // character; sheet kinds 0 blocks, 1 characters, 2 items, 3 shots, 4 the
  // special pictures.
  static void SetSpriteSource(cSpriteSource& source, int use, int sheet, int number, int column,
                              const cChara* chara, int extra);
};
