// The sample game's effects stage played headless from a start that names
// it, in the Direct3D 32-bit and the DirectDraw 8-bit personality as
// System.ini chooses them, with the checked-in input script: the dumped
// frames equal the golden pictures in tests/fixtures/effects/ (written by
// this test with QM_UPDATE_GOLDENS=1), and the pictures show the guard's
// defeat effect, the guard and its gem gone, and the hero's HP gauge after
// the spiked guard's touch.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/text.h"
#include "platform/window/png_file.h"
#include "program_runner.h"
#include "support/temp_dir.h"

namespace {

struct Mode {
  const char* name;
  const char* ini;
};
const Mode kModes[] = {
    {"d3d32", "Direct3D=1\nWindowMode=0\nBpp=32\nFreeStage=data\\stg4\\effects.stg4\nExit\n"},
    {"dd8", "Direct3D=0\nWindowMode=0\nBpp=8\nFreeStage=data\\stg4\\effects.stg4\nExit\n"},
};

// 100: the seventeen effects running; 150: the guard's defeat effect and
// its gem; 200: both gone, the hero past them; 262: the hero's HP gauge.
const int kFrames[] = {100, 150, 200, 262};

struct Picture {
  std::vector<std::uint32_t> argb;
  int width = 0, height = 0;
  std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x] & 0xFFFFFFu; }
  // Pixels of the colour in the rectangle.
  int Count(int x0, int y0, int x1, int y1, std::uint32_t rgb) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y) == rgb;
    return n;
  }
};

std::string SourceDir() {
  const char* dir = std::getenv("QM_SOURCE_DIR");
  return dir ? dir : ".";
}

std::string DumpName(int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06d.png", frame);
  return name;
}

// Compares with the golden picture, or writes it when asked to.
void ExpectGolden(const std::string& goldenPath, const Picture& p) {
  const char* update = std::getenv("QM_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path());
    ASSERT_TRUE(platform::SavePngArgb(goldenPath, p.argb.data(), p.width, p.height, p.width));
    return;
  }
  Picture golden;
  ASSERT_TRUE(platform::LoadPngArgb(goldenPath, golden.argb, golden.width, golden.height))
      << "missing golden " << goldenPath;
  ASSERT_EQ(golden.width, p.width);
  ASSERT_EQ(golden.height, p.height);
  int differing = 0, first = -1;
  for (std::size_t i = 0; i < p.argb.size(); ++i) {
    if ((p.argb[i] | 0xFF000000u) != (golden.argb[i] | 0xFF000000u)) {
      if (first < 0) first = static_cast<int>(i);
      ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << goldenPath << ": first difference at (" << first % p.width << ", "
                          << first / p.width << ")";
}

class EffectsStage : public testing::TestWithParam<Mode> {};

TEST_P(EffectsStage, PlaysTheEffectsTheDefeatAndTheTouch) {
  const Mode& mode = GetParam();
  qmtest::TempDir dir;
  shelltest::CopySampleGame(dir.path());
  dir.Write("System.ini", mode.ini);
  std::filesystem::create_directories(dir.path() + "/run");
  const std::string walk = SourceDir() + "/scripts/walk/effects";
  std::string frames;
  for (int f : kFrames) frames += (frames.empty() ? "" : ",") + std::to_string(f);
  shelltest::ProgramRun run({},
                            {"XDG_RUNTIME_DIR=" + dir.path() + "/run", "SDL_VIDEODRIVER=dummy",
                             "SDL_AUDIODRIVER=dummy", "QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=270",
                             "QUILLMOTH_INPUT=" + walk + ".input", "QUILLMOTH_ANSWERS=" + walk + ".answers",
                             "QUILLMOTH_DUMP=" + dir.path() + "/dump", "QUILLMOTH_DUMP_FRAMES=" + frames},
                            dir.path() + "/err.txt");
  const shelltest::RunResult result = run.Wait(120000);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0) << shelltest::ReadFile(dir.path() + "/err.txt");
  const std::string log = platform::Cp932ToUtf8(shelltest::ReadFile(dir.path() + "/Report_Game.txt"));
  EXPECT_NE(log.find("Stage : data\\stg4\\effects.stg4_000"), std::string::npos) << log;
  EXPECT_EQ(log.find("err"), std::string::npos) << log;

  std::vector<Picture> shown;
  for (int f : kFrames) {
    SCOPED_TRACE(f);
    Picture p;
    ASSERT_TRUE(platform::LoadPngArgb(dir.path() + "/dump/" + DumpName(f), p.argb, p.width, p.height));
    ASSERT_EQ(p.width, 640);
    ExpectGolden(SourceDir() + "/tests/fixtures/effects/" + mode.name + "-" + std::to_string(f) + ".png", p);
    shown.push_back(std::move(p));
  }
  // The guard's cell on the floor (7, 13), the gauge's rows over the spiked
  // guard's place (14, 13), and the gauge's value colour (the sample's green).
  const std::uint32_t background = shown[0].At(320, 440);
  const std::uint32_t gaugeGreen = 0x3CBE3C;
  auto guardArea = [&](const Picture& p) { return 32 * 32 - p.Count(224, 416, 256, 448, background); };
  EXPECT_GT(guardArea(shown[0]), 100);   // the guard stands
  EXPECT_NE(shown[1].argb, shown[0].argb);
  EXPECT_EQ(guardArea(shown[2]), 0);     // defeat effect over, gem taken: nothing left
  EXPECT_EQ(shown[0].Count(400, 380, 520, 420, gaugeGreen), 0);
  EXPECT_GT(shown[3].Count(400, 380, 520, 420, gaugeGreen), 10);  // the HP gauge after the touch
}

INSTANTIATE_TEST_SUITE_P(Personalities, EffectsStage, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
