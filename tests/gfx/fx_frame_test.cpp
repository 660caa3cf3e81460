// A whole frame with text and every effect family, presented through the
// device the way the game presents. QM_FX_FRAME_DIR=DIR also writes the
// shown frames as DIR/fx-frame-<personality>.png to look at.
#include <cstdlib>

#include "fx_fixture.h"
#include "media/font/font.h"
#include "media/gfx/colour_effects.h"
#include "media/gfx/draw_ops.h"
#include "media/gfx/filters.h"
#include "media/gfx/geometry_effects.h"
#include "platform/window/png_file.h"
#include "platform/os/text.h"

using namespace fxtest;

namespace {

// The shared fixture under its own suite name.
class FxFrameTest : public FxTest {};

// Eleven effects and several text calls are drawn to the back buffer, then the screen must show
// exactly that picture.
TEST_P(FxFrameTest, AFrameOfEveryFamilyReachesTheScreen) {
  // A 64 x 64 picture: rings of colour with a transparent corner.
  std::vector<std::uint8_t> n(64 * 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
      // d is the squared distance from (32, 32); each band of 60 takes the next of 9 indices from
      // 30 in steps of 24: (40, 32) has d = 64, band 1, index 54. The top-right corner past x 48
      // and above y 16 gets index 0.
      n[static_cast<size_t>(y) * 64 + x] = (x > 48 && y < 16) ? 0 : static_cast<std::uint8_t>(30 + (d / 60) % 9 * 24);
    }
  }
  DDSURFACEDATA* pic = SheetFromNumbers(64, 64, n);
  // A 640 by 480 sheet of index 5, handed to both fonts.
  DDSURFACEDATA* skin = SheetFromNumbers(640, 480, std::vector<std::uint8_t>(640 * 480, 5));
  for (int r = 0; r < 256; ++r) {
    // Each entry r * 256 + c holds c, so every blend through the table gives its second index.
    for (int c = 0; c < 256; ++c) BlendTable[r * 256 + c] = static_cast<BYTE>(c);
  }
  Font title, body;
  title.Create(Sjis("ＭＳ ゴシック").c_str(), 0, 30, 32, 32, 241, skin, 2, 240, nullptr, 0);
  body.Create(Sjis("ＭＳ Ｐゴシック").c_str(), 0, 16, 16, 16, 241, skin, 1, 240, nullptr, 1);

  // The frame starts cleared to index 26.
  DDClear(&BackBuffer, 26);
  title.Draw(&BackBuffer, 16, 8, Sjis("エフェクト一覧 Effects").c_str());
  const char* names[] = {"wave", "split", "flip", "burst", "circle", "lens", "rotate", "mosaic", "blur", "trans", "tint"};
  for (int i = 0; i < 11; ++i) {
    // Six per row, 104 apart, rows 120 apart: i = 7 is at (120, 184).
    const int x = 16 + (i % 6) * 104, y = 64 + (i / 6) * 120;
    body.Draw(&BackBuffer, x, y, names[i]);
    // Each picture sits 8 right and 24 below its label.
    const int px = x + 8, py = y + 24;
    switch (i) {
      case 0: DDBltWave(&BackBuffer, px, py, 64, 64, 2, 5.0, 0, 2, pic, 0, 0, 1, 0); break;
      case 1: DDBltSplit(&BackBuffer, px, py, 64, 64, 8, 4, pic, 0, 0, 1, 1); break;
      case 2: DDBltFlip(&BackBuffer, px, py, 64, 64, pic, 0, 0, pic, 0, 0, 64, 64, 1, 20, 0); break;
      case 3: DDBltBurst(&BackBuffer, px, py, 64, 64, pic, 0, 0, 6, 1); break;
      // Centred effects take the picture's middle, px + 32 and py + 32.
      case 4: DDBltCircle(&BackBuffer, px + 32, py + 32, 32, 32, 28, 1, pic, 32, 32, 1); break;
      case 5: DDBltLens(&BackBuffer, px + 32, py + 32, 30, 14, pic, 32, 32, 1, 0); break;
      case 6: DDBltRotate(&BackBuffer, px + 32, py + 32, 64, 64, 32, 32, 30, pic, 0, 0, 1); break;
      case 7: DDMosaic(&BackBuffer, px, py, 64, 64, 8, pic, 0, 0, 1); break;
      case 8: DDBlur(&BackBuffer, px, py, 64, 64, 3, 3, pic, 0, 0, 1); break;
      case 9: DDBltTrans(&BackBuffer, px, py, 64, 64, pic, 0, 0, 1, BlendTable); break;
      case 10: DDBltTint(&BackBuffer, px, py, 64, 64, pic, 0, 0, 1, Palette, BlendTable, 200, 2); break;
    }
  }
  body.DrawBoxText(&BackBuffer, 10000, 330, 0, 0, (Sjis("メッセージ：") + "HP 99  a b c").c_str(), 8, 0);
  DDDrawFrame(&BackBuffer, 8, 400, 624, 64, 2, 180);
  body.Draw(&BackBuffer, 24, 420, (Sjis("半角ｶﾀｶﾅ と 全角ＡＢＣ、漢字。") + "0123456789").c_str());

  // Direct3D presents through the device; DirectDraw blits the back buffer to the primary surface.
  if (D3D()) {
    DDPresent(60);
  } else {
    DDBltToPrimary();
  }
  std::vector<std::uint32_t> shown;
  int w = 0, h = 0;
  ASSERT_TRUE(DDGetScreenArgb(shown, w, h));
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  // The picture drawn is what the screen shows.
  EXPECT_EQ(ShownArgb(&BackBuffer, 0, 0, 640, 480), [&] {
    for (auto& p : shown) p |= 0xFF000000u;
    return shown;
  }());
  // Writing the frame only happens when the variable is set, and it is not checked.
  if (const char* dir = std::getenv("QM_FX_FRAME_DIR")) {
    platform::SavePngArgb(std::string(dir) + "/fx-frame-" + GetParam().name + ".png", shown.data(), w, h, w);
  }
  title.Release();
  body.Release();
}

// Direct3D 32, DirectDraw 8 and DirectDraw 32, named by personality.
INSTANTIATE_TEST_SUITE_P(Fx, FxFrameTest, testing::Values(gfxtest::kD3D32, gfxtest::kDD8, gfxtest::kDD32),
                         gfxtest::PersonalityName);

}  // namespace
