/*
 * Answers each flow-rule question from the current project's system data, falling back to a
 * default-constructed cSystemData when none is current, and reads the playback replay version for
 * the old distance rule.
 */
#include "chara/flow_settings.h"

#include "data/data_context.h"
#include "data/system/stage_settings.h"
#include "records/replay.h"

namespace {

// The defaults while no project's system data is current (tools, tests).
const cSystemData& SystemSettings() {
  // Built once on first use, so the returned reference stays valid for every later caller.
  static const cSystemData defaults;
  const cSystemData* s = CurrentData().systemData;
  return s ? *s : defaults;
}

}  // namespace

bool TriggersRepeat() { return settings::nSysSwitch525(SystemSettings()) != 0; }
bool EarlyOnceRule() { return settings::nSysSwitch744(SystemSettings()) != 0; }
bool NegativeMoveTiming() { return settings::nSysSwitch695(SystemSettings()) != 0; }
bool StrictDistanceSpan() { return settings::SpanRule(SystemSettings()) != 0; }
bool KeyCondsMayOverlap() { return settings::AllowOverlap(SystemSettings()) != 0; }
bool FixedAreaColours() { return settings::FixedAreaColours(SystemSettings()) != 0; }
bool ExprKeepsRightOperand() { return settings::OldExpression(SystemSettings()) != 0; }
bool DistanceKeepsSubjectBox() { return settings::OldDistance(SystemSettings()) != 0; }
bool UnlimitedLivesReadZero() { return settings::InfiniteLivesAsZero(SystemSettings()) != 0; }

bool ReplayBefore782() {
  const std::uint32_t version = PlaybackReplayVersion();
  // A version of 0 means no replay is playing, so it reads false; 781 and below read true.
  return version != 0 && version <= 781;
}
