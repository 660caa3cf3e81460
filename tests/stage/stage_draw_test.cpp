// The stage frame on a scene: backgrounds (parallax, auto-scroll, keying,
// colour 16 without any), the paused picture with the hide setting, and the
// status bar's layout.
#include <gtest/gtest.h>

#include <memory>

#include "../gfx/fx_fixture.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "media/gfx/fill.h"
#include "media/gfx/surface_table.h"
#include "stage/scene_stage.h"

namespace {

using fxtest::FxTest;

class StageDrawTest : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    context_.database = &database_;
    context_.systemData = &system_;
    context_.liveStage = &stage_;
    scope_ = std::make_unique<DataContextScope>(context_);
    scene_ = std::make_unique<cSceneStage>();
    scene_->m_bBuilt = 1;
    scene_->m_bNoTimeLimit = 1;
  }
  void TearDown() override {
    scene_.reset();
    for (int i = 55; i < 63; ++i) DDReleaseSurface(&SurfaceTable[i]);
    scope_.reset();
    FxTest::TearDown();
  }
  // Background entry i with a picture w x h of two colours (left half a,
  // right half b; index 0 is transparent).
  void Picture(int i, int w, int h, std::uint8_t a, std::uint8_t b) {
    std::vector<std::uint8_t> pix(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) pix[static_cast<size_t>(y) * w + x] = x < w / 2 ? a : b;
    }
    const std::string name = "bg" + std::to_string(i) + ".bmp";
    env_->WriteFile(name, gfxtest::Bmp8(w, h, pix, gfxtest::TestPalette()));
    ASSERT_EQ(0, DDCreateSurfaceFromFile(&SurfaceTable[55 + i], name.c_str(), 1, GetParam().bpp, 0,
                                         DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0));
  }
  cStageBg& Entry(int layer, double xRatio = 1, double yRatio = 1) {
    stage_.backgrounds.emplace_back();
    cStageBg& bg = stage_.backgrounds.back();
    bg.shown = 1;
    bg.fill = 0;
    bg.layer = layer;
    bg.xRatio = xRatio;
    bg.yRatio = yRatio;
    return bg;
  }

  cDatabase database_;
  cSystemData system_;
  cStageData stage_;
  DataContext context_;
  std::unique_ptr<DataContextScope> scope_;
  std::unique_ptr<cSceneStage> scene_;
};

TEST_P(StageDrawTest, WithoutBackgroundsTheStageShowsColourSixteen) {
  DDFillRect(&BackBuffer, 0, 0, 640, 480, 3);
  scene_->DrawBackgrounds(&BackBuffer, 0);
  EXPECT_EQ(gfxtest::PalNumAt(&BackBuffer, 0, 0), 16);
  EXPECT_EQ(gfxtest::PalNumAt(&BackBuffer, 639, 479), 16);
  // An entry that is off counts as none; an entry past the eighth has no
  // picture and draws nothing, so colour 16 shows too.
  for (int i = 0; i < 9; ++i) Entry(1).shown = i == 8;
  DDFillRect(&BackBuffer, 0, 0, 640, 480, 3);
  scene_->DrawBackgrounds(&BackBuffer, 0);
  EXPECT_EQ(gfxtest::PalNumAt(&BackBuffer, 5, 5), 16);
  scene_->DrawBackgrounds(&BackBuffer, 1);
  EXPECT_EQ(gfxtest::PalNumAt(&BackBuffer, 5, 5), 16);
}

TEST_P(StageDrawTest, ParallaxTilesAndTheKeyedFrontLayer) {
  Picture(0, 64, 32, 1, 2);
  Picture(1, 32, 480, 0, 4);  // left half transparent
  Entry(0, 0.5, 1);
  Entry(1, 1, 0);
  scene_->m_AxisX.position = 320 + 40.6;  // (360 + 0.5 truncated - 320) x 0.5 = 20
  scene_->m_AxisY.position = 320 + 8.9;   // 8 x 1
  scene_->DrawBackgrounds(&BackBuffer, 0);
  // Source column 20 of a 64-wide picture at screen column 0: a until 12.
  EXPECT_EQ(gfxtest::RowNums(&BackBuffer, 0, 0, 14), "aaaaaaaaaaaabb");
  EXPECT_EQ(gfxtest::RowNums(&BackBuffer, 44, 0, 2), "ba");  // the next tile
  scene_->DrawBackgrounds(&BackBuffer, 1);
  // x0 = 41 (no parallax): 41 mod 32 = 9, keyed: columns of index 0 keep layer 0.
  EXPECT_EQ(gfxtest::RowNums(&BackBuffer, 0, 0, 8), "dddddddb");
}

TEST_P(StageDrawTest, AutoScrollWrapsIntoThePicture) {
  Picture(0, 64, 32, 1, 2);
  cStageBg& bg = Entry(0, 3, 0);
  bg.xAuto = 1;
  bg.xOffset = 1;
  scene_->SetState(kStagePlay);
  scene_->ScrollBackgrounds();
  EXPECT_DOUBLE_EQ(stage_.backgrounds[0].xOffset, 62);  // -2 + 64
  scene_->SetState(kStagePause);
  scene_->ScrollBackgrounds();
  EXPECT_DOUBLE_EQ(stage_.backgrounds[0].xOffset, 62);  // not while paused
}

TEST_P(StageDrawTest, PausedWithTheHideSettingShowsOnlyBackgrounds) {
  Picture(0, 64, 32, 1, 2);
  Entry(0, 0, 0);
  system_.m_bPauseBackOnly = 1;
  scene_->SetState(kStagePause);
  DDSURFACEDATA* marker = Empty(8, 8, 0);
  DDFillRect(marker, 0, 0, 8, 8, 9);
  scene_->m_lstMsgWnd.emplace_back();  // nothing of the stage may draw
  scene_->Draw(0, 1, 0, 0);
  EXPECT_EQ(gfxtest::RowNums(&BackBuffer, 30, 100, 4), "aabb");
  EXPECT_EQ(gfxtest::PalNumAt(&BackBuffer, 272, 24), 1);  // no time, no status bar
}

INSTANTIATE_TEST_SUITE_P(Personalities, StageDrawTest, testing::Values(gfxtest::kD3D32, gfxtest::kDD8),
                         gfxtest::PersonalityName);

}  // namespace
