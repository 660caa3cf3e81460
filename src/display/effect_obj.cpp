/*
 * Creates and draws effect objects from the project's Effect list, each played once. An object
 * comes from a saved record or from CreateAt, centred on the overlap of two rectangles. Both paths
 * check the number through CheckedEffectNumber and set up a one-pattern animation from the
 * prepared effect patterns. Draw advances that animation, blits its current cell from the host's
 * effect sheet, and returns 1 once it ends.
 */
#include "display/effect_obj.h"

#include <algorithm>
#include <cstdint>

#include "base/checked_at.h"
#include "base/string_helpers.h"
#include "data/database/database.h"
#include "media/gfx/back_end.h"
#include "media/gfx/blit.h"
#include "display/display_host.h"
#include "display/display_math.h"

namespace {

bool Overlap(const DisplayRect& a, const DisplayRect& b) {
  // Edges are inclusive, so rectangles sharing a single pixel column or row overlap.
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

int CheckedEffectNumber(int number) {
  const size_t count = GameDatabase.effects.size();
  if ((number & 0x8000) != 0 || number < 0 || static_cast<size_t>(number) >= count) {
    checked_detail::ReportBadIndex('V', number, count, 100);
    return 0;
  }
  return number;
}

cEffectObj::cEffectObj(const EffectObjRecord& r)
    : effectNumber(CheckedEffectNumber(r.effectNumber)), x(r.x), y(r.y), width(r.width), height(r.height),
      modal(r.modal) {
  const cEdEffect& entry = CheckedAt(GameDatabase.effects, effectNumber);
  // A saved width that differs from the entry's cell width marks the object as stretched.
  scaled = entry.cellWidth != width ? 1 : 0;
  SetUpFrames();
}

void cEffectObj::CreateAt(int number, const DisplayRect& a, const DisplayRect& b, int sizeFactor) {
  effectNumber = CheckedEffectNumber(number);
  const cEdEffect& entry = CheckedAt(GameDatabase.effects, effectNumber);
  // A factor of 3 on a 16x16 scalable cell gives 48x48 and a jitter range of -12 to 12. A
  // non-scalable entry always uses 1.
  const int f = entry.scalable ? static_cast<std::int8_t>(sizeFactor) : 1;
  if (f > 1) {
    scaled = 1;
    width = ClampToInt(std::int64_t{f} * entry.cellWidth);
    height = ClampToInt(std::int64_t{f} * entry.cellHeight);
  } else {
    scaled = 0;
    width = entry.cellWidth;
    height = entry.cellHeight;
  }
  DisplayRect o;
  // Without an overlap, `o` stays all zero and the effect centres near stage pixel (0, 0).
  if (Overlap(a, b)) {
    o.left = std::max(a.left, b.left);
    o.top = std::max(a.top, b.top);
    o.right = std::min(a.right, b.right);
    o.bottom = std::min(a.bottom, b.bottom);
  }
  // Left 100 and right 131 give a span of 32, half 16; with width 48, x = 100 + 16 - 24 = 92.
  x = o.left + (TruncToInt(o.right - o.left + 1) >> 1) - (width >> 1);
  y = o.top + (TruncToInt(o.bottom - o.top + 1) >> 1) - (height >> 1);
  x += RandRange(-4 * f, 4 * f);
  y += RandRange(-4 * f, 4 * f);
  SetUpFrames();
}

void cEffectObj::SetUpFrames() {
  const auto& patterns = GamePreparedTables.effectPatterns;
  int n = effectNumber;
  // The pattern table is checked on its own; an empty table leaves the animation with no pattern.
  if (n < 0 || static_cast<size_t>(n) >= patterns.size()) {
    checked_detail::ReportBadIndex('V', n, patterns.size(), 16);
    n = 0;
  }
  std::vector<AnimPatternSteps> one;
  if (static_cast<size_t>(n) < patterns.size()) one.push_back(patterns[static_cast<size_t>(n)]);
  animation.Create(one);
  animation.SetPattern(0, 1);
}

int cEffectObj::Draw(DDSURFACEDATA* target, int frozen, cDisplayHost& host) {
  const cEdEffect& entry = CheckedAt(GameDatabase.effects, effectNumber);
  if (entry.frames.empty()) return 1;
  int frame;
  // Frozen play holds non-modal effects on their current frame, while modal ones keep running.
  if (modal || !frozen) {
    frame = animation.Update();
    if (frame == kAnimEnd) return 1;
  } else {
    frame = animation.GetFrame();
  }
  const int sx = TruncToInt(x - host.ScrollX());
  const int sy = TruncToInt(y - host.ScrollY());
  const int n = effectNumber;
  if (!scaled) {
    // Each effect has two sheets: 2n-2 plain and 2n-1 stretched. Under DirectDraw with
    // VideoStretch, the plain sheet is stretched instead.
    DDSURFACEDATA* sheet = host.EffectSheet(2 * n - 2);
    if (sheet == nullptr) return 0;
    // Frames sit in one row, so frame 3 at width 32 starts at source x 96.
    DDBlt(target, sx, sy, width, height, sheet, ClampToInt(std::int64_t{frame} * width), 0, 1);
  } else {
    const bool first = DirectDrawActive() && host.VideoStretch();
    DDSURFACEDATA* sheet = host.EffectSheet(first ? 2 * n - 2 : 2 * n - 1);
    if (sheet == nullptr) return 0;
    DDBltStretch(target, sx, sy, width, height, sheet, ClampToInt(std::int64_t{frame} * entry.cellWidth), 0,
                 entry.cellWidth, entry.cellHeight, 1);
  }
  return 0;
}
