// The world map: which entry of a point is active, walking and refused
// moves, the automatic start and the confirm box, auto-save, the return
// from a stage, the lives box and the entry the stage end reads back.
#include <gtest/gtest.h>

#include <climits>

#include "base/log.h"
#include "data/stage/stage_data.h"
#include "records/save_slots.h"
#include "front/scene_fixture.h"
#include "records/world_map_rules.h"
#include "front/world_map_scene.h"
#include "support/game_log.h"
#include "support/stage_files.h"

namespace {

struct WorldMapTest : SceneTest {
  cStageData live;
  void SetUp() override {
    SceneTest::SetUp();
    context.liveStage = &live;
    ForgetWorldMapView();
    WorldMap.SetDefaults();
    WorldMap.SetSize(30, 20);
    WorldMap.chips.assign(2, cWorldChip());
    WorldMap.chips[1].blocked = 1;
    for (std::uint32_t& cell : WorldMap.cells) cell = 0;
    Progress.m_nMapX = 5;
    Progress.m_nMapY = 5;
  }
  void TearDown() override {
    context.liveStage = nullptr;
    SceneTest::TearDown();
  }
  // A stage point; the stage file does not exist unless a test makes it.
  cWorldEventEntry& AddStage(int x, int y, int clearSwitch) {
    cWorldEvent e;
    e.x = x;
    e.y = y;
    e.entries[0].clearSwitch = clearSwitch;
    e.entries[0].stageFile = "data\\stg4\\missing.stg4";
    WorldMap.events.push_back(e);
    return WorldMap.events.back().entries[0];
  }
};

TEST(WorldMapRules, Comparisons) {
  struct Case {
    int v, value, kind;
    bool holds;
  } cases[] = {
      {3, 3, 0, true},   {3, 4, 1, true},    {4, 4, 2, true},       {5, 4, 3, false},
      {5, 4, 4, true},   {4, 4, 5, false},   {7, 0, 6, true},       {-6, 3, 6, true},
      {7, 3, 6, false},  {7, 0, 7, false},   {7, 3, 7, true},       {INT_MIN, -1, 6, true},
      {INT_MIN, -1, 7, false}, {INT_MIN, 3, 7, true}, {1, 1, 8, false}, {1, 1, -1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompareEntryValue(c.v, c.value, c.kind), c.holds) << c.v << " kind " << c.kind << " " << c.value;
}

TEST_F(WorldMapTest, ActiveEntryTakesTheFirstWhoseTestsHold) {
  cWorldEvent e;
  e.entries.assign(3, cWorldEventEntry());
  e.entries[0].progressSwitch = 4;
  e.entries[1].variable = 2;
  e.entries[1].value = 3;
  e.entries[1].comparison = 6;
  e.entries[2].requiredTotal = 100;
  WorldMap.events.push_back(e);
  Progress.m_vecVariable[2] = 5;
  EXPECT_EQ(FindActiveEntry(WorldMap, Progress, 0), -1);
  Progress.m_nBestTotal = 100;
  EXPECT_EQ(FindActiveEntry(WorldMap, Progress, 0), 2);
  Progress.m_vecVariable[2] = -6;
  EXPECT_EQ(FindActiveEntry(WorldMap, Progress, 0), 1);
  Progress.m_vecSwitch[4] = 1;
  EXPECT_EQ(FindActiveEntry(WorldMap, Progress, 0), 0);
  EXPECT_EQ(FindActiveEntry(WorldMap, Progress, 1), -1);
}

TEST_F(WorldMapTest, CellIndexClampsIntoTheMap) {
  EXPECT_EQ(WorldCellIndex(WorldMap, 3, 2), 3 + (2 << WorldMap.shift));
  EXPECT_EQ(WorldCellIndex(WorldMap, -4, 2), 0 + (2 << WorldMap.shift));
  EXPECT_EQ(WorldCellIndex(WorldMap, 99, -1), 29);
  EXPECT_EQ(WorldCellIndex(WorldMap, 0, 99), 19 << WorldMap.shift);
}

TEST_F(WorldMapTest, WidthOneMapKeepsColumnZero) {
  WorldMap.SetSize(1, 20);
  Progress.m_nMapX = 0;
  cSceneWorldMap map;
  RunUntil(map, 1);
  for (int keys : {kLeft, kRight, kLeft}) Press(map, keys);
  EXPECT_EQ(MenuCursor.Top().column, 0);
  Press(map, kDown);
  EXPECT_EQ(MenuCursor.Top().row, 6);
}

// The stored facing follows the figure on every frame that is not refused,
// a key against the map's edge included.
TEST_F(WorldMapTest, AKeyAgainstTheEdgeStoresTheFacing) {
  Progress.m_nMapX = 0;
  cSceneWorldMap map;
  RunUntil(map, 1);
  Press(map, kDown);
  EXPECT_EQ(Progress.m_nMapFacing, 0);
  Frame(map, kLeft);
  EXPECT_EQ(MenuCursor.Top().column, 0);
  EXPECT_EQ(map.Facing(), 2);
  EXPECT_EQ(Progress.m_nMapFacing, 2);
}

TEST_F(WorldMapTest, RefusedMovesTurnTheFigureButNotTheStoredFacing) {
  WorldMap.Cell(6, 5) = 1;  // a blocking chip to the right
  cWorldEvent wall;
  wall.x = 5;
  wall.y = 4;
  wall.entries[0].kind = 2;  // a wall on a walkable chip above
  WorldMap.events.push_back(wall);
  cSceneWorldMap map;
  RunUntil(map, 1);
  Press(map, kDown);
  EXPECT_EQ(Progress.m_nMapFacing, 0);
  Press(map, kUp);
  EXPECT_EQ(MenuCursor.Top().row, 5);
  EXPECT_EQ(Progress.m_nMapFacing, 1);
  Press(map, kRight);
  EXPECT_EQ(MenuCursor.Top().column, 5);
  EXPECT_EQ(map.Facing(), 3);
  EXPECT_EQ(Progress.m_nMapFacing, 1);
  Press(map, kUp);
  EXPECT_EQ(MenuCursor.Top().row, 5);
  EXPECT_EQ(map.Facing(), 1);
}

TEST_F(WorldMapTest, MapSurfaceIsRebuiltOnlyWhenTheViewMoves) {
  cSceneWorldMap map;
  RunUntil(map, 1);
  const int built = map.MapBuilds();
  Frame(map);
  Frame(map);
  EXPECT_EQ(map.MapBuilds(), built + 1);  // the first move remembers the view
  Press(map, kRight);
  EXPECT_EQ(map.MapBuilds(), built + 2);
  EXPECT_EQ(map.ViewX(), 6 - 9);
}

TEST_F(WorldMapTest, AutomaticStartExceptFromTheMenu) {
  AddStage(5, 5, 1);
  Game.m_nKindLeft = kSceneMapMenu;
  {
    cSceneWorldMap map;
    EXPECT_EQ(BoxesDuring([&] { RunUntil(map, 1); }), 0);
    EXPECT_EQ(map.State(), 1);
    // Standing on a stage that may not be passed opens the box at once.
    Frame(map);
    EXPECT_EQ(map.State(), 2);
  }
  EXPECT_FALSE(ClosePosted());
  Game.m_nKindLeft = kSceneTitle;
  cSceneWorldMap map;
  EXPECT_EQ(BoxesDuring([&] { RunUntil(map, 1, 3); }), 1);  // the stage file is missing
  EXPECT_EQ(map.State(), 1);
  EXPECT_FALSE(ClosePosted());
}

// A stage file that does not load, met as a new game's first stage or from
// the confirm box, is reported and leaves the player on the map; the next
// good stage plays.
TEST_F(WorldMapTest, AStageThatDoesNotLoadLeavesThePlayerOnTheMap) {
  ASSERT_TRUE(qmtest::WritePlayableStage("good"));
  ASSERT_TRUE(qmtest::WriteDamagedStage("damaged"));
  AddStage(5, 5, 1).stageFile = "data\\stg4\\damaged.stg4";
  AddStage(7, 5, 2).stageFile = "data\\stg4\\damaged.stg4";
  AddStage(5, 7, 3).stageFile = "data\\stg4\\good.stg4";
  Game.m_nKindLeft = kSceneTitle;
  cSceneWorldMap map;
  testing::internal::CaptureStderr();
  RunUntil(map, 1);
  std::string boxes = testing::internal::GetCapturedStderr();
  EXPECT_NE(boxes.find("破損しています"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("読み込めません"), std::string::npos) << boxes;
  EXPECT_EQ(map.State(), 1);
  // Standing on it does not force it again.
  EXPECT_EQ(BoxesDuring([&] { Frame(map); Frame(map); }), 0);
  EXPECT_EQ(map.State(), 1);

  // The other damaged stage, walked onto: the box opens, reports, and No
  // steps back off it.
  Press(map, kRight);
  Frame(map, kRight);
  ASSERT_EQ(map.State(), 2);
  EXPECT_EQ(BoxesDuring([&] { Frame(map); }), 2);
  Frame(map, 0, kDecide);
  EXPECT_EQ(map.State(), 1);
  EXPECT_EQ(MenuCursor.Top().column, 6);

  for (int keys : {kDown, kLeft}) Press(map, keys);
  Frame(map, kDown);
  ASSERT_EQ(map.State(), 2);
  EXPECT_EQ(BoxesDuring([&] { Frame(map); }), 0);
  Press(map, kUp);
  Frame(map, 0, kDecide);
  EXPECT_EQ(Game.m_nNextKind, kSceneStage);
  EXPECT_EQ(live.name, "good");
  EXPECT_FALSE(ClosePosted());
}

TEST_F(WorldMapTest, ConfirmBoxNoStepsBackOffAStageThatMayNotBePassed) {
  AddStage(6, 5, 1);
  Game.m_nKindLeft = kSceneMapMenu;
  cSceneWorldMap map;
  RunUntil(map, 1);
  Press(map, kRight);
  ASSERT_EQ(map.State(), 2);
  BoxesDuring([&] { Frame(map); });  // the box opens (the stage does not load)
  EXPECT_EQ(MenuCursor.Top().row, 1);
  Frame(map, 0, kDecide);
  EXPECT_EQ(map.State(), 1);
  EXPECT_EQ(MenuCursor.Depth(), 1);
  EXPECT_EQ(MenuCursor.Top().column, 5);
  EXPECT_EQ(Progress.m_nMapX, 5);
}

// A stage named by the map's data is read only inside the game folder: a
// playable stage named by an absolute path or by a way through ".." is
// refused with the stage's load error, though the file is there.
TEST_F(WorldMapTest, AStageNamedOutsideTheGameFolderIsNotLoaded) {
  ASSERT_TRUE(qmtest::CreateFreshGameLog("Report_Game.txt"));
  cStageData stage;
  stage.width = 20;
  stage.height = 15;
  cEdChara hero;
  hero.op = 0;
  hero.graphic = 1;
  stage.placedCharas = {hero};
  ASSERT_TRUE(stage.SaveFile("far.stg4_000"));
  std::string folder = dir.path();
  folder = folder.substr(folder.rfind('/') + 1);
  for (const std::string& name : {dir.path() + "/far.stg4", "..\\" + folder + "\\far.stg4"}) {
    WorldMap.events.clear();
    AddStage(6, 5, 1).stageFile = name;
    live.stagePath.clear();
    Progress.m_nMapX = 5;
    Game.m_nKindLeft = kSceneMapMenu;
    cSceneWorldMap map;
    RunUntil(map, 1);
    EXPECT_EQ(BoxesDuring([&] {
                Press(map, kRight);
                Frame(map);
              }),
              1)
        << name;
    EXPECT_EQ(map.State(), 2);
    EXPECT_TRUE(live.stagePath.empty()) << live.stagePath;
  }
  EXPECT_NE(dir.Read("Report_Game.txt").find("far.stg4 : outside the game folder"), std::string::npos);
}

TEST_F(WorldMapTest, AutoSaveOnlyAfterStagePlay) {
  ScanSaveSlots(SaveSlotList);
  Progress.m_nSaveSlot = 3;
  Progress.m_bAutoSave = 1;
  for (int left : {kSceneTitle, kSceneMapMenu}) {
    Game.m_nKindLeft = left;
    cSceneWorldMap map;
    Frame(map);
  }
  EXPECT_FALSE(platform::FileExists("user_data\\story\\Story04.dat"));
  Game.m_nKindLeft = kSceneStage;
  cSceneWorldMap map;
  Frame(map);
  EXPECT_TRUE(platform::FileExists("user_data\\story\\Story04.dat"));
}

TEST_F(WorldMapTest, ReturnToMapPutsTheCursorBackBeforeAnUnclearedStage) {
  AddStage(5, 5, 1);
  Progress.ReturnToMap = 1;
  Progress.m_nPrevMapX = 4;
  Progress.m_nPrevMapY = 5;
  Game.m_nKindLeft = kSceneStage;
  cSceneWorldMap map;
  EXPECT_EQ(BoxesDuring([&] { RunUntil(map, 1); }), 0);
  EXPECT_EQ(Progress.ReturnToMap, 0);
  EXPECT_EQ(MenuCursor.Top().column, 4);
  Frame(map);
  EXPECT_EQ(map.State(), 1);
  EXPECT_EQ(map.ViewX(), 4 - 9);
}

TEST_F(WorldMapTest, RankingPanelKeysActOncePerPress) {
  AddStage(5, 5, 1).passable = 1;
  system.m_vecRankingRule[0].on = 1;
  cSceneWorldMap map;
  RunUntil(map, 1);
  sent.clear();
  for (int i = 0; i < 5; ++i) Frame(map, 0, kPanel);
  EXPECT_EQ(Progress.m_bRankingPanel, 1);
  EXPECT_EQ(Sounds(), std::vector<int>{6});
  Frame(map);
  Frame(map, 0, kPanel);
  EXPECT_EQ(Progress.m_bRankingPanel, 0);
}

TEST_F(WorldMapTest, CancelOpensTheMenu) {
  cSceneWorldMap map;
  RunUntil(map, 1);
  Press(map, kRight);
  Frame(map, 0, kCancel);
  EXPECT_EQ(Sounds().back(), 4);
  EXPECT_EQ(Game.m_nNextKind, kSceneMapMenu);
  EXPECT_EQ(Progress.m_nMapX, 6);
  RunUntil(map, -2, 5);
  EXPECT_EQ(Game.m_nKind, kSceneMapMenu);
  EXPECT_EQ(Game.m_nKindLeft, kSceneWorldMap);
}

TEST_F(WorldMapTest, LivesBox) {
  struct Case {
    int lives, x, width;
  } cases[] = {{999999, 589, 32}, {3, 589, 32}, {12, 573, 48}, {0, 589, 32}};
  for (const Case& c : cases) {
    const MapLivesBoxRect box = MapLivesBox(c.lives);
    EXPECT_EQ(box.x, c.x) << c.lives;
    EXPECT_EQ(box.width, c.width) << c.lives;
  }
}

TEST_F(WorldMapTest, ChosenEntryAfterClear) {
  for (int action : {0, 1, 2}) {
    cWorldEvent e;
    e.entries[0].afterClear = action;
    WorldMap.events.push_back(e);
  }
  WorldMap.events[2].entries.push_back(cWorldEventEntry());
  for (int point : {0, 1, 2}) {
    Progress.m_nMapPoint = point;
    Progress.m_nMapEntry = 0;
    EXPECT_EQ(ChosenMapEntryAfterClear(), point);
  }
  Progress.m_nMapEntry = 1;
  EXPECT_EQ(ChosenMapEntryAfterClear(), 0);
  Progress.m_nMapEntry = 2;  // stale: the point has two entries
  EXPECT_EQ(ChosenMapEntryAfterClear(), 0);
  Progress.m_nMapPoint = 3;
  Progress.m_nMapEntry = 0;
  EXPECT_EQ(ChosenMapEntryAfterClear(), 0);
  Progress.m_nMapPoint = -1;
  EXPECT_EQ(ChosenMapEntryAfterClear(), 0);
}

}  // namespace
