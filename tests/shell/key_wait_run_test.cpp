// A headless run of a stage whose hero opens two messages that wait for
// the decide key: the scripted input reaches the modal loop, ends both
// waits, and the run stops at its frame limit with exit code 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/data_context.h"
#include "data/event/command.h"
#include "data/event/flow.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "platform/os/messages.h"
#include "platform/os/text.h"
#include "program_runner.h"
#include "support/temp_dir.h"

namespace {

cEdCmd KeyWaitMessage(const char* text) {
  cEdCmd c;
  c.kind = 19;
  c.params.assign(18, 0);
  c.params[4] = -60;  // offset y
  c.params[8] = 1;    // stops the game until the decide key
  c.params[14] = 1;   // boxed
  c.text = Sjis(text);
  return c;
}

// The sample's field stage with a hero flow of two key-wait messages and a
// long wait after them, saved as data\stg4\keys.stg4_000.
bool WriteKeyWaitStage() {
  cStageData live, snapshot;
  cEdChara hero;
  DataContext context;
  context.liveStage = &live;
  DataContextScope scope(context);
  // The loader takes a WM_QUIT left in this thread's queue (by an earlier
  // test of the binary) as a cancel.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  if (LoadStageFile("data\\stg4\\field.stg4_000", 0, &snapshot, &hero) != 1) return false;
  const int heroIndex = live.FindHeroIndex();
  if (heroIndex < 0) return false;
  cEdCmd wait;
  wait.kind = 1;
  wait.time = 9999;
  cEdFlow flow;
  flow.cmds = {KeyWaitMessage("PRESS Z"), KeyWaitMessage("AGAIN"), wait};
  live.placedCharas[static_cast<std::size_t>(heroIndex)].flows.push_back(flow);
  return live.SaveFile("data\\stg4\\keys.stg4_000");
}

struct KeyWaitRunResult {
  shelltest::RunResult result;
  std::string err;
  long playFrames = 0;  // hash lines: play frames, a modal loop's frames not among them
};

// Plays the key-wait stage headless with this input script for `frames` frames.
KeyWaitRunResult PlayKeyWaitStage(const qmtest::TempDir& dir, const std::string& script, int frames) {
  std::ofstream(dir.path() + "/keys.input") << script;
  std::filesystem::create_directories(dir.path() + "/run");
  std::filesystem::remove(dir.path() + "/hash.txt");
  shelltest::ProgramRun run({"data\\stg4\\keys.stg4_000"},
                            {"XDG_RUNTIME_DIR=" + dir.path() + "/run", "SDL_VIDEODRIVER=dummy",
                             "SDL_AUDIODRIVER=dummy", "QUILLMOTH_CLOCK=virtual",
                             "QUILLMOTH_FRAMES=" + std::to_string(frames),
                             "QUILLMOTH_INPUT=" + dir.path() + "/keys.input",
                             "QUILLMOTH_STATEHASH=" + dir.path() + "/hash.txt",
                             // Under the sanitizers: a played stage's picture sets are not
                             // freed at exit (not what this test is about).
                             "ASAN_OPTIONS=detect_leaks=0"},
                            dir.path() + "/err.txt");
  KeyWaitRunResult played;
  played.result = run.Wait(120000);
  played.err = shelltest::ReadFile(dir.path() + "/err.txt");
  const std::string hash = shelltest::ReadFile(dir.path() + "/hash.txt");
  played.playFrames = std::count(hash.begin(), hash.end(), '\n');
  return played;
}

TEST(KeyWaitRun, ScriptedKeysEndKeyWaitsOfAHeadlessRun) {
  qmtest::TempDir dir;
  shelltest::CopySampleGame(dir.path());
  ASSERT_TRUE(WriteKeyWaitStage());
  // Play starts near frame 170; each message waits for a fresh press.
  const KeyWaitRunResult played = PlayKeyWaitStage(dir, "1\n220 Z\n230\n250 Z\n260\n", 400);
  ASSERT_TRUE(played.result.ended) << "a key wait that the script cannot end hangs the run";
  EXPECT_TRUE(played.result.exited);
  EXPECT_EQ(played.result.exitCode, 0) << played.err;
  // The play frames before the frame limit: the run's 230 frames after
  // play began less the frames the two waits drew (about 80, until the
  // presses of frames 220 and 250).
  EXPECT_GT(played.playFrames, 100) << played.playFrames;
  EXPECT_LT(played.playFrames, 400 - 170 - 60) << played.playFrames;
}

// A frame limit reached while a key wait runs ends the run there, whether
// the wait would end later (a press after the limit) or never (no press):
// the wait's frames count, and no frame is played after the limit.
TEST(KeyWaitRun, AFrameLimitReachedInAKeyWaitEndsTheRun) {
  qmtest::TempDir dir;
  shelltest::CopySampleGame(dir.path());
  ASSERT_TRUE(WriteKeyWaitStage());
  for (const char* script : {"1\n", "1\n320 Z\n330\n"}) {
    const KeyWaitRunResult played = PlayKeyWaitStage(dir, script, 300);
    ASSERT_TRUE(played.result.ended) << script << "the run never ends";
    EXPECT_TRUE(played.result.exited) << script;
    EXPECT_EQ(played.result.exitCode, 0) << script << played.err;
    // Play began near frame 170 and its hero's first message waits at once.
    EXPECT_LT(played.playFrames, 300 - 170) << script;
  }
}

}  // namespace
