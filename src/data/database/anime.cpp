/*
 * Registers the version-dependent fields of animation frames, animations and animation sets, and
 * appends each record's nested list after its own fields on load and save. BuildAnimeTables then
 * turns the animations into the step tables the animation player runs.
 */
#include "data/database/anime.h"

#include "data/database/element_list.h"
#include "platform/os/text.h"

// Frames register the same three fields whatever the version.
cEdAnimeFrame::cEdAnimeFrame() { RegisterFields(CurrentVersion); }

void cEdAnimeFrame::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&cell);
  AddField4(&duration);
  AddField4(&hold);
}

cEdAnime::cEdAnime() { SetDefaults(); }

void cEdAnime::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  // These three fields are registered only for version 55 or later.
  if (version >= 55) {
    AddField2(&kept1);
    AddField1(&kept2);
    AddField2(&kept3);
  }
  AddStringField(&name);
}

void cEdAnime::SetDefaults() {
  Clear();
  // A new animation holds one default frame.
  frames.assign(1, cEdAnimeFrame());
  kept2 = 1;
}

bool cEdAnime::Load(cRecordFile& file) {
  // The frame list is read only after the record's own fields loaded.
  return cRecord::Load(file) && ReadElementList(file, frames, cEdAnimeFrame());
}

bool cEdAnime::Save(cRecordFile& file) {
  cRecord::Save(file);
  return WriteElementList(file, frames);
}

cEdAnimeSet::cEdAnimeSet() { SetDefaults(); }

void cEdAnimeSet::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  AddField4(&offset1);
  AddField4(&offset2);
  if (version >= 119) AddField4(&offset3);
  AddStringField(&name);
}

void cEdAnimeSet::SetDefaults() {
  Clear();
  offset1 = 4;
  offset2 = 8;
  offset3 = 0;
  // Four default animations, matching the indices listed in the header.
  animations.assign(4, cEdAnime());
  animations[0].name = Sjis("立ち");
  animations[1].name = Sjis("立ち移動");
  animations[2].name = Sjis("飛行");
  animations[3].name = Sjis("飛行移動");
}

bool cEdAnimeSet::Load(cRecordFile& file) {
  if (!cRecord::Load(file) || !ReadElementList(file, animations, cEdAnime())) return false;
  // Older files are cut or padded to exactly four animations, and entries 2 and 3 get the default
  // names.
  if (file.Version() < 128) {
    animations.resize(4);  // new entries are default animations
    animations[2].name = Sjis("飛行");
    animations[3].name = Sjis("飛行移動");
  }
  return true;
}

bool cEdAnimeSet::Save(cRecordFile& file) {
  cRecord::Save(file);
  return WriteElementList(file, animations);
}

void BuildAnimeTables(const std::vector<cEdAnime>& animations,
                      std::vector<AnimPatternSteps>& patterns) {
  patterns.resize(animations.size());
  for (size_t i = 0; i < animations.size(); ++i) {
    const cEdAnime& anime = animations[i];
    AnimPatternSteps& steps = patterns[i];
    // One step per frame plus a terminating step.
    steps.assign(anime.frames.size() + 1, ANIMSTEP{0, 0, 0});
    bool heldSeen = false;
    for (size_t k = 0; k < anime.frames.size(); ++k) {
      const cEdAnimeFrame& frame = anime.frames[k];
      ANIMSTEP& step = steps[k];
      step.frame = frame.cell;
      // Example: a duration of 5 gives 30 ticks.
      step.duration = ClampedProduct(frame.duration, 6);
      // Animation 0 overrides this: every step has zero duration and flag 1.
      if (i == 0) {
        step.duration = 0;
        step.flag = 1;
      } else {
        // Once a held frame is seen, it and every later frame get flag 1. Example: holds 0, 1, 0
        // give flags 0, 1, 1.
        if (frame.hold) heldSeen = true;
        step.flag = heldSeen ? 1 : 0;
      }
    }
    // The terminator loops animation 0 and ends the others.
    steps.back() = i == 0 ? ANIMSTEP{kAnimLoop, 0, 1} : ANIMSTEP{kAnimEnd, 0, 0};
  }
}
