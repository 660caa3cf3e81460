// The parade stage set up as the stage set-up places characters: every
// judge box, its cells, the body and shot boxes and the screen box against
// values worked out from the stage's size table.
#include <gtest/gtest.h>

#include "../../tools/make_sample/parade_layout.h"
#include "chara/stage_sizes.h"
#include "chara_fixture.h"

namespace {

struct Expected {
  double x, y;
  int w, h;  // scaled judge size
  int insetX, insetY;
};

// From the table alone: the judge size and insets of the stage, the cell's
// corner, the recentring of a scaled box and the drawn box's bottom kept.
Expected Work(const cStageData& stage, const ParadeEntry& e) {
  BoxSize judge = e.block ? BoxSize{32, 32, 0} : JudgeSize(stage, false, e.flying != 0);
  const int insetX = e.block ? 0 : (32 - judge.width) / 2;
  const int insetY = e.block ? 0 : judge.feetAnchored ? 32 - judge.height : (32 - judge.height) / 2;
  const int f = e.size;
  Expected r;
  r.x = (e.column + 10) * 32 + insetX + 0.5 - (f - 1) * (judge.width / 2);
  r.y = (e.row + 10) * 32 + insetY - (f - 1) * 32 + (f - 1) * insetY;
  r.w = f * judge.width;
  r.h = f * judge.height;
  r.insetX = f * insetX;
  r.insetY = f * insetY;
  return r;
}

TEST(ParadeTest, EveryBoxCellAndScreenBox) {
  CharaStage world(kParadeWidth, kParadeHeight);
  world.ax.position = 320;
  world.ay.position = 320;
  for (int i = 0; i < kParadeCount; ++i) {
    const ParadeEntry& e = kParade[i];
    cEdChara def = TestCharaDef(e.sheet, e.graphic, e.size);
    def.facing = static_cast<std::uint8_t>(e.facing);
    def.flying = static_cast<std::uint8_t>(e.flying);
    def.blockChara = static_cast<std::uint8_t>(e.block);
    def.animeSet = static_cast<std::int16_t>(e.animeSet);
    world.charas.emplace_back();
    cCpuChara& c = world.charas.back();
    c.Setup(i + 1, &def, nullptr, (e.column + 10) * 32 + 16, (e.row + 10) * 32 + 16, 0, nullptr);
    c.PlaceOnGrid(e.column, e.row);
    c.UpdateScreenBox();
    const Expected want = Work(world.stage, e);
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(c.x, want.x);
    EXPECT_DOUBLE_EQ(c.y, want.y);
    EXPECT_DOUBLE_EQ(c.right, want.x + want.w - 1);
    EXPECT_DOUBLE_EQ(c.bottom, want.y + want.h - 1);
    EXPECT_EQ(c.cellLeft, static_cast<int>(want.x) >> 5);
    EXPECT_EQ(c.cellTop, static_cast<int>(want.y) >> 5);
    EXPECT_EQ(c.cellRight, static_cast<int>(want.x + want.w - 1) >> 5);
    EXPECT_EQ(c.cellBottom, static_cast<int>(want.y + want.h - 1) >> 5);
    EXPECT_EQ(c.screenLeft, static_cast<int>(want.x) - 320 - want.insetX);
    EXPECT_EQ(c.screenTop, static_cast<int>(want.y) - 320 - want.insetY);
    EXPECT_EQ(c.screenRight - c.screenLeft + 1, 32 * e.size);
    EXPECT_EQ(c.screenBottom - c.screenTop + 1, 32 * e.size);
    EXPECT_EQ(c.facing, e.facing);
    EXPECT_EQ(c.screenBound, e.flying);
    // The body and shot boxes follow the judge box.
    EXPECT_EQ(c.bodyBox.left, static_cast<int>(want.x) + c.bodyBox.offsetX);
    EXPECT_EQ(c.shotBox.top, static_cast<int>(want.y) + c.shotBox.offsetY);
    if (e.block) {
      EXPECT_EQ(c.shotBox.width, want.w);
    } else {
      const BoxSize shot = CharaAgainstShotSize(world.stage);
      EXPECT_EQ(c.shotBox.width, e.size * shot.width);
    }
  }
  // The hero on its cell.
  world.heroes.resize(1);
  cHero& hero = world.heroes.front();
  cEdChara heroDef = TestCharaDef();
  heroDef.op = 0;
  hero.Setup(0, &heroDef, 0, 0, 0);
  hero.PlaceAtCell(kParadeHeroColumn, kParadeHeroRow);
  const BoxSize judge = JudgeSize(world.stage, true, false);
  const int insetY = judge.feetAnchored ? 32 - judge.height : (32 - judge.height) / 2;
  EXPECT_DOUBLE_EQ(hero.x, (kParadeHeroColumn + 10) * 32 + (32 - judge.width) / 2 + 0.5);
  EXPECT_DOUBLE_EQ(hero.y, (kParadeHeroRow + 10) * 32 + insetY);
  EXPECT_EQ(hero.judgeWidth, judge.width);
}

}  // namespace
