#include <gtest/gtest.h>

#include "chara/hero.h"
#include "play_fixture.h"

namespace {

class MapCollision : public PlayStage {};

TEST_F(MapCollision, SidePushesAlignToTheGridAndABoundaryMovesAWholeBlock) {
  PutBlock(5, 5);
  Rebuild();
  struct Case {
    bool left;
    double x;
    double expectX;
  };
  // The block covers map pixels 480..511 across.
  const Case cases[] = {
      {true, 480.0, 512.0},   // left edge exactly on the boundary: a whole block
      {true, 495.5, 512.5},   // to the boundary by the truncated edge; the fraction stays
      {true, 511.0, 512.0},
      {false, 480.0 - 23, 479.0 - 23},  // right edge at 480: pushed to 479
      {false, 511.0 - 23, 479.0 - 23},
  };
  for (const Case& c : cases) {
    cProbeChara ch;
    ch.controlKind = 1;
    Place(ch, c.x, Px(5));
    const int result = c.left ? scene->CollideLeft(ch) : scene->CollideRight(ch);
    EXPECT_EQ(result, 0);
    EXPECT_DOUBLE_EQ(ch.x, c.expectX) << "x " << c.x << (c.left ? " left" : " right");
    EXPECT_EQ(c.left ? ch.contactLeft : ch.contactRight, 1);
    EXPECT_EQ(ch.motion.wallSide, c.left ? 0 : 1);
  }
}

TEST_F(MapCollision, DeadlyCellKillsThePlayerKindAndPushesAComputerCharacter) {
  PutBlock(5, 5, 2);
  Rebuild();
  for (int kind : {0, 1}) {
    cProbeChara ch;
    ch.controlKind = kind;
    Place(ch, 490, Px(5));
    const int result = scene->CollideLeft(ch);
    if (kind == 0) {
      EXPECT_EQ(result, 2);
      EXPECT_DOUBLE_EQ(ch.x, 490);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_DOUBLE_EQ(ch.x, 512);
    }
  }
}

TEST_F(MapCollision, ScreenBoundModesAgainstASolidCell) {
  PutBlock(5, 5);
  Rebuild();
  struct Case {
    int blockMode;
    int expect;
    double expectX;
  };
  const Case cases[] = {{0, 0, 490}, {1, 0, 512}, {2, 2, 490}};
  for (const Case& c : cases) {
    cProbeChara ch;
    ch.controlKind = 1;
    ch.screenBound = 1;
    ch.blockMode = static_cast<std::uint8_t>(c.blockMode);
    Place(ch, 490, Px(5));
    EXPECT_EQ(scene->CollideX(ch), c.expect) << "block mode " << c.blockMode;
    EXPECT_DOUBLE_EQ(ch.x, c.expectX) << "block mode " << c.blockMode;
  }
}

TEST_F(MapCollision, LandingWhileRisingFollowsTheSetting) {
  PutBlock(5, 6);
  Rebuild();
  for (int rule : {0, 1}) {
    system.m_bRule677 = rule;
    cProbeChara ch;
    ch.controlKind = 1;
    Place(ch, Px(5) + 4, Px(6) - 32 + 10);  // bottom 10 pixels into the block
    ch.vy = -1.5;
    scene->CollideY(ch);
    if (rule == 0) {
      EXPECT_EQ(ch.contactBelow, 0);
      EXPECT_DOUBLE_EQ(ch.y, Px(6) - 32 + 10);
    } else {
      EXPECT_EQ(ch.contactBelow, 1);
      EXPECT_DOUBLE_EQ(ch.bottom, Px(6) - 1);
    }
  }
}

TEST_F(MapCollision, FallingFlagAfterEightFramesOfSubStepsButNeverForARidingHero) {
  Build(3);
  for (int riding : {0, 1}) {
    cHero hero;
    hero.controlKind = 0;
    Place(hero, Px(5), Px(5));
    hero.riding = riding;
    for (int i = 1; i < 8 * 3; ++i) scene->CollideBottom(hero);
    EXPECT_EQ(hero.motion.falling, 0);
    scene->CollideBottom(hero);
    EXPECT_EQ(hero.motion.falling, riding ? 0 : 1) << "riding " << riding;
    EXPECT_EQ(hero.jumpRelease, riding ? 0 : 1);
    EXPECT_EQ(hero.motion.cellUnder, -1);
  }
}

TEST_F(MapCollision, EdgeTiesGoUpOnVerticalEdgesAndToTheMiddleOnHorizontalOnes) {
  for (int by = 4; by <= 6; ++by)
    for (int bx = 4; bx <= 6; ++bx) PutBlock(bx, by);
  Rebuild();
  cProbeChara ch;
  ch.def.size = 2;
  ch.judgeWidth = ch.baseJudgeWidth = 33;
  ch.judgeHeight = ch.baseJudgeHeight = 33;
  // Vertical edge with three samples, all solid: the upper one.
  const int x = static_cast<int>(Px(5));
  EXPECT_EQ(cSceneStage::FindEdgeCell(ch, x, static_cast<int>(Px(4)), x, static_cast<int>(Px(6)) + 31),
            LiveMap.IndexOfPixel(x, static_cast<int>(Px(4))));
  // Horizontal edge with three samples 32 apart, all solid: the middle one.
  const int y = static_cast<int>(Px(5));
  EXPECT_EQ(cSceneStage::FindEdgeCell(ch, static_cast<int>(Px(4)), y, static_cast<int>(Px(6)) + 31, y),
            LiveMap.IndexOfPixel(static_cast<int>(Px(5)), y));
}

TEST_F(MapCollision, EdgeSearchStaysInsideTheMap) {
  PutBlock(0, 0);
  Rebuild();
  cProbeChara ch;
  ch.def.size = 3;
  ch.judgeWidth = ch.baseJudgeWidth = 100000;
  ch.judgeHeight = ch.baseJudgeHeight = 100000;
  const int far = 1 << 30;
  EXPECT_GE(cSceneStage::FindEdgeCell(ch, -far, -far, -far, far), 0);
  EXPECT_GE(cSceneStage::FindEdgeCell(ch, -far, far, far, far), 0);
  ch.def.size = -1;  // a count of 0: cell 0
  EXPECT_EQ(cSceneStage::FindEdgeCell(ch, 10, 10, 10, 50), 0);
}

TEST_F(MapCollision, FootSearchWithSizesBelowOneNeverDividesByZero) {
  PutBlock(5, 6);
  Rebuild();
  struct Case {
    int size;
    double x;
    int expectColumn;  // map column of the cell found, -1 for cell 0
  };
  const Case cases[] = {
      {-1, Px(5), -1},        // negative: cell 0
      {0, Px(5) - 20, 14},    // the left edge alone: the empty cell left of the block
      {1, Px(5) - 20, 15},    // three samples: the solid one wins
  };
  for (const Case& c : cases) {
    cProbeChara ch;
    Place(ch, c.x, Px(6) - 31);  // bottom row is the block's first row
    ch.def.size = static_cast<std::int8_t>(c.size);
    const int cell = cSceneStage::FindFootCell(ch);
    if (c.expectColumn < 0)
      EXPECT_EQ(cell, 0) << "size " << c.size;
    else
      EXPECT_EQ(cell, LiveMap.IndexOfCell(c.expectColumn, 16)) << "size " << c.size;
  }
}

TEST_F(MapCollision, AVerticallyScrollingViewKillsWhatLeavesItsBottom) {
  scene->m_AxisY.autoScroll = 1;
  scene->m_AxisY.position = 320;
  for (int bound : {0, 1}) {
    cProbeChara ch;
    ch.controlKind = 0;
    ch.screenBound = bound;
    ch.blockMode = 1;
    Place(ch, Px(5), 320 + 480 - 20);
    ch.drawWidth = 24;
    ch.drawHeight = 32;
    EXPECT_EQ(scene->PushAtViewEdgeY(ch), bound ? 0 : 2);
    EXPECT_EQ(ch.contactBelow, 1);
    EXPECT_DOUBLE_EQ(ch.y, 320 + 480 - 32 - 1);
  }
}

// On an auto-scrolling axis the hero's screen box counts whole pixels of
// the hero and of the view apart (trunc(x) - trunc(view)), with its draw
// width and inset: a hero a fraction of a pixel past the edge is pushed.
TEST_F(MapCollision, TheViewEdgePushUsesTheHerosScreenBox) {
  struct Case {
    int axis;
    double view, pos;
    int contact;  // 0 none, 1 low side, 2 high side
    int result;
  } cases[] = {
      {0, 321.2, 320.9, 1, 0},          // 0.3 past the left edge: pushed
      {0, 321.2, 321.9, 0, 0},          // inside
      {0, 320.5, 320 + 616.2, 2, 0},    // the right edge by whole pixels
      {0, 320.5, 320 + 615.2, 0, 0},
      {1, 320.5, 320 + 448.2, 2, 2},    // out through the bottom
      {1, 321.2, 320.9, 1, 0},          // above the top
  };
  for (const Case& c : cases) {
    cScrollAxis& axis = c.axis == 0 ? scene->m_AxisX : scene->m_AxisY;
    axis.autoScroll = 1;
    axis.autoSpeed = 0.5;
    axis.position = c.view;
    cHero hero;
    hero.controlKind = 0;
    Place(hero, c.axis == 0 ? c.pos : Px(5), c.axis == 1 ? c.pos : Px(5));
    hero.drawWidth = hero.drawHeight = 32;
    hero.drawInsetX = 4;
    int result = 0;
    if (c.axis == 0)
      scene->PushAtViewEdgeX(hero);
    else
      result = scene->PushAtViewEdgeY(hero);
    const int low = c.axis == 0 ? hero.contactLeft : hero.contactAbove;
    const int high = c.axis == 0 ? hero.contactRight : hero.contactBelow;
    EXPECT_EQ(low, c.contact == 1 ? 1 : 0) << c.axis << " " << c.pos;
    EXPECT_EQ(high, c.contact == 2 ? 1 : 0) << c.axis << " " << c.pos;
    EXPECT_EQ(result, c.result) << c.axis << " " << c.pos;
    if (c.contact == 1) EXPECT_DOUBLE_EQ(c.axis == 0 ? hero.x : hero.y, c.view);
    axis.autoScroll = 0;
    axis.autoSpeed = 0;
    axis.position = 320;
  }
}

TEST_F(MapCollision, FloorEffectsSpreadTheirValuesOverTheSubSteps) {
  struct Case {
    int floor;
    int value;
    double vxBefore;
    double vxAfterOne;
  };
  const Case cases[] = {
      {3, 50, 2.0, 1.0},     // speed factor 0.5
      {4, 20, 2.0, 1.5},     // conveyor: 20 x 0.1 / 4 subtracted
      {5, 20, 2.0, 2.5},     // the other way
  };
  for (const Case& c : cases) {
    blocks.clear();
    cEdBlock& block = PutBlock(5, 6);
    block.special = static_cast<std::uint8_t>(c.floor);
    block.specialX = c.value;
    Rebuild();
    cHero hero;
    hero.controlKind = 0;
    Place(hero, Px(5), Px(6) - 32);
    hero.motion.cellUnder = LiveMap.IndexOfStageBlock(5, 6);
    hero.vx = c.vxBefore;
    EXPECT_EQ(scene->ApplyFloorEffect(hero), 0);
    EXPECT_DOUBLE_EQ(hero.vx, c.vxAfterOne) << "floor " << c.floor;
    EXPECT_EQ(hero.floorKind, c.floor);
    EXPECT_EQ(hero.floorCount, 3);
    // The effect runs out after N sub-steps and then starts anew.
    for (int i = 0; i < 3; ++i) scene->ApplyFloorEffect(hero);
    EXPECT_EQ(hero.floorCount, 0);
    scene->ApplyFloorEffect(hero);
    EXPECT_EQ(hero.floorCount, 3);
  }
}

TEST_F(MapCollision, ASpringLaunchesAndGivesItsItemInTheSameSubStep) {
  cEdItem item;
  item.pickUpKind = 0;
  stage.itemPalette.assign(1, item);
  cEdBlock& block = PutBlock(5, 6);
  block.special = 1;
  block.specialX = 4;
  block.itemKind = 2;
  block.itemIndex = 0;
  Rebuild();
  stage.itemPalette.assign(1, item);
  cHero hero;
  hero.controlKind = 0;
  hero.hp = hero.def.maxHp = 5;
  Place(hero, Px(5), Px(6) - 32);
  hero.motion.cellUnder = LiveMap.IndexOfStageBlock(5, 6);
  EXPECT_EQ(scene->ApplyFloorEffect(hero), 0);
  EXPECT_LT(hero.vy, 0);
  EXPECT_DOUBLE_EQ(hero.vy, hero.JumpSpeedFromHeight(4));
  EXPECT_EQ(hero.motion.jumping, 1);
  EXPECT_EQ(hero.itemCellWait, 60 * 4 - 1);  // counted down in the same sub-step
}

TEST_F(MapCollision, PlacementIsBlockedBySolidCornersAndBlockCharacters) {
  PutBlock(5, 5);
  Rebuild();
  cProbeChara ch;
  ch.controlKind = 1;
  Place(ch, Px(5) + 4, Px(5));
  EXPECT_TRUE(scene->IsPlaceBlocked(ch));
  Place(ch, Px(8), Px(5));
  EXPECT_FALSE(scene->IsPlaceBlocked(ch));
  CharaList.emplace_back();
  cCpuChara& block = CharaList.back();
  block.def.blockChara = 1;
  block.present = 1;
  Place(block, Px(8) + 10, Px(5) + 10);
  EXPECT_TRUE(scene->IsPlaceBlocked(ch));
}

}  // namespace
