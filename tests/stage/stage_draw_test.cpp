// Parts of the stage frame: backgrounds (parallax, auto-scroll, keying,
// colour 16 without any, entries past the eighth) and the status bar's
// layout.
#include <gtest/gtest.h>

#include "../gfx/fx_fixture.h"
#include "media/gfx/fill.h"
#include "media/gfx/surface_table.h"
#include "stage/backgrounds.h"
#include "stage/status_bar.h"

namespace {

using fxtest::FxTest;

class BackgroundsTest : public FxTest {
 protected:
  void TearDown() override {
    for (int i = 55; i < 63; ++i) DDReleaseSurface(&SurfaceTable[i]);
    FxTest::TearDown();
  }
  // Background picture i, w x h, left half index a, right half b (0 keyed).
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
    list_.emplace_back();
    cStageBg& bg = list_.back();
    bg.shown = 1;
    bg.fill = 0;
    bg.layer = layer;
    bg.xRatio = xRatio;
    bg.yRatio = yRatio;
    return bg;
  }
  std::vector<cStageBg> list_;
};

TEST_P(BackgroundsTest, WithoutBackgroundsTheStageShowsColourSixteen) {
  DDFillRect(&BackBuffer, 0, 0, 640, 480, 3);
  DrawStageBackgrounds(&BackBuffer, list_, 320, 320, 0);
  EXPECT_EQ(gfxtest::PalNumAt(&BackBuffer, 0, 0), 16);
  EXPECT_EQ(gfxtest::PalNumAt(&BackBuffer, 639, 479), 16);
  // Entries that are off count as none; the ninth entry has no picture of
  // its own (surface 63 on would be a shot sheet) and draws nothing.
  for (int i = 0; i < 9; ++i) Entry(0).shown = i == 8;
  Picture(0, 8, 8, 1, 1);
  DDFillRect(&BackBuffer, 0, 0, 640, 480, 3);
  DrawStageBackgrounds(&BackBuffer, list_, 320, 320, 0);
  EXPECT_EQ(gfxtest::PalNumAt(&BackBuffer, 5, 5), 16);
}

TEST_P(BackgroundsTest, FillsAndAPictureWithoutASurface) {
  Entry(0).fill = 1;
  list_[0].fillColour = 7;
  Entry(1);  // no picture loaded: skipped
  DrawStageBackgrounds(&BackBuffer, list_, 320, 320, 0);
  DrawStageBackgrounds(&BackBuffer, list_, 320, 320, 1);
  EXPECT_EQ(gfxtest::PalNumAt(&BackBuffer, 100, 100), 7);
}

TEST_P(BackgroundsTest, ParallaxTilesAndTheKeyedFrontLayer) {
  Picture(0, 64, 32, 1, 2);
  Picture(1, 32, 480, 0, 4);  // left half transparent
  Entry(0, 0.5, 1);
  Entry(1, 1, 0);
  // x0 = (trunc(360.6 + 0.5) - 320) x 0.5 = 20; y0 = (trunc(328.9) - 320) x 1 = 8.
  DrawStageBackgrounds(&BackBuffer, list_, 360.6, 328.9, 0);
  EXPECT_EQ(gfxtest::RowNums(&BackBuffer, 0, 0, 14), "aaaaaaaaaaaabb");
  EXPECT_EQ(gfxtest::RowNums(&BackBuffer, 42, 0, 4), "bbaa");  // the next tile at 44
  // Layer 1: x0 = 41, 41 mod 32 = 9; the keyed half lets layer 0 through.
  DrawStageBackgrounds(&BackBuffer, list_, 360.6, 328.9, 1);
  EXPECT_EQ(gfxtest::RowNums(&BackBuffer, 0, 0, 8), "aaaaaaad");
}

TEST_P(BackgroundsTest, ANegativeOriginWrapsIntoThePicture) {
  Picture(0, 64, 32, 1, 2);
  Entry(0, 1, 1);
  // x0 = 300 - 320 = -20: column 44 of the picture at screen column 0.
  DrawStageBackgrounds(&BackBuffer, list_, 300, 320, 0);
  EXPECT_EQ(gfxtest::RowNums(&BackBuffer, 0, 0, 2), "bb");
  EXPECT_EQ(gfxtest::RowNums(&BackBuffer, 19, 0, 2), "ba");
}

TEST_P(BackgroundsTest, AutoScrollMovesAndWraps) {
  Picture(0, 64, 32, 1, 2);
  Entry(0, 3, -40).xAuto = 1;
  list_[0].xOffset = 1;
  list_[0].yAuto = 1;
  list_[0].yOffset = 0;
  ScrollStageBackgrounds(list_);
  EXPECT_DOUBLE_EQ(list_[0].xOffset, 62);  // -2 + 64
  EXPECT_DOUBLE_EQ(list_[0].yOffset, 8);   // 40 - 32
  // The origin: view + offset - 320, without the parallax factor.
  DrawStageBackgrounds(&BackBuffer, list_, 320, 320, 0);
  EXPECT_EQ(gfxtest::RowNums(&BackBuffer, 0, 0, 3), "bba");
}

INSTANTIATE_TEST_SUITE_P(Personalities, BackgroundsTest,
                         testing::Values(gfxtest::kD3D32, gfxtest::kDD8, gfxtest::kDD32), gfxtest::PersonalityName);

TEST(StatusBar, PositionsOfTheEnabledEntries) {
  struct Case {
    const char* name;
    std::array<int, 5> shown, icon, digits;
    std::array<const char*, 5> label;
    std::array<int, 5> x;
  } cases[] = {
      // widths 16+6x16=112, 16+6x16=112, 16+50, 16+50, 16+2x16=48: sum 404,
      // gap (638 - 404) / 6 = 39.
      {"all icons", {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {6, 6, 0, 0, 2}, {"", "", "", "", ""},
       {39, 190, 341, 446, 551}},
      // "SCORE" 80 + 7 x 16 = 192; "HP" 32 + 50 = 82: gap (638 - 274) / 3 = 121.
      {"labels", {1, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, {7, 0, 0, 0, 0}, {"SCORE", "", "HP", "", ""},
       {121, -1, 434, -1, -1}},
      {"none", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {"", "", "", "", ""}, {-1, -1, -1, -1, -1}},
      // Too wide for the bar: a negative gap, integer division toward zero.
      {"too wide", {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {60, 0, 0, 0, 0}, {"", "", "", "", ""},
       {-(976 - 638) / 2, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    std::vector<cStatusItem> items(5);
    for (int i = 0; i < 5; ++i) {
      items[i].shown = c.shown[i];
      items[i].icon = c.icon[i];
      items[i].width = c.digits[i];
      items[i].label = c.label[i];
    }
    const std::array<int, 5> x = StatusItemPositions(items);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(x[i], c.x[i]) << c.name << " entry " << i;
  }
}

}  // namespace
