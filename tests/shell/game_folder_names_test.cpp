#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/os/text.h"
#include "program_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using shelltest::ProgramRun;
using shelltest::ReadFile;

constexpr int kTimeoutMs = 60000;

// The stage given on the command line, F1 once it plays, the replay's name.
constexpr const char* kSaveInput = "100 F1\n102\n";
constexpr const char* kSaveAnswers = "テスト\n";
// Title: down three times to free play, the stage from its dialog.
constexpr const char* kStageInput = "40 DOWN\n42\n46 DOWN\n48\n52 DOWN\n54\n60 Z\n62\n";
constexpr const char* kStageAnswers = "forest.stg4_000\n";
// Title: down four times to the replay item, the replay from its dialog.
constexpr const char* kReplayInput = "40 DOWN\n42\n46 DOWN\n48\n52 DOWN\n54\n58 DOWN\n60\n66 Z\n68\n";
constexpr const char* kReplayAnswers = "リプレイ.rpl4_829\n";
// Enough for some frames of play in each run.
constexpr int kSaveFrames = 130;
constexpr int kTitleFrames = 200;

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

size_t LineCount(const std::string& text) {
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

struct Played {
  std::string err;     // standard error
  size_t playFrames;   // state-hash lines
};

// Plays in the current folder with these arguments, keys and answers.
Played Play(const std::string& work, const std::vector<std::string>& args, const char* input, const char* answers,
            int frames) {
  WriteText(work + "/keys.input", input);
  WriteText(work + "/keys.answers", answers);
  std::error_code ec;
  fs::remove(work + "/hash.txt", ec);
  ProgramRun run(args,
                 {"XDG_RUNTIME_DIR=" + work + "/run", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                  "QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=" + std::to_string(frames),
                  "QUILLMOTH_INPUT=" + work + "/keys.input", "QUILLMOTH_ANSWERS=" + work + "/keys.answers",
                  "QUILLMOTH_STATEHASH=" + work + "/hash.txt"},
                 work + "/err.txt");
  const shelltest::RunResult result = run.Wait(kTimeoutMs);
  EXPECT_TRUE(result.ended && result.exited);
  EXPECT_EQ(result.exitCode, 0);
  return {ReadFile(work + "/err.txt"), LineCount(ReadFile(work + "/hash.txt"))};
}

// The game builds absolute paths from the current folder in its code page,
// where a letter it lacks shows as '?': the stage dialog, F1's replay save
// and the replay dialog must still reach the game folder.
TEST(GameFolderNames, StageDialogF1SaveAndReplayDialogWorkUnderAnyFolderName) {
  qmtest::TempDir dir;
  const std::string work = dir.path();
  fs::create_directories(work + "/run");
  const std::string names[] = {
      "what?",                     // a real question mark; saves the replay the others open
      "café",
      "jürgen/mañana",             // two folders shown with '?' on the way
      "😀 ゲーム 〜",              // an emoji, and U+301C, whose CP932 form reads back as U+FF5E
      "caf\xE9",                   // Latin-1 bytes: neither UTF-8 nor CP932 text
      "\x83\x51\x81\x5B\x83\x80",  // the CP932 bytes of "ゲーム", not UTF-8
  };
  const std::string reference = work + "/reference.rpl4_829";
  for (const std::string& name : names) {
    SCOPED_TRACE(platform::Cp932ToUtf8(platform::Utf8ToCp932(name)));
    const std::string game = work + "/" + name + "/g";
    std::error_code ec;
    fs::create_directories(game, ec);
    if (ec) {
      // A file system may refuse names that are not UTF-8.
      std::cerr << "folder not made, skipped: " << ec.message() << "\n";
      continue;
    }
    shelltest::CopySampleGame(game);
    qmtest::CurrentFolder inGame(name + "/g");

    const Played saving = Play(work, {"data\\stg4\\forest.stg4_000"}, kSaveInput, kSaveAnswers, kSaveFrames);
    EXPECT_EQ(saving.err.find("messagebox"), std::string::npos) << saving.err;
    const std::string saved = game + "/user_data/rpl4/テスト.rpl4_829";
    EXPECT_GT(ReadFile(saved).size(), 30000u) << "F1's replay";
    if (name == names[0]) ASSERT_TRUE(fs::copy_file(saved, reference, ec)) << ec.message();

    const Played stage = Play(work, {}, kStageInput, kStageAnswers, kTitleFrames);
    EXPECT_EQ(stage.err.find("messagebox"), std::string::npos) << stage.err;
    EXPECT_GT(stage.playFrames, 0u) << "frames of the stage played";

    fs::create_directories(game + "/user_data/rpl4", ec);
    fs::copy_file(reference, game + "/user_data/rpl4/リプレイ.rpl4_829", ec);
    const Played replay = Play(work, {}, kReplayInput, kReplayAnswers, kTitleFrames);
    EXPECT_EQ(replay.err.find("messagebox"), std::string::npos) << replay.err;
    EXPECT_GT(replay.playFrames, 0u) << "frames of the replay played";
  }
}

}  // namespace
