// The sample's commands stage played headless from the command line with the
// checked-in walk (scripts/walk/commands.*): it ends cleanly after its 1200
// frames, its director's closing stage clear ends play with result 1 and
// asks for the field stage by path, and a second run of the same input
// dumps the same frames byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/text.h"
#include "program_runner.h"
#include "support/sanitizer.h"
#include "support/temp_dir.h"

namespace {

// Frames from the stage's timings: the hero jumping, the message window,
// the effect and screen effect, the picture and colour, the walkers at their
// ledges, the summoner's family, the vanish, the clear.
const std::vector<int> kDumpFrames = {100, 250, 340, 400, 520, 620, 720, 860, 1000, 1110};

std::string FrameList() {
  std::string list;
  for (int f : kDumpFrames) list += (list.empty() ? "" : ",") + std::to_string(f);
  return list;
}

struct Played {
  shelltest::RunResult result;
  std::string log;
  std::vector<std::string> frames;
  std::string hashes;
};

Played Play(const std::string& folder, const std::string& tag) {
  const std::string walk = std::string(std::getenv("QM_SOURCE_DIR")) + "/scripts/walk/commands";
  const std::string dumps = folder + "/" + tag;
  std::filesystem::create_directories(dumps);
  std::filesystem::create_directories(folder + "/run-" + tag);
  std::filesystem::remove(folder + "/Report_Game.txt");
  Played played;
  {
    const char* keep = std::getenv("QM_KEEP_DUMPS");  // a folder to copy the dumps to, for looking at them
    shelltest::ProgramRun run({"default\\stg4\\commands.stg4_000"},
                              {"XDG_RUNTIME_DIR=" + folder + "/run-" + tag, "QUILLMOTH_CLOCK=virtual",
                               "QUILLMOTH_FRAMES=1200", "QUILLMOTH_INPUT=" + walk + ".input",
                               "QUILLMOTH_ANSWERS=" + walk + ".answers", "QUILLMOTH_DUMP=" + dumps,
                               "QUILLMOTH_DUMP_FRAMES=" + FrameList(),
                               "QUILLMOTH_STATEHASH=" + folder + "/" + tag + ".hash"},
                              folder + "/err-" + tag + ".txt");
    played.result = run.Wait(300000);
    if (keep != nullptr && *keep != '\0') {
      std::filesystem::create_directories(keep);
      std::filesystem::copy(dumps, std::string(keep) + "/" + tag,
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
  }
  played.log = platform::Cp932ToUtf8(shelltest::ReadFile(folder + "/Report_Game.txt"));
  for (int f : kDumpFrames) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", f);
    played.frames.push_back(shelltest::ReadFile(dumps + name));
  }
  played.hashes = shelltest::ReadFile(folder + "/" + tag + ".hash");
  return played;
}

TEST(CommandsWalk, TheStageClearsByPathToTheFieldAndTwoRunsDumpTheSameFrames) {
  qmtest::TempDir dir;
  shelltest::CopySampleGame(dir.path(), false);
  const Played first = Play(dir.path(), "first");
  ASSERT_TRUE(first.result.ended);
  EXPECT_TRUE(first.result.exited);
  EXPECT_EQ(first.result.exitCode, 0);
  EXPECT_NE(first.log.find("Stage : default\\stg4\\commands.stg4_000"), std::string::npos) << first.log;
  // The director's clear: result 1 and the field stage by its path; the
  // part number is the current one.
  EXPECT_NE(first.log.find("Stage clear : result 1, next part 1, next stage default\\stg4\\field."), std::string::npos)
      << first.log;
  for (std::size_t i = 0; i < kDumpFrames.size(); ++i) EXPECT_FALSE(first.frames[i].empty()) << kDumpFrames[i];
  EXPECT_FALSE(first.hashes.empty());

  // Under ThreadSanitizer the one run is for the threads (the message
  // wait's modal loop among them); the other build compares two runs.
  if (qmtest::kUnderThreadSanitizer) return;
  const Played second = Play(dir.path(), "second");
  ASSERT_TRUE(second.result.ended);
  EXPECT_EQ(second.result.exitCode, 0);
  for (std::size_t i = 0; i < kDumpFrames.size(); ++i) {
    EXPECT_TRUE(first.frames[i] == second.frames[i]) << "frame " << kDumpFrames[i] << " differs";
  }
  EXPECT_EQ(first.hashes, second.hashes);
}

}  // namespace
