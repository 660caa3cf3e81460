/*
 * Keeps one scroll axis inside its limits. SetLimits turns block limits into pixel bounds,
 * SetAutoScroll sets a speed per sub-step, and Step moves by that speed and then clamps.
 */
#include "display/scroll_axis.h"

#include <cstdint>

#include "data/data_context.h"
#include "data/stage/stage_data.h"

void cScrollAxis::Clamp(int) {
  if (position < minimum) {
    position = minimum;
    atEdge = 1;
  } else if (position + viewSize >= maximum) {
    position = static_cast<double>(maximum) - viewSize;
    if (position < minimum) position = minimum;
    atEdge = 1;
  } else {
    atEdge = 0;
  }
}

void cScrollAxis::Step() {
  position += autoSpeed;
  Clamp(0);
}

void cScrollAxis::SetAutoScroll(int on, int value) {
  if (on) {
    const cStageData* stage = CurrentData().liveStage;
    const double subSteps = stage != nullptr && stage->subStepsD > 0 ? stage->subStepsD : 1.0;
    // Example: value 20 over 4 sub-steps gives 0.5 pixels per sub-step, 2 per frame. With no live
    // stage, or with non-positive sub-steps, there is one sub-step.
    autoSpeed = value * 0.1 / subSteps;
    autoScroll = 1;
  } else {
    autoSpeed = 0.0;
    autoScroll = 0;
  }
}

void cScrollAxis::SetLimits(int a, int b, int limitLow, int limitHigh) {
  // Block numbers come from stage files and commands: the products are
  // taken in 64 bits and saturated, so no value can wrap.
  auto clampInt = [](long long v) {
    return static_cast<std::int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
  };
  // Example: base 320 and a = 5 give 480; b = 9 gives 320 + 10 x 32 = 640, the pixel after block
  // 9.
  minimum = limitLow ? clampInt(static_cast<long long>(base) + static_cast<long long>(a) * 32) : base;
  if (limitHigh) {
    maximum = clampInt(static_cast<long long>(base) + (static_cast<long long>(b) + 1) * 32);
    if (maximum < minimum) maximum = minimum;
  } else {
    maximum = limit;
  }
}
