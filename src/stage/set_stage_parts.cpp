#include "stage/set_stage.h"

#include "data/stage/stage_data.h"
#include "records/progress.h"
#include "chara/sound_requests.h"

// Shot-test flags of N sub-steps for M tests per frame: spread as evenly as
// truncation gives, the last sub-step taking up a test the spreading left
// over. M = 0 tests every sub-step; so does an M below 0, which the spread
// could never reach, and an M of N or more (a step of 1 or less visits
// every sub-step; taking it as such keeps a huge M from looping for long).
std::vector<std::int32_t> StageShotTestFlags(int n, int m) {
  if (n <= 0) return {};
  if (m <= 0 || m >= n) return std::vector<std::int32_t>(static_cast<std::size_t>(n), 1);
  std::vector<std::int32_t> flags(static_cast<std::size_t>(n), 0);
  const double step = static_cast<double>(n) / m;
  double p = 0.0;
  int counter = 0;
  while (static_cast<int>(p) < n) {
    flags[static_cast<std::size_t>(static_cast<int>(p))] = 1;
    p += step;
    ++counter;
  }
  if (counter < m) flags[static_cast<std::size_t>(n - 1)] = 1;
  return flags;
}

// The stage music rule: with bResetBgm the stage's music is asked for
// unless the stage keeps the music already playing (a kept 0 is sent again,
// so that silence stays silence); without it, only a change is asked for.
void RequestStageMusic(int bResetBgm, const cStageData& stage) {
  const int music = stage.music;
  const int playing = Progress.StageBgmIndex;
  if (bResetBgm) {
    if (stage.keepMusic && playing == music && music != 0) return;
    SendBgmRequest(music, stage.musicLoop);
  } else if (playing != music) {
    SendBgmRequest(music, stage.musicLoop);
  }
}

