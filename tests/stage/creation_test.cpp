// Objects put onto the stage: copies of placed characters, carried items,
// and blocks summoned at a launch point.
#include <gtest/gtest.h>

#include <string>

#include "data/event/shot.h"
#include "stage/create_objects.h"
#include "chara/item.h"
#include "display/live_map.h"
#include "scene_fixture.h"

namespace {

struct CreationTest : SceneTest {
  void SetUp() override {
    SceneTest::SetUp();
    stage.outerExtents[0] = stage.outerExtents[1] = 2000;
  }
  static cEdChara Enemy(int x, int y) { return CpuEntry(x, y); }
  cEdItem Gem(int x, int y, int graphic) {
    cEdItem i;
    i.graphic = static_cast<std::int16_t>(graphic);
    i.x = static_cast<std::uint16_t>(x);
    i.y = static_cast<std::uint16_t>(y);
    return i;
  }
};

TEST_F(CreationTest, CopiesOfAPlacedCharacter) {
  struct Case {
    int copies, step;
    std::vector<double> xs;
  } cases[] = {
      {2, 40, {480.0, 520.0, 560.0}},
      {-1, 40, {}},          // a negative count makes none
      {2, 1200, {480.0, 1680.0}},  // the copy past the object bound (2640) is left out
  };
  for (const Case& c : cases) {
    cEdChara enemy = Enemy(5, 3);
    enemy.copies = static_cast<std::int8_t>(c.copies);
    enemy.copyXStep = static_cast<std::int16_t>(c.step);
    stage.placedCharas = {stage.placedCharas[0], enemy};
    KeepLoadedCopies();
    Build();
    std::vector<double> xs;
    std::vector<int> ids;
    for (const cCpuChara& chara : CharaList) {
      xs.push_back(chara.x - chara.drawInsetX - 0.5);
      ids.push_back(chara.id);
    }
    EXPECT_EQ(xs, c.xs) << c.copies << " " << c.step;
    std::vector<int> expectedIds;
    for (std::size_t i = 0; i < c.xs.size(); ++i) expectedIds.push_back(static_cast<int>(i) + 1);
    EXPECT_EQ(ids, expectedIds);  // the hero has id 0; only listed characters take ids
    EXPECT_EQ(scene->m_nNextCharaId, 1 + static_cast<int>(c.xs.size()));
    // The hero and every character are in their group lists.
    std::size_t grouped = 0;
    for (const auto& group : scene->m_vecGroupObj) grouped += group.size();
    EXPECT_EQ(grouped, 1 + c.xs.size());
  }
}

TEST_F(CreationTest, CarriedItemsLeaveTheMap) {
  stage.placedCharas = {stage.placedCharas[0], Enemy(5, 3), Enemy(8, 3)};
  stage.placedItems = {Gem(4, 5, 7), Gem(6, 5, 9)};
  KeepLoadedCopies();
  Build();
  ClearStageObjects(*scene);
  scene->m_nNextCharaId = scene->m_nNextItemId = 0;
  // Both characters carry placed item 0: each gets its own copy.
  CreateObjectsFromPlacements(*scene, stage, {-1, 0, 0});
  ASSERT_EQ(CharaList.size(), 2u);
  for (cCpuChara& chara : CharaList) {
    EXPECT_EQ(chara.item.def.graphic, 7);
    EXPECT_EQ(chara.item.carried, 1);
  }
  ASSERT_EQ(ItemList.size(), 1u);
  EXPECT_EQ(ItemList.front().def.graphic, 9);
  EXPECT_EQ(scene->m_nNextItemId, 3);
}

cEdShot Launch(int mode, int stopHero = 0, int stopChara = 0) {
  cEdShot launch;
  launch.nBlockMode = static_cast<std::int8_t>(mode);
  launch.bCrushStopHero = static_cast<std::int8_t>(stopHero);
  launch.bCrushStopChara = static_cast<std::int8_t>(stopChara);
  return launch;
}

cEdBlock Wall(int graphic, int fixed = 0) {
  cEdBlock b;
  b.graphic = static_cast<std::int16_t>(graphic);
  b.collision = 1;
  b.fixed = static_cast<std::uint8_t>(fixed);
  return b;
}

TEST_F(CreationTest, LaunchPointsFallIntoCellsByTheHalfBlockRule) {
  Build();
  const cEdBlock wall = Wall(4);
  CreateBlockAtLaunch(47.5 + 320, 352, Launch(0), wall);
  CreateBlockAtLaunch(47.4 + 320, 416, Launch(0), wall);
  EXPECT_EQ(LiveMap.BlockOf(LiveMap.IndexOfCell(12, 11)).graphic, 4);  // 47.5: the next column
  EXPECT_EQ(LiveMap.BlockOf(LiveMap.IndexOfCell(11, 13)).graphic, 4);  // 47.4: still column 1 of the stage
  EXPECT_EQ(LiveMap.BlockOf(LiveMap.IndexOfCell(12, 13)).graphic, 0);
}

TEST_F(CreationTest, BlockModes) {
  const cEdBlock wall = Wall(4), other = Wall(6);
  struct Case {
    int fixedRule, keptGraphic;  // the cell holds a kept block of this graphic (0: an empty cell)
    int mode;
    int graphic;  // the cell's graphic afterwards
  } cases[] = {
      {0, 0, 0, 6},  // place
      {0, 4, 1, 4},  // a kept block that appears is protected
      {1, 4, 1, 4},
      {1, 0, 0, 0},  // the fixed rule protects a kept empty cell too
      {0, 0, 1, 0},  // remove: the empty cell
      {0, 0, 7, 0},  // unknown mode: nothing
  };
  for (const Case& c : cases) {
    system.m_bRule637 = c.fixedRule;
    cEdBlock kept = Wall(c.keptGraphic, 1);
    kept.x = 5;
    kept.y = 2;
    stage.placedBlocks = {kept};
    Build();
    if (c.keptGraphic == 0 && c.fixedRule == 0 && c.mode == 1) LiveMap.PutBlock(LiveMap.IndexOfStageBlock(5, 2), wall);
    CreateBlockAtLaunch((5 + 10) * 32.0, (2 + 10) * 32.0, Launch(c.mode), other);
    const int cell = LiveMap.IndexOfStageBlock(5, 2);
    EXPECT_EQ(LiveMap.BlockOf(cell).graphic, c.graphic) << c.fixedRule << c.keptGraphic << c.mode;
    if (c.mode == 1 && c.graphic == 0) EXPECT_EQ(LiveMap.HitState(cell, 1), 0);  // removed means passable
  }
}

TEST_F(CreationTest, ToggleChangesACellOncePerScene) {
  const cEdBlock wall = Wall(4);
  Build();
  const double px = (7 + 10) * 32.0, py = (3 + 10) * 32.0;
  const int cell = LiveMap.IndexOfStageBlock(7, 3);
  CreateBlockAtLaunch(px, py, Launch(2), wall);
  EXPECT_EQ(LiveMap.BlockOf(cell).graphic, 4);
  CreateBlockAtLaunch(px, py, Launch(2), wall);
  EXPECT_EQ(LiveMap.BlockOf(cell).graphic, 4);
  scene->SetStage(1, 0);  // a later attempt in the same scene
  CreateBlockAtLaunch(px, py, Launch(2), wall);
  EXPECT_EQ(LiveMap.BlockOf(cell).graphic, 0);
}

TEST_F(CreationTest, BlocksLandingOnTheHero) {
  const cEdBlock wall = Wall(4);
  for (int stop : {0, 1}) {
    Build();
    cHero& hero = HeroVector.front();
    const int column = static_cast<int>(hero.x) >> 5, row = static_cast<int>(hero.y) >> 5;
    const int cell = LiveMap.IndexOfCell(column, row);
    hero.motion.graceCounter = 0;
    CreateBlockAtLaunch(column * 32.0 - 16, row * 32.0 - 16, Launch(0, stop, 0), wall);
    EXPECT_EQ(hero.motion.graceCounter, 2) << stop;
    EXPECT_EQ(LiveMap.BlockOf(cell).graphic, stop ? 0 : 4) << stop;
  }
  // A crush switch for characters does not stop a block on the hero.
  Build();
  cHero& hero = HeroVector.front();
  const int column = static_cast<int>(hero.x) >> 5, row = static_cast<int>(hero.y) >> 5;
  CreateBlockAtLaunch(column * 32.0 - 16, row * 32.0 - 16, Launch(0, 0, 1), wall);
  EXPECT_EQ(LiveMap.BlockOf(LiveMap.IndexOfCell(column, row)).graphic, 4);
}

TEST_F(CreationTest, ALaunchOutsideTheMapDoesNothing) {
  Build();
  const cEdBlock wall = Wall(4);
  // Column 40 of a 40-column map (pitch 64) would be another row's cell.
  for (auto [x, y] : {std::pair{40 * 32.0, 320.0}, std::pair{-100.0, 320.0}, std::pair{320.0, 99999.0}})
    CreateBlockAtLaunch(x, y, Launch(0), wall);
  for (const cMapCell& c : LiveMap.m_vecCells) EXPECT_TRUE(c.block == 0 || c.block <= 20);
  EXPECT_EQ(dir.Read("Report_Game.txt").find("err V["), std::string::npos);
}

}  // namespace
