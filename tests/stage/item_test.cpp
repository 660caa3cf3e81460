// Items on the stage: initialisation from a definition, placement on a
// cell, and growing with the size factor.
#include "chara/item.h"

#include <gtest/gtest.h>

#include "shot_fixture.h"

using ItemTest = ShotStage;

TEST_F(ItemTest, SizeFactorZeroBecomesOneInTheCallersDefinition) {
  cEdItem def;
  def.size = 0;
  cItem item;
  item.InitFromDef(5, def, 0);
  EXPECT_EQ(def.size, 1);
  EXPECT_EQ(item.def.size, 1);
  EXPECT_EQ(item.id, 5);
  EXPECT_EQ(item.judgeWidth, 20);
}

TEST_F(ItemTest, JudgeBoxIsCentredInTheDrawnBox) {
  cEdItem def;
  cItem item;
  item.InitFromDef(0, def, 0);  // item hit box 20 x 24
  EXPECT_EQ(item.drawInsetX, 6);
  EXPECT_EQ(item.drawInsetY, 4);
  EXPECT_EQ(item.drawWidth, 32);
  EXPECT_EQ(item.judgeHeight, 24);
}

TEST_F(ItemTest, PlaceAtCellPutsTheJudgeBoxInTheCell) {
  cEdItem def;
  cItem item;
  item.InitFromDef(0, def, 0);
  item.PlaceAtCell(0, 0);
  EXPECT_DOUBLE_EQ(item.x, 320 + 6 + 0.5);
  EXPECT_DOUBLE_EQ(item.y, 320 + 4);
  EXPECT_DOUBLE_EQ(item.right, item.x + 19);
}

TEST_F(ItemTest, FactorTwoGrowsUpwardAndToBothSides) {
  cEdItem def;
  def.size = 2;
  cItem item;
  item.InitFromDef(0, def, 0);
  item.PlaceAtCell(3, 5);
  EXPECT_EQ(item.judgeWidth, 40);
  EXPECT_EQ(item.drawWidth, 64);
  // Centre x kept: x moves left by half the base judge width.
  EXPECT_DOUBLE_EQ(item.x, (3 + 10) * 32 + 6 + 0.5 - 10);
  // Up by the base judge height plus the base inset.
  EXPECT_DOUBLE_EQ(item.y, (5 + 10) * 32 + 4 - (24 + 4));
}

TEST_F(ItemTest, CarriedItemIsPresentAtOnceAndUnscaled) {
  cEdItem def;
  def.size = 3;
  cItem item;
  item.InitFromDef(0, def, 1);
  EXPECT_EQ(item.carried, 1);
  EXPECT_EQ(item.present, 1);
  EXPECT_EQ(item.judgeWidth, 20);
}

TEST_F(ItemTest, CopiesCarryTheWholeDefinition) {
  cEdItem def;
  def.graphic = 9;
  def.cmds.resize(2);
  cItem item;
  item.InitFromDef(0, def, 0);
  cItem copy(item);
  cItem assigned;
  assigned = item;
  EXPECT_EQ(copy.def.graphic, 9);
  EXPECT_EQ(copy.def.cmds.size(), 2u);
  EXPECT_EQ(assigned.def.cmds.size(), 2u);
  EXPECT_EQ(assigned.judgeWidth, 20);
}
