// The basic animation set of a character, the animations its flows and
// commands start over it, and the rule that picks which one is shown.
#include <algorithm>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "base/checked_at.h"
#include "base/stage_holdings.h"
#include "chara/chara.h"
#include "data/system/stage_settings.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "media/gfx/gfx_device.h"

namespace {

const cEdAnimeSet& AnimeSetEntry(int index) {
  static const std::vector<cEdAnimeSet> none;
  const cDatabase* db = CurrentData().database;
  return CheckedAt(db ? db->animeSets : none, index);
}

bool SameStep(const ANIMSTEP& a, const ANIMSTEP& b) {
  return a.frame == b.frame && a.duration == b.duration && a.flag == b.flag;
}

bool SameSteps(const AnimPatternSteps& a, const AnimPatternSteps& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameStep);
}

// Prepared animation `index` as a set of one pattern, made once and shared
// by every flow animation that plays it unchanged: a flow playing a long
// animation every frame made a copy a frame, each kept while it played.
// The made pattern is checked against the prepared one on each use (no
// allocation), so a rebuilt table is followed. Without prepared tables, one
// empty pattern.
AnimPatternSet SharedPreparedAnime(int index) {
  thread_local const AnimPatternSet none = std::make_shared<const std::vector<AnimPatternSteps>>(1);
  const PreparedTables* t = CurrentData().prepared;
  if (!t) return none;
  const std::vector<AnimPatternSteps>& prepared = t->animePatterns;
  const AnimPatternSteps& steps = CheckedAt(prepared, index);
  if (prepared.empty()) return none;
  thread_local std::vector<AnimPatternSet> made;
  if (made.size() < prepared.size()) made.resize(prepared.size());
  AnimPatternSet& cached = made[static_cast<std::size_t>(&steps - prepared.data())];
  if (!cached || !SameSteps(cached->front(), steps))
    cached = std::make_shared<const std::vector<AnimPatternSteps>>(1, steps);
  return cached;
}

// The steps a flow's schedule plays for `rec`: the prepared ones, shared,
// unless a held command stretches their first uninterruptible step to its
// own length, which takes a copy.
AnimPatternSet ScheduledAnime(const AnimSchedule& rec) {
  AnimPatternSet shared = SharedPreparedAnime(rec.anime);
  if (rec.commandFrames <= 1 || !rec.hold) return shared;
  AnimPatternSteps steps = shared->front();
  for (ANIMSTEP& step : steps) {
    if (step.flag) {
      step.duration += rec.commandFrames - 1;
      return std::make_shared<const std::vector<AnimPatternSteps>>(1, std::move(steps));
    }
  }
  return shared;
}

ANIMSTEP SetStep(const cEdAnimeFrame& f) { return ANIMSTEP{f.cell, f.duration * 6, 1}; }
constexpr ANIMSTEP kSetLoopStep{kAnimLoop, 0, 1};

AnimPatternSet BuildSetPatterns(const cEdAnimeSet& set) {
  auto patterns = std::make_shared<std::vector<AnimPatternSteps>>();
  patterns->reserve(set.animations.size());
  for (const cEdAnime& a : set.animations) {
    AnimPatternSteps steps;
    steps.reserve(a.frames.size() + 1);
    for (const cEdAnimeFrame& f : a.frames) steps.push_back(SetStep(f));
    steps.push_back(kSetLoopStep);
    patterns->push_back(std::move(steps));
  }
  return patterns;
}

// Whether `patterns` are what `set` builds now.
bool BuiltFrom(const std::vector<AnimPatternSteps>& patterns, const cEdAnimeSet& set) {
  if (patterns.size() != set.animations.size()) return false;
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    const AnimPatternSteps& steps = patterns[i];
    const std::vector<cEdAnimeFrame>& frames = set.animations[i].frames;
    if (steps.size() != frames.size() + 1 || !SameStep(steps.back(), kSetLoopStep)) return false;
    for (std::size_t k = 0; k < frames.size(); ++k)
      if (!SameStep(steps[k], SetStep(frames[k]))) return false;
  }
  return true;
}

// The patterns of animation set `index`, made once and shared by every
// character that shows the set: a copy each would multiply a set of long
// animations by the crowd that shows it. The made set is checked against
// the database's on each use (no allocation), so an edited or reloaded
// database is built afresh; the cache holds one set per database entry.
AnimPatternSet SharedSetPatterns(int index) {
  const cEdAnimeSet& set = AnimeSetEntry(index);
  const cDatabase* db = CurrentData().database;
  if (!db || index < 0 || static_cast<std::size_t>(index) >= db->animeSets.size()) return BuildSetPatterns(set);
  thread_local std::vector<AnimPatternSet> made;
  if (made.size() < db->animeSets.size()) made.resize(db->animeSets.size());
  AnimPatternSet& cached = made[static_cast<std::size_t>(index)];
  if (!cached || !BuiltFrom(*cached, set)) cached = BuildSetPatterns(set);
  return cached;
}

}  // namespace

