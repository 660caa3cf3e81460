// One scroll axis of the live stage (x or y): the view's position, the
// scroll limits, the stage between its margins, the far bound for objects,
// the map's cell count and pitch, and the auto-scroll.
#pragma once

#include <cstdint>

struct cScrollAxis {
  // Keeps the position inside [minimum, maximum - view]; reaching the
  // maximum exactly counts as standing at the edge. The argument is unused.
  void Clamp(int unused = 0);
  // One sub-step of automatic scrolling, then Clamp.
  void Step();
  // `value` in tenths of a pixel per frame, spread over the stage's sub-steps.
  void SetAutoScroll(int on, int value);
  // Limits in stage blocks (0 = the stage's first block); the high limit
  // never falls below the low one.
  void SetLimits(int a, int b, int limitLow, int limitHigh);

  double position = 0;        // left or top edge of the view in map pixels
  std::int32_t atEdge = 0;    // the last clamp moved the position
  std::int32_t axisIndex = 0; // 0 x, 1 y
  std::int32_t viewSize = 0;  // 640 or 480
  std::int32_t minimum = 0;   // current scroll limits
  std::int32_t maximum = 0;
  std::int32_t base = 0;      // the stage's first pixel: margin x 32
  std::int32_t limit = 0;     // the stage's end: (size + 10) x 32
  std::int32_t margin = 10;   // blocks
  std::int32_t objectBound = 0;  // far limit for objects
  std::int32_t cellCount = 0;
  std::int32_t pitch = 0;
  std::int32_t shift = 0;
  double autoSpeed = 0;       // pixels per sub-step
  std::int32_t autoScroll = 0;
};
