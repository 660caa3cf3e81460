// The animator of a character's draw effect: a value run at a constant speed
// from the entry's start to its end (or a time run to the entry's duration),
// forward, backward, or forward then backward, once or repeated.
#pragma once

#include <cstdint>

#include "data/database/effect_params.h"

// The animator shares the prepared entries' layout (`number` the entry).
class cCharaEffectAnim : public CharaEffectParam {
 public:
  // Takes prepared entry n of the forward table (the backward one in mode 1).
  void Start(int effectNumber, int mode, int repeat);
  // Again from the prepared entry; mode 2 first turns round.
  void Restart();
  // Advances one frame: 1 when the run has ended (and does not start again).
  int Step();

 private:
  void Load(const CharaEffectParam& entry);
};
