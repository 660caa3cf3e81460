// The sample game's sounds and music, synthesised here: the system sounds,
// the Sound.dat entries, the five fixed music files and the Bgm.dat tunes.
#include <string>

#include "data/database/database.h"
#include "data/system/system_data.h"
#include "make_sample/media_writers.h"
#include "make_sample/sample.h"
#include "platform/os/files.h"

namespace {

// Eight bars of four notes, each 480 long. The step index is (bar*3 + i*(variant+1)) % 8; for
// example, variant 0, bar 1, i 2 gives 5, so the note is root+12. The fourth note of each odd bar
// has pitch 0.
std::vector<Note> Tune(int root, int variant) {
  // A little pentatonic walk, different for each variant.
  const int steps[] = {0, 2, 4, 7, 9, 12, 9, 7};
  std::vector<Note> notes;
  for (int bar = 0; bar < 8; ++bar)
    for (int i = 0; i < 4; ++i) {
      const int k = (bar * 3 + i * (variant + 1)) % 8;
      notes.push_back({i == 3 && bar % 2 ? 0 : root + steps[k], 480});
    }
  return notes;
}

bool WriteSounds(SampleGame& game) {
  // Each named file once, with a tone of its own.
  std::vector<std::string> names;
  if (game.context.systemData)
    for (const std::string& s : game.context.systemData->m_vecSystemSound)
      if (!s.empty()) names.push_back(s);
  if (game.context.database)
    for (const cEdSound& s : game.context.database->sounds)
      if (!s.file.empty()) names.push_back(s.file);
  for (std::size_t i = 0; i < names.size(); ++i) {
    // For example, i = 3 gives from = 570, and since i is odd, to = 1140, with a length of 180.
    const double from = 300 + 90.0 * static_cast<double>(i % 9), to = i % 2 ? from * 2 : from / 2;
    if (!WriteGameFile(names[i], WavFile(Sweep(from, to, 120 + 20 * static_cast<int>(i % 4))))) return false;
  }
  const char* const fixed[] = {"bgm\\Title.mid", "bgm\\WorldMap.mid", "bgm\\Challenge.mid", "bgm\\Option.mid",
                               "bgm\\Stage.mid"};
  int variant = 0;
  for (const char* file : fixed) {
    // Variants 0 to 4 give roots 60 to 64. Stage.mid, the last file, gets 64, 84 and 160.
    if (!WriteGameFile(file, MidiFile(Tune(60 + variant, variant), 80 + variant, 120 + 10 * variant))) return false;
    ++variant;
  }
  // A Bgm.dat tune is written only when its file is missing, so the fixed files above are not
  // overwritten. Because of short-circuiting, variant advances only for tunes actually written,
  // starting at 5.
  if (game.context.database)
    for (const cEdBgm& bgm : game.context.database->bgms)
      if (!bgm.file.empty() && !platform::FileExists(bgm.file) &&
          !WriteGameFile(bgm.file, MidiFile(Tune(62, variant++), 73, 132)))
        return false;
  return true;
}

// Checks only that every non-empty Sound.dat and Bgm.dat file exists, plus Stage.mid; the system
// sounds and the other fixed files are not checked.
bool CheckSounds(SampleGame& game) {
  for (const cEdSound& s : game.context.database->sounds)
    if (!s.file.empty() && !platform::FileExists(s.file)) return false;
  for (const cEdBgm& b : game.context.database->bgms)
    if (!b.file.empty() && !platform::FileExists(b.file)) return false;
  return platform::FileExists("bgm\\Stage.mid");
}

const SamplePartRegistrar registrar({60, "sounds and music", WriteSounds, CheckSounds});

}  // namespace
