// Feeds arbitrary bytes to the replay-file reader as the player opens a
// replay: the stage section (validated into a scratch stage), the replay
// record and, above version 172, the progress snapshot. Whatever loads is
// played back frame by frame, saved as a replay, and that file must load
// again. Any input must give a clean success or failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/stage/stage_data.h"
#include "records/progress.h"
#include "records/replay.h"
#include "records/replay_stage.h"
#include "loader_target.h"

namespace {

// Longer than any attempt the player would record: a run of frames can
// claim billions.
constexpr int kMostFramesPlayed = 200000;

struct World {
  fuzz::ScratchFolder scratch;
  std::string input = scratch.Path() + "/input.rpl4_829";
  std::string written = scratch.Path() + "/written.rpl4_829";
  World() { fuzz::StartGameData(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  if (!fuzz::WriteFile(world.input, data, size)) return 0;
  cStageData live, header;
  fuzz::LiveStageContext context(live);
  cReplay replay;
  cProgress progress;
  if (!LoadReplayFile(replay, world.input, live, header, progress)) return 0;

  std::uint16_t direction = 0, buttons = 0;
  for (int frame = 0; frame < kMostFramesPlayed && replay.PlayFrame(direction, buttons) == 0; ++frame) {
  }

  // A replay the player wrote must open again.
  replay.RewindPlayback();
  if (!SaveReplayFile(replay, world.written, live, header, progress)) return 0;
  cStageData liveAgain, headerAgain;
  cReplay replayAgain;
  cProgress progressAgain;
  if (!LoadReplayFile(replayAgain, world.written, liveAgain, headerAgain, progressAgain)) std::abort();
  return 0;
}
