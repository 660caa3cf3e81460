#include "data/database/effect_params.h"

#include <cmath>
#include <utility>

#include "base/checked_at.h"
#include "data/database/database.h"

namespace {

// The running time an entry is prepared with: a stored time at or below 0
// would divide by zero, so it counts as 1 (the element keeps its value).
int PreparedDuration(std::int32_t stored) { return stored > 0 ? stored : 1; }

// A character effect keeps a running time of 0 (a negative one counts as 0):
// it ends on its first step, so the step is taken past the whole span
// instead of dividing by the time.
std::int32_t CharaEffectDuration(std::int32_t stored) { return stored > 0 ? stored : 0; }

double StepPerFrame(std::int32_t from, std::int32_t to, int duration) {
  return std::fabs(static_cast<double>(to) - static_cast<double>(from)) / (duration * 6.0);
}

}  // namespace

void BuildCharaEffectParam(CharaEffectParam& entry, int n, int variant, cDatabase& db) {
  entry = CharaEffectParam();
  entry.number = static_cast<std::int16_t>(n);
  entry.variant = variant;
  cEdCharaEffect& element =
      variant == 1 ? CheckedAt(db.charaEffectWork, n) : CheckedAt(db.charaEffects, n);
  const int kind = element.kind;
  const std::int32_t duration = CharaEffectDuration(element.param[0]);
  switch (kind) {
    case 1: case 2: case 3: case 4: case 5: case 7: case 8: case 9: case 10:
    case 11: case 12: case 13: case 15: case 16:
      entry.duration = duration;
      if (variant == 1) std::swap(element.param[1], element.param[2]);
      entry.start = element.param[1];
      entry.end = element.param[2];
      entry.current = entry.start;
      entry.step = duration > 0 ? StepPerFrame(entry.start, entry.end, duration)
                                : std::fabs(static_cast<double>(entry.end) - entry.start) + 1.0;
      if (kind == 4 || kind == 5) entry.work1 = 0;
      break;
    case 6:
    case 14:
      entry.start = 0;
      entry.end = entry.duration = duration;
      entry.current = 0;
      entry.step = 1.0 / 6;
      entry.work1 = entry.work2 = 0;
      break;
    default:
      break;
  }
  if (kind != 0 && entry.start == entry.end) {
    entry.step = 1.0 / 6;
    entry.counter = 0;
  }
}

void BuildScrEffectParam(ScrEffectParam& entry, int n, int variant, cDatabase& db) {
  entry = ScrEffectParam();
  entry.number = n;
  entry.variant = variant;
  entry.fixed = 0;
  cEdScrEffect& element =
      variant == 1 ? CheckedAt(db.scrEffectWork, n) : CheckedAt(db.scrEffects, n);
  const int kind = element.kind;
  const int duration = PreparedDuration(element.param[0]);
  // Values 1..4 are parameters 2..5.
  std::int32_t* value = element.param + 1;
  switch (kind) {
    case 1:
      if (variant == 1) {
        std::swap(value[0], value[2]);
        std::swap(value[1], value[3]);
      }
      entry.current = 0;
      entry.step = 1.0 / 6;
      entry.work1 = value[0];
      entry.work2 = value[1];
      break;
    case 2:
    case 3:
      entry.current = 0;
      entry.shake = 0;
      entry.step = 1.0 / 6;
      entry.work1 = 0;
      break;
    case 4: case 5: case 6: case 7: case 9: case 10: case 11: case 12: case 13:
      if (variant == 1) std::swap(value[0], value[1]);
      entry.current = value[0];
      entry.step = StepPerFrame(value[0], value[1], duration);
      if (kind == 6 || kind == 7) entry.work1 = 0;
      if (value[0] == value[1]) {
        entry.fixed = 1;
        entry.step = 1.0 / 6;
        entry.counter = 0;
        entry.duration = duration;
      }
      break;
    case 8:
      entry.current = 0;
      entry.step = 1.0 / 6;
      entry.work1 = entry.work2 = 0;
      break;
    default:
      break;
  }
}
