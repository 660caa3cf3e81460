#include "data/stage/stage_loader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/shell_state.h"
#include "base/log.h"
#include "base/thread.h"
#include "data/stage/stage_data.h"
#include "defs_fixture.h"
#include "platform/os/messages.h"
#include "platform/os/text.h"
#include "support/temp_dir.h"

namespace {

using defstest::DefsTest;
using evtest::ImageAt;
using evtest::PutU32;

// A playable stage: a hero and a few more placed characters.
cStageData PlayableStage(const char* name, int extraBlocks = 0) {
  cStageData s;
  s.name = name;
  s.width = 40;
  s.height = 15;
  s.SetHitCheckLevel(10);
  s.placedCharas.resize(3);
  s.placedCharas[0].graphic = 2;  // a computer character
  s.placedCharas[1].graphic = 0;  // a player without a graphic
  s.placedCharas[1].op = 0;
  s.placedCharas[2].graphic = 1;
  s.placedCharas[2].op = 0;
  s.placedCharas[2].maxHp = 33;
  s.placedCharas[2].name = name;
  s.margins[2].Set(1, 0, 0, 1, 4, 0, 0, 4);
  s.placedBlocks.resize(static_cast<std::size_t>(extraBlocks));
  return s;
}

struct StageLoaderTest : DefsTest {
  qmtest::TempDir dir;
  cStageData snapshot;
  cEdChara hero;
  void SetUp() override { std::filesystem::create_directories("data/stg4"); }
  void Write(const std::string& relative, std::vector<std::uint8_t> bytes) {
    dir.Write(relative, std::string(bytes.begin(), bytes.end()));
  }
  void WriteStage(const std::string& relative, cStageData stage, std::uint32_t version = kDataVersion) {
    Write(relative, ImageAt(stage, version));
  }
  int Load(const char* name, int resolve) { return LoadStageFile(name, resolve, &snapshot, &hero); }
};

TEST_F(StageLoaderTest, LoadsAndCopiesSettingsAndHero) {
  WriteStage("data/stg4/hills.stg4_000", PlayableStage("hills"));
  ASSERT_EQ(Load("data\\stg4\\hills.stg4_000", 0), 1);
  EXPECT_EQ(data.live.name, "hills");
  EXPECT_EQ(data.live.loaderDone, 1);
  EXPECT_EQ(data.live.resolveFlag, 0);
  EXPECT_EQ(snapshot.name, "hills");
  EXPECT_EQ(snapshot.width, 40);
  EXPECT_TRUE(snapshot.blockPalette.empty());
  EXPECT_TRUE(snapshot.charaPalette.empty());
  EXPECT_TRUE(snapshot.itemPalette.empty());
  EXPECT_TRUE(snapshot.placedCharas.empty());
  EXPECT_TRUE(snapshot.placedBlocks.empty());
  EXPECT_EQ(snapshot.margins[2].bottom, 4);
  EXPECT_EQ(snapshot.margins[2].leftOn, 1);
  EXPECT_EQ(snapshot.rankings, data.live.rankings);
  EXPECT_EQ(snapshot.backgrounds.size(), data.live.backgrounds.size());
  EXPECT_EQ(hero.maxHp, 33);
  EXPECT_EQ(hero.name, "hills");
  // Without copies asked for, nothing else is touched.
  EXPECT_EQ(LoadStageFile("data\\stg4\\hills.stg4_000", 0, nullptr, nullptr), 1);
}

TEST_F(StageLoaderTest, NumberedNamesTakeTheHighestThatExists) {
  WriteStage("data/stg4/forest.stg4_003", PlayableStage("three"));
  WriteStage("data/stg4/Forest.STG4_012", PlayableStage("twelve"));  // names differ in case
  WriteStage("data/stg4/forestx.stg4_500", PlayableStage("other"));
  ASSERT_EQ(Load("data\\stg4\\forest.", 1), 1);
  EXPECT_EQ(data.live.name, "twelve");
  EXPECT_EQ(data.live.resolveFlag, 1);
  // The stage path is relative, with the name as found.
  EXPECT_NE(data.live.stagePath.find("012"), std::string::npos);

  testing::internal::CaptureStderr();
  EXPECT_EQ(Load("data\\stg4\\desert.", 1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // no message
  EXPECT_EQ(data.live.name, "twelve");                    // nothing read
}

// The trailer is checked from 174: a 173 file with any last word loads, a
// 174 file with a wrong one is refused before the loader starts.
TEST_F(StageLoaderTest, TrailerCheck) {
  for (std::uint32_t version : {173u, 174u}) {
    std::vector<std::uint8_t> bytes = ImageAt(*std::make_unique<cStageData>(PlayableStage("t")), version);
    PutU32(bytes, bytes.size() - 4, 7);
    Write("data/stg4/t.stg4_000", bytes);
    testing::internal::CaptureStderr();
    int result = Load("data\\stg4\\t.stg4_000", 0);
    std::string boxes = testing::internal::GetCapturedStderr();
    if (version == 173) {
      EXPECT_EQ(result, 1);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_NE(boxes.find("破損しています"), std::string::npos) << boxes;
      EXPECT_EQ(CheckStageTrailer("data\\stg4\\t.stg4_000"), 0);
    }
  }
  // Shorter than a trailer after the version word: damaged.
  Write("data/stg4/tiny.stg4_000", {0xAE, 0, 0, 0, 1});
  testing::internal::CaptureStderr();
  EXPECT_EQ(CheckStageTrailer("data\\stg4\\tiny.stg4_000"), 0);
  testing::internal::GetCapturedStderr();
  // Missing files pass the check; the load reports them.
  EXPECT_EQ(CheckStageTrailer("data\\stg4\\none.stg4_000"), 1);
}

// Counts the closes posted to the main window while it lives.
struct CloseCounter {
  static inline int closes = 0;
  HWND saved = g_hwnd;
  HWND window = platform::CreateMessageWindow([](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
    if (msg == WM_CLOSE) ++closes;
    return 0;
  });
  CloseCounter() {
    closes = 0;
    g_hwnd = window;
  }
  ~CloseCounter() {
    g_hwnd = saved;
    DestroyWindow(window);
  }
  int Closes() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    return closes;
  }
};

// A file that fails (damaged, cut short, missing, without a hero) is
// reported and ends nothing but the attempt: the live stage and the copies
// stay as the last good load left them, and no close is posted.
TEST_F(StageLoaderTest, FailedLoadsKeepTheLastGoodStageAndCloseNothing) {
  WriteStage("data/stg4/good.stg4_000", PlayableStage("good"));
  std::vector<std::uint8_t> cut = ImageAt(*std::make_unique<cStageData>(PlayableStage("cut")), 172);
  cut.resize(cut.size() * 2 / 3);
  Write("data/stg4/cut.stg4_000", cut);
  std::vector<std::uint8_t> damaged = ImageAt(*std::make_unique<cStageData>(PlayableStage("damaged")), kDataVersion);
  PutU32(damaged, damaged.size() - 4, 7);
  Write("data/stg4/damaged.stg4_000", damaged);
  cStageData noHero = PlayableStage("nohero");
  noHero.placedCharas.resize(2);  // only the player without a graphic is left
  WriteStage("data/stg4/nohero.stg4_000", noHero);

  CloseCounter counter;
  ASSERT_EQ(Load("data\\stg4\\good.stg4_000", 0), 1);
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"data\\stg4\\cut.stg4_000", "の読み込みに失敗しました"},
      {"data\\stg4\\missing.stg4_000", "の読み込みに失敗しました"},
      {"data\\stg4\\damaged.stg4_000", "が破損しています"},
      {"data\\stg4\\nohero.stg4_000", "主人公が配置されていないのでプレイできません！"},
  };
  for (const auto& c : cases) {
    snapshot.name = "before";
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(c.file, 0), 0) << c.file;
    const std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_NE(boxes.find(c.message), std::string::npos) << boxes;
    EXPECT_EQ(data.live.name, "good") << c.file;
    EXPECT_EQ(data.live.placedCharas.size(), 3u) << c.file;
    EXPECT_NE(data.live.stagePath.find("good"), std::string::npos) << c.file;
    EXPECT_EQ(snapshot.name, "before") << c.file;  // copies change only on success
  }
  EXPECT_EQ(counter.Closes(), 0);
  ASSERT_EQ(Load("data\\stg4\\good.stg4_000", 0), 1);
  EXPECT_EQ(snapshot.name, "good");
}

// The caller's messages are dispatched while the loader runs; WM_QUIT ends
// the load early (the loader stops at its next definition).
TEST_F(StageLoaderTest, MessagesDuringTheLoadAndQuit) {
  WriteStage("data/stg4/big.stg4_000", PlayableStage("big", 20000));
  static int dispatched = 0;
  dispatched = 0;
  HWND window = platform::CreateMessageWindow([](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
    if (msg == WM_USER + 77) ++dispatched;
    return 0;
  });
  PostMessageA(window, WM_USER + 77, 0, 0);
  ASSERT_EQ(Load("data\\stg4\\big.stg4_000", 0), 1);
  EXPECT_EQ(dispatched, 1);

  PostMessageA(window, WM_USER + 77, 0, 0);
  PostQuitMessage(0);
  EXPECT_EQ(Load("data\\stg4\\big.stg4_000", 0), 0);
  EXPECT_EQ(dispatched, 2);
  EXPECT_EQ(data.live.placedBlocks.size(), 20000u);  // the stage of the load before
  EXPECT_FALSE(thLoad.IsRunning());
  EXPECT_FALSE(StageLoadCancelled());
  DestroyWindow(window);
}

}  // namespace
