// Golden pictures of each effect family on each pixel personality: a fixed
// source drawn by code, the effect drawn onto the back buffer, the result
// compared with a PNG the test wrote (QM_UPDATE_GOLDENS=1) and that was
// looked at.
#include <functional>

#include "fx_fixture.h"
#include "media/gfx/colour_effects.h"
#include "media/gfx/draw_ops.h"
#include "media/gfx/filters.h"
#include "media/gfx/geometry_effects.h"

using namespace fxtest;

namespace {

constexpr int kTile = 48;
constexpr int kBackground = 26;

// A 32 x 32 picture: diagonal bands of eight colours, a transparent notch at
// the top-right and a dark frame, so that moves, flips and keys all show.
std::vector<std::uint8_t> SourceNumbers(int shift) {
  std::vector<std::uint8_t> n(32 * 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      std::uint8_t v = static_cast<std::uint8_t>(40 + ((x + y + shift) / 4 % 8) * 25);
      if (x == 0 || y == 0 || x == 31 || y == 31) v = 250;
      if (x > 20 && y < 11 && (x - 31) * (x - 31) + y * y < 100) v = 0;
      n[static_cast<size_t>(y) * 32 + x] = v;
    }
  }
  return n;
}

class FxGoldenTest : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    if (HasFatalFailure()) return;
    src_ = SheetFromNumbers(32, 32, SourceNumbers(0));
    back_ = SheetFromNumbers(32, 32, SourceNumbers(16));
  }
  // Draws into tiles on a cleared back buffer and compares them.
  void Check(const std::string& family, int tiles, const std::function<void()>& draw) {
    DDClear(&BackBuffer, kBackground);
    draw();
    ExpectGolden(family + "_" + GetParam().name, ShownArgb(&BackBuffer, 0, 0, kTile * tiles, kTile), kTile * tiles,
                 kTile);
  }
  DDSURFACEDATA* src_ = nullptr;
  DDSURFACEDATA* back_ = nullptr;
};

TEST_P(FxGoldenTest, Wave) {
  Check("wave", 3, [&] {
    DDBltWave(&BackBuffer, 8, 8, 32, 32, 2, 4.0, 30, 2, src_, 0, 0, 1, 0);
    DDBltWave(&BackBuffer, kTile + 8, 8, 32, 32, 1, 5.0, 0, 1, src_, 0, 0, 1, 1);
    DDBltWave(&BackBuffer, 2 * kTile + 8, 8, 32, 32, 3, 3.0, 90, 3, src_, 0, 0, 0, 0);
  });
}

TEST_P(FxGoldenTest, SplitFlipBurst) {
  Check("split_flip_burst", 5, [&] {
    DDBltSplit(&BackBuffer, 8, 8, 32, 32, 4, 3, src_, 0, 0, 1, 1);
    DDBltSplit(&BackBuffer, kTile + 8, 8, 32, 32, 6, 2, src_, 0, 0, 1, 0);
    DDBltFlip(&BackBuffer, 2 * kTile + 8, 8, 32, 32, src_, 0, 0, back_, 0, 0, 32, 32, 1, 10, 0);
    DDBltFlip(&BackBuffer, 3 * kTile + 8, 8, 32, 32, src_, 0, 0, back_, 0, 0, 32, 32, 1, 20, 1);
    DDBltBurst(&BackBuffer, 4 * kTile + 8, 8, 32, 32, src_, 0, 0, 4, 1);
  });
}

TEST_P(FxGoldenTest, CircleLensRotate) {
  Check("circle_lens_rotate", 5, [&] {
    DDBltCircle(&BackBuffer, 24, 24, 16, 16, 14, 1, src_, 16, 16, 1);
    DDBltCircle(&BackBuffer, kTile + 24, 24, 12, 16, 15, 4, src_, 16, 16, 0);
    DDBltLens(&BackBuffer, 2 * kTile + 24, 24, 14, 8, src_, 16, 16, 1, 0);
    DDBltRotate(&BackBuffer, 3 * kTile + 24, 24, 32, 32, 16, 16, 30, src_, 0, 0, 1);
    DDBltRotate(&BackBuffer, 4 * kTile + 24, 24, 32, 32, 16, 16, 90, src_, 0, 0, 1);
  });
}

TEST_P(FxGoldenTest, MosaicBlur) {
  Check("mosaic_blur", 3, [&] {
    DDMosaic(&BackBuffer, 8, 8, 32, 32, 4, src_, 0, 0, 1);
    DDMosaic(&BackBuffer, kTile + 8, 8, 32, 32, 5, src_, 0, 0, 0);
    DDBlur(&BackBuffer, 2 * kTile + 8, 8, 32, 32, 2, 2, src_, 0, 0, 1);
  });
}

TEST_P(FxGoldenTest, TransTint) {
  for (int r = 0; r < 256; ++r) {
    for (int c = 0; c < 256; ++c) BlendTable[r * 256 + c] = static_cast<BYTE>((r + c) / 2);
  }
  Check("trans_tint", 4, [&] {
    DDBltTrans(&BackBuffer, 8, 8, 32, 32, src_, 0, 0, 1, BlendTable);
    DDBltTrans(&BackBuffer, kTile + 8, 8, 32, 32, src_, 0, 0, 1, BlendTable, 200);
    DDBltTint(&BackBuffer, 2 * kTile + 8, 8, 32, 32, src_, 0, 0, 1, Palette, BlendTable, 200, 1);
    DDBltTint(&BackBuffer, 3 * kTile + 8, 8, 32, 32, src_, 0, 0, 1, Palette, BlendTable, 200, 3);
  });
}

TEST_P(FxGoldenTest, FramesAndNumbers) {
  // Ten 4 x 6 digit cells, digit d filled with palette number 100 + 10 d and
  // a transparent middle column.
  std::vector<std::uint8_t> digits(40 * 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 40; ++x) digits[static_cast<size_t>(y) * 40 + x] = x % 4 == 2 ? 0 : 100 + 10 * (x / 4);
  }
  DDSURFACEDATA* strip = SheetFromNumbers(40, 6, digits);
  Check("frames_numbers", 3, [&] {
    DDDrawFrame(&BackBuffer, 4, 4, 40, 40, 3, 180);
    DDDrawFramedBox(&BackBuffer, kTile + 10, 10, 28, 28, src_, 2, 60);
    DDDrawNumber(&BackBuffer, 2 * kTile + 2, 4, 4, 6, strip, 0, 0, 1, 9075, 0, 0);
    DDDrawNumber(&BackBuffer, 2 * kTile + 2, 14, 4, 6, strip, 0, 0, 1, 7, 5, 0);
    DDDrawNumber(&BackBuffer, 2 * kTile + 2, 24, 4, 6, strip, 0, 0, 1, 7, 5, 1);
    DDDrawNumber(&BackBuffer, 2 * kTile + 2, 34, 4, 6, strip, 0, 0, 1, 2147483647, 0, 0);
  });
}

INSTANTIATE_TEST_SUITE_P(Fx, FxGoldenTest, testing::Values(gfxtest::kD3D32, gfxtest::kDD8, gfxtest::kDD32),
                         gfxtest::PersonalityName);

}  // namespace
