// An effect object: an animation of the project's Effect list played once at
// a stage position, plain or stretched from the entry's cell size.
#pragma once

#include "base/anim_pattern.h"
#include "media/gfx/gfx_types.h"

class cDisplayHost;

// A rectangle in stage pixels (left, top, right, bottom).
struct DisplayRect {
  double left = 0, top = 0, right = 0, bottom = 0;
};

struct EffectObjRecord {
  int effectNumber = 0;
  double x = 0, y = 0;
  int width = 0, height = 0;
  int modal = 0;
};

class cEffectObj {
 public:
  cEffectObj() = default;
  explicit cEffectObj(const EffectObjRecord& record);
  // Centred on the overlap of two objects with a random jitter of up to
  // 4 x the size factor; a scalable entry grows by the factor when above 1.
  void CreateAt(int number, const DisplayRect& a, const DisplayRect& b, int sizeFactor);
  // One drawn frame: 1 when the animation has ended.
  int Draw(DDSURFACEDATA* target, int frozen, cDisplayHost& host);

  int effectNumber = 0;
  double x = 0, y = 0;
  int width = 0, height = 0;
  int scaled = 0;
  cAnimPattern animation;
  int modal = 0;

 private:
  void SetUpFrames();
};

// The effect number to use: a number with bit 15 set or past the Effect list
// is reported ("err V") and entry 0 is used.
int CheckedEffectNumber(int number);