void cChara::SetAnimeSet(int index, int force) {
  if (!force && index == animeSet) return;
  animeSet = index;
  anim.Share(SharedSetPatterns(index));
  anim.SetPattern(0, 1);
}

int cChara::GetSheetCell(cSpriteSource& source) const {
  const cEdAnimeSet& set = AnimeSetEntry(animeSet);
  int base = def.column;
  if (def.flying != 0) base += set.offset3;
  if (def.blockChara != 0) base += set.offset2;
  if (def.invincible != 0) base += set.offset1;
  source.colourChange = 0;
  if (def.invincible != 0 && bUseD3D != 0 && settings::InvincibleColourChange() && def.invincibleColour != 0) {
    source.colourChange = 1;
    // The neutral pair until the media layer's colour-change table exists:
    // the full diffuse colour and the modulate operation.
    source.colourPair[0] = static_cast<std::int32_t>(0xFFFFFFFFu);
    source.colourPair[1] = 4;
  }
  return base;
}

void cChara::StartFlowAnimes() {
  for (const cRunFlow& flow : runFlows) {
    if (!flow.bRun || flow.bPause) continue;
    for (const AnimSchedule& rec : flow.vecAnimSched) {
      // A flow restarted every frame starts its schedule every frame.
      if (rec.startTime != flow.nElapsed || !RoomForFlowAnime()) continue;
      FlowAnime entry;
      entry.player.Share(ScheduledAnime(rec));
      entry.timed = 1;
      entry.timeLeft = rec.length + (rec.startOffset != 0 ? rec.startOffset : 0);
      entry.commandFrames = static_cast<std::int16_t>(rec.commandFrames);
      entry.key = flow.nKey;
      entry.paused = 0;
      entry.player.SetPattern(0, 1);
      flowAnimes.push_back(std::move(entry));
    }
  }
}

void cChara::PlayFlowAnime(int anime, int key) {
  if (!RoomForFlowAnime()) return;
  FlowAnime entry;
  entry.player.Share(SharedPreparedAnime(anime));
  entry.timed = 0;
  entry.key = key;
  entry.player.SetPattern(0, 1);
  // Untimed animations lead the list.
  flowAnimes.push_front(std::move(entry));
}

bool cChara::RoomForFlowAnime() const { return RoomToHold(Held::kFlowAnimes, flowAnimes.size()); }

void cChara::RemoveFlowAnimes(int key) {
  flowAnimes.remove_if([key](const FlowAnime& e) { return e.key == key; });
}

void cChara::PauseFlowAnimes(int key) {
  for (auto it = flowAnimes.begin(); it != flowAnimes.end();) {
    if (it->key != key) {
      ++it;
      continue;
    }
    if (static_cast<long long>(it->timeLeft) + it->commandFrames - 1 < 0) {
      it = flowAnimes.erase(it);
    } else {
      it->paused = 1;
      ++it;
    }
  }
}

void cChara::ResumeFlowAnimes(int key) {
  for (FlowAnime& e : flowAnimes)
    if (e.key == key) e.paused = 0;
}

int cChara::AdvanceAnime(int hold) {
  if (!hold) {
    anim.Update();
    for (auto it = flowAnimes.begin(); it != flowAnimes.end();) {
      if (it->paused) {
        ++it;
        continue;
      }
      if (it->player.Update() == kAnimEnd) {
        it = flowAnimes.erase(it);
      } else {
        if (it->timeLeft > INT_MIN) --it->timeLeft;
        ++it;
      }
    }
  }
  long long best = INT_MAX;
  const FlowAnime* chosen = nullptr;
  bool settled = false;
  for (const FlowAnime& e : flowAnimes) {
    if (e.paused) continue;
    if (settled) {
      if (e.timeLeft <= 0 && best <= 0 && best < e.timeLeft) {
        chosen = &e;
        best = e.timeLeft;
      }
    } else if (e.timed) {
      if (e.timeLeft <= 0 && best <= 0) {
        chosen = &e;
        best = e.timeLeft;
        settled = true;
      } else if (e.timeLeft < best) {
        chosen = &e;
        best = e.timeLeft;
      }
    } else if (!chosen) {
      chosen = &e;
      best = INT_MAX;
    }
  }
  return chosen ? chosen->player.GetFrame() : anim.GetFrame();
}
