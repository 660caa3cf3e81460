/*
 * Drives the running screen effect. Start chooses the forward or backward table from the mode and
 * loads the prepared entry. Step advances either a time counter or a value each frame. Restart
 * reloads the entry when a run repeats, or when mode 2 turns from its forward run to its backward
 * one.
 */
#include "display/scr_effect_anim.h"

#include "base/checked_at.h"
#include "data/database/database.h"
#include "display/effect_anim_load.h"
#include "display/display_math.h"

void cScrEffectAnim::Load(const ScrEffectParam& entry) { LoadPreparedEntry<ScrEffectParam>(*this, entry); }

void cScrEffectAnim::Start(int effectNumber, int mode_, int repeat_) {
  variant = mode_ == 1 ? 1 : 0;
  Load(CheckedAt(GamePreparedTables.scrEffectParams[variant], effectNumber));
  number = effectNumber;
  mode = mode_;
  repeat = repeat_;
  reservedCounter = 0;
}

void cScrEffectAnim::Restart() {
  if (mode == 2) variant = variant == 0 ? 1 : 0;
  Load(CheckedAt(GamePreparedTables.scrEffectParams[variant], number));
  reservedCounter = 0;
}

// In mode 2 the forward run (variant 0) always restarts as the backward run. A run that ends with
// repeat 0 returns 1, and so does mode 2's backward run.
int cScrEffectAnim::Step(double start, double end, double stepBy) {
  if (fixed) {
    counter += step;
    if (counter <= duration) return 0;
  } else if (start > end) {
    current -= stepBy;
    if (TruncToInt(current) >= end) return 0;
  } else {
    current += stepBy;
    if (TruncToInt(current) <= end) return 0;
  }
  if (repeat != 0 || (mode == 2 && variant == 0)) {
    Restart();
    return 0;
  }
  return 1;
}

cEdScrEffect& cScrEffectAnim::Element() const {
  return variant == 1 ? CheckedAt(GameDatabase.scrEffectWork, number) : CheckedAt(GameDatabase.scrEffects, number);
}
