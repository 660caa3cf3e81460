// An effect object of the stage (an animation from the Effect list). The
// scene keeps them by value in a list; the effects' own code gives them
// their contents, drawing and timing.
#pragma once

class cEffectObj {
 public:
  virtual ~cEffectObj() = default;
};
