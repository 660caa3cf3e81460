// The 32x32 icons of block, character and item definitions, drawn from the
// sheets the definitions name, with the mark over them.
#include <gtest/gtest.h>

#include "chara/chara.h"
#include "data/defs/block.h"
#include "data/defs/chara.h"
#include "data/defs/item.h"
#include "gfx_fixture.h"
#include "media/gfx/gfx.h"
#include "media/gfx/surface_table.h"

using namespace gfxtest;

namespace {

// A sheet whose 32-pixel cell at (column, row) is filled with colour
// 1 + (column * 15 + row) % 250, except a transparent 2-pixel border.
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

constexpr int kGround = 251;  // the back buffer's colour: no cell has it

class DefinitionIconTest : public testing::TestWithParam<Personality> {
 protected:
  void SetUp() override {
    env_ = std::make_unique<GfxEnv>(GetParam());
    ASSERT_TRUE(env_->ok);
    env_->WriteFile("bmp/Block.bmp", NumberedSheet(320, 480, 32));
    env_->WriteFile("bmp/Character1.bmp", NumberedSheet(640, 480, 32));
    env_->WriteFile("bmp/Item.bmp", NumberedSheet(256, 480, 64));
    env_->WriteFile("bmp/Mark.bmp", NumberedSheet(160, 480, 32));
    const int sheets[] = {2, 3, 4, 5, 22, 23, 40, 41, 43, 44};
    ASSERT_TRUE(DDLoadSurfaces(SurfaceTable, sheets, 10));
  }
  void TearDown() override { env_.reset(); }
  // The colour at a pixel of the back buffer after clearing and drawing.
  template <class Def>
  int Draw(const Def& def, int px, int py) {
    DDClear(&BackBuffer, kGround);
    def.DrawIcon(&BackBuffer, 100, 50);
    return PalNumAt(&BackBuffer, 100 + px, 50 + py);
  }
  std::unique_ptr<GfxEnv> env_;
};

TEST_P(DefinitionIconTest, BlocksCharactersAndItemsWithMarks) {
  cEdBlock block;
  block.graphic = 17;  // column 1, row 2
  EXPECT_EQ(Draw(block, 10, 10), CellColour(1, 2));
  EXPECT_EQ(Draw(block, 0, 0), kGround);  // keyed: the border is not drawn
  // The mark sheet is filled column by column: 16 is at (32, 32), 14 at (0, 448).
  block.markShown = 1;
  block.markNumber = 16;
  EXPECT_EQ(Draw(block, 10, 10), CellColour(1, 1));
  block.markNumber = 14;
  EXPECT_EQ(Draw(block, 10, 10), CellColour(0, 14));
  block.markShown = 2;  // only 1 shows the mark
  EXPECT_EQ(Draw(block, 10, 10), CellColour(1, 2));

  cEdChara chara;
  chara.sheet = 1;
  chara.graphic = 2;  // sheet 0, row 2
  chara.column = 3;
  EXPECT_EQ(Draw(chara, 10, 10), CellColour(3, 2));
  chara.graphic = 15 * 7;  // a sheet that was not loaded: cell (0, 0) of the first
  EXPECT_EQ(Draw(chara, 10, 10), CellColour(0, 0));

  cEdItem item;
  item.graphic = 16;  // 64-pixel columns: (64, 32)
  EXPECT_EQ(Draw(item, 10, 10), CellColour(1, 1));
  item.sheet = 9;  // no such sheet: nothing drawn
  EXPECT_EQ(Draw(item, 10, 10), kGround);
}

INSTANTIATE_TEST_SUITE_P(Gfx, DefinitionIconTest, testing::Values(kD3D32, kDD8, kDD32), PersonalityName);

}  // namespace
