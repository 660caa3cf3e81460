// The animator of the running screen effect: a value run from the entry's
// start to its end value (or a time run to the entry's duration), forward,
// backward, or forward then backward, once or repeated.
#pragma once

#include "data/database/effect_params.h"

class cEdScrEffect;

// The running animator shares the prepared entries' layout: `number` is the
// effect (0 in the scene's animator: none runs).
class cScrEffectAnim : public ScrEffectParam {
 public:
  // Takes prepared entry n of the forward table (the backward one in mode 1).
  void Start(int effectNumber, int mode, int repeat);
  // Again from the prepared entry; mode 2 first turns round.
  void Restart();
  // Advances one frame: 1 when the run has ended (and does not start again).
  int Step(double start, double end, double step);
  // Every field of the prepared entry but the number, mode, repeat, variant
  // and reserved counter.
  void Load(const ScrEffectParam& entry);
  // The element the entry was prepared from (of the working list in the
  // backward variant); element 0 through the checked path when out of range.
  cEdScrEffect& Element() const;
};
