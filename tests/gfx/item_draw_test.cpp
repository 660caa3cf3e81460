// Drawing an item at its screen box: its cell of the item sheet, the
// animation frame choosing the cell's half, the mark over it, nothing when
// hidden, and a paused frame that does not advance the animation.
#include <gtest/gtest.h>

#include "gfx_fixture.h"
#include "media/gfx/gfx.h"
#include "media/gfx/surface_table.h"
#include "chara/item.h"

using namespace gfxtest;

namespace {

// A sheet whose cell at (column, row) of the given width is filled with
// colour 1 + (column * 15 + row) % 250, except a transparent 2-pixel border.
std::string NumberedSheet(int w, int h, int cellWidth) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int cx = x % cellWidth, cy = y % 32;
      if (cx < 2 || cy < 2) continue;
      px[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(1 + ((x / cellWidth) * 15 + y / 32) % 250);
    }
  return Bmp8(w, h, px, TestPalette());
}

int CellColour(int column, int row) { return 1 + (column * 15 + row) % 250; }
constexpr int kGround = 251;

class ItemDrawTest : public testing::TestWithParam<Personality> {
 protected:
  void SetUp() override {
    env_ = std::make_unique<GfxEnv>(GetParam());
    ASSERT_TRUE(env_->ok);
    env_->WriteFile("bmp/Item.bmp", NumberedSheet(256, 480, 32));
    env_->WriteFile("bmp/Mark.bmp", NumberedSheet(160, 480, 32));
    const int sheets[] = {40, 41, 43, 44};
    ASSERT_TRUE(DDLoadSurfaces(SurfaceTable, sheets, 4));
  }
  void TearDown() override { env_.reset(); }

  static cItem Item(int graphic) {
    cItem item;
    item.def.graphic = static_cast<std::int16_t>(graphic);
    item.def.sheet = 2;
    item.screenLeft = 100;
    item.screenTop = 50;
    item.drawWidth = item.drawHeight = 32;
    item.baseDrawWidth = item.baseDrawHeight = 32;
    const int steps[] = {0, 15, 1, 1, 15, 1, kAnimLoop, 0, 1};
    const int* const patterns[] = {steps, nullptr};
    item.anim.Create(patterns);
    item.anim.SetPattern(0, 1);
    return item;
  }
  int At(int px, int py) { return PalNumAt(&BackBuffer, 100 + px, 50 + py); }
  std::unique_ptr<GfxEnv> env_;
};

TEST_P(ItemDrawTest, CellOfTheGraphicAndItsAnimationHalf) {
  cItem item = Item(17);  // column pair 1, row 2: cells 2 and 3 of 32 pixels
  DDClear(&BackBuffer, kGround);
  item.DrawIcon(&BackBuffer, 1);
  EXPECT_EQ(At(10, 10), CellColour(2, 2));
  for (int i = 0; i < 15; ++i) item.DrawIcon(&BackBuffer, 0);
  DDClear(&BackBuffer, kGround);
  item.DrawIcon(&BackBuffer, 1);
  EXPECT_EQ(At(10, 10), CellColour(3, 2)) << "the second frame after 15 ticks";
  DDClear(&BackBuffer, kGround);
  item.DrawIcon(&BackBuffer, 1);
  EXPECT_EQ(At(10, 10), CellColour(3, 2)) << "a paused frame does not advance";
}

TEST_P(ItemDrawTest, MarkSixteenComesFromColumnOneRowOne) {
  cItem item = Item(0);
  item.def.markShown = 1;
  item.def.markNumber = 16;
  DDClear(&BackBuffer, kGround);
  item.DrawIcon(&BackBuffer, 1);
  EXPECT_EQ(At(10, 10), CellColour(1, 1));
}

TEST_P(ItemDrawTest, HiddenDrawsNothingNotEvenTheMark) {
  cItem item = Item(17);
  item.def.hidden = 1;
  item.def.markShown = 1;
  DDClear(&BackBuffer, kGround);
  item.DrawIcon(&BackBuffer, 0);
  EXPECT_EQ(At(10, 10), kGround);
  EXPECT_EQ(item.anim.CurrentStep(), 0);
}

INSTANTIATE_TEST_SUITE_P(Personalities, ItemDrawTest, testing::Values(kD3D32, kDD8, kDD32), PersonalityName);
}  // namespace
