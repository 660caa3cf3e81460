// The program closed while a stage is at its display bounds: the sample's
// field stage whose hero opens 300 message windows, shows 300 pictures of
// the screen's size and starts 300 effects (each lasting 24 frames) on every
// frame. The stage stops taking them at its bounds with one notice each and
// plays on; Escape then closes the program in order, every thread joined
// without a grace period.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "data/event/command.h"
#include "data/event/flow.h"
#include "program_runner.h"
#include "support/temp_dir.h"

namespace {

constexpr int kTimeoutMs = 180000;
constexpr int kLoopKind = 39, kMessageKind = 19, kEffectKind = 29, kPictureKind = 32;

cEdCmd Instant(int kind, std::vector<std::int32_t> params) {
  cEdCmd c;
  c.kind = static_cast<std::int8_t>(kind);
  c.noWait = 1;
  c.params = std::move(params);
  c.Validate();
  return c;
}

// Each frame, 300 times: a message until the stage ends, the map
// picture (640 x 480) drawn at a tenth of its size until the stage ends, and
// the explosion at the hero.
cEdFlow Flood() {
  cEdCmd message = Instant(kMessageKind, {0, 0, 0, 0, 0, 0, 1});
  message.text = "bound";
  cEdFlow flow;
  flow.cmds = {Instant(kLoopKind, {300, 3}), message,
               Instant(kPictureKind, {1, 0, 0, 0, 0, 0, 1, 10, 1, 0, 0, 1}),
               Instant(kEffectKind, {1, 1, 0, 0, 0, 0, 100, 0})};
  return flow;
}

TEST(DisplayBoundsClose, AStageAtItsBoundsPlaysOnAndClosesInOrder) {
  qmtest::TempDir dir;
  shelltest::CopySampleGame(dir.path());
  ASSERT_TRUE(shelltest::SaveStageWithHeroFlow("data\\stg4\\field.stg4_000", "data\\stg4\\flood.stg4_000", Flood()));
  std::filesystem::create_directories(dir.path() + "/run");
  dir.Write("input.txt", "300 ESCAPE\n");
  shelltest::ProgramRun run({"data\\stg4\\flood.stg4_000"},
                            {"XDG_RUNTIME_DIR=" + dir.path() + "/run", "SDL_VIDEODRIVER=dummy",
                             "SDL_AUDIODRIVER=dummy", "QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=100000",
                             "QUILLMOTH_INPUT=" + dir.path() + "/input.txt",
                             "QUILLMOTH_STATEHASH=" + dir.path() + "/hash.txt"},
                            dir.path() + "/err.txt");
  const shelltest::RunResult result = run.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0) << shelltest::ReadFile(dir.path() + "/err.txt");
  const std::string hash = shelltest::ReadFile(dir.path() + "/hash.txt");
  EXPECT_GT(std::count(hash.begin(), hash.end(), '\n'), 30) << "play frames";
  const std::string log = shelltest::ReadFile(dir.path() + "/Report_Game.txt");
  for (const char* line : {"message refused: the stage shows 1024 message windows", "picture refused: the stage's",
                           "effect refused: the stage plays 4096 effects"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log.substr(0, 4000);
  EXPECT_EQ(log.find("did not end after"), std::string::npos) << log.substr(0, 4000);
  EXPECT_NE(log.find("Exit : ok"), std::string::npos) << log.substr(0, 4000);
}

}  // namespace
