// A headless run of a stage whose hero opens two messages that wait for
// the decide key: the scripted input reaches the modal loop, ends both
// waits, and the run stops at its frame limit with exit code 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/event/command.h"
#include "data/event/flow.h"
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
  cEdCmd wait;
  wait.kind = 1;
  wait.time = 9999;
  cEdFlow flow;
  flow.cmds = {KeyWaitMessage("PRESS Z"), KeyWaitMessage("AGAIN"), wait};
  return shelltest::SaveStageWithHeroFlow("data\\stg4\\field.stg4_000", "data\\stg4\\keys.stg4_000", flow);
}

// Plays the key-wait stage headless in `dir` with `input` as the script
// for `frames` frames, the state hash to hash.txt.
shelltest::RunResult PlayKeyWaitStage(const qmtest::TempDir& dir, const std::string& input, int frames) {
  shelltest::CopySampleGame(dir.path());
  if (!WriteKeyWaitStage()) return {};
  std::ofstream(dir.path() + "/keys.input") << input;
  std::filesystem::create_directories(dir.path() + "/run");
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
  return run.Wait(120000);
}

TEST(KeyWaitRun, ScriptedKeysEndKeyWaitsOfAHeadlessRun) {
  qmtest::TempDir dir;
  // Play starts near frame 170; each message waits for a fresh press.
  const shelltest::RunResult result = PlayKeyWaitStage(dir, "1\n220 Z\n230\n250 Z\n260\n", 400);
  ASSERT_TRUE(result.ended) << "a key wait that the script cannot end hangs the run";
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0) << shelltest::ReadFile(dir.path() + "/err.txt");
  // The play frames before the frame limit: the run's 230 frames after
  // play began less the frames the two waits drew (about 80, until the
  // presses of frames 220 and 250).
  const std::string hash = shelltest::ReadFile(dir.path() + "/hash.txt");
  const auto playFrames = std::count(hash.begin(), hash.end(), '\n');
  EXPECT_GT(playFrames, 100) << playFrames;
  EXPECT_LT(playFrames, 400 - 170 - 60) << playFrames;
}

// A frame limit that falls inside a key wait no key ends: the modal loop
// counts the frames, so the close comes at the limit, from the loop.
TEST(KeyWaitRun, TheFrameLimitEndsARunInsideAWait) {
  qmtest::TempDir dir;
  const shelltest::RunResult result = PlayKeyWaitStage(dir, "1\n", 240);
  ASSERT_TRUE(result.ended) << "the run went past its frame limit inside the wait";
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0) << shelltest::ReadFile(dir.path() + "/err.txt");
}

}  // namespace
