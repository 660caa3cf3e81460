/*
 * Runs the replay and seed steps at the start of a stage attempt, and empties both replays.
 * Outside playback the seed comes from the clock and, with replay recording on, is stored in a
 * freshly cleared Replay after the progress snapshots rotate. In playback it comes from the
 * replay, so srand gets the seed recorded with it.
 */
#include "records/attempt_start.h"

#include "base/shell_state.h"
#include "data/data_context.h"
#include "data/system/system_data.h"
#include "records/progress.h"
#include "records/replay.h"
#include "records/replay_file.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"
#include "platform/os/messages.h"

std::int32_t StartAttemptRecords(bool playback, bool loadStage, const std::string& stagePath,
                                 cReplayStageSection& stage, bool* loaded) {
  std::int32_t seed;
  // *loaded stays true unless the replay file read below fails.
  if (loaded != nullptr) *loaded = true;
  if (!playback) {
    seed = static_cast<std::int32_t>(timeGetTime());
    if (CurrentData().systemData->m_bReplay) {
      PrevStartProgress = StartProgress;
      StartProgress = Progress;
      PrevReplay.Assign(Replay);
      Replay.Clear();
      Replay.m_nSeed = seed;
    }
  } else {
    if (loadStage && !LoadReplayFile(Replay, stagePath, stage, Progress)) {
      PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
      if (loaded != nullptr) *loaded = false;
    }
    seed = Replay.m_nSeed;
    Replay.RewindPlayback();
  }
  platform::srand(static_cast<unsigned>(seed));
  return seed;
}

void ClearReplays() {
  Replay.Clear();
  PrevReplay.Clear();
}
