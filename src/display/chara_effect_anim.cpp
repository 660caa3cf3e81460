/*
 * Runs a character's draw-effect animator, whose fields are a copy of a prepared CharaEffectParam
 * entry. Start picks the table (variant 1 only in mode 1), and Step moves `current` or `counter`
 * one frame. When the run passes its end, Step calls Restart if `repeat` is set or mode 2 is still
 * on its first leg.
 */
#include "display/chara_effect_anim.h"

#include "base/checked_at.h"
#include "data/database/database.h"
#include "display/effect_anim_load.h"

void cCharaEffectAnim::Load(const CharaEffectParam& entry) { LoadPreparedEntry<CharaEffectParam>(*this, entry); }

void cCharaEffectAnim::Start(int effectNumber, int mode_, int repeat_) {
  variant = mode_ == 1 ? 1 : 0;
  Load(CheckedAt(GamePreparedTables.charaEffectParams[variant], effectNumber));
  number = static_cast<std::int16_t>(effectNumber);
  mode = mode_;
  repeat = repeat_;
  reservedCounter = 0;
}

void cCharaEffectAnim::Restart() {
  // A mode-2 run with repeat 0 plays variant 0, turns to variant 1 here, and then ends, because
  // Step restarts only while variant is 0.
  if (mode == 2) variant = variant == 0 ? 1 : 0;
  Load(CheckedAt(GamePreparedTables.charaEffectParams[variant], number));
  reservedCounter = 0;
}

int cCharaEffectAnim::Step() {
  // With no value range, the run is timed: with step 1 and duration 3, the counter reads 1, 2 and
  // 3 and the run goes on, then at 4 it has ended.
  if (start == end) {
    counter += step;
    if (counter <= duration) return 0;
  } else if (end < start) {
    current -= step;
    if (current >= end) return 0;
  } else {
    current += step;
    if (current <= end) return 0;
  }
  if (repeat != 0 || (mode == 2 && variant == 0)) {
    Restart();
    return 0;
  }
  return 1;
}
