// The title menu: which items are listed and where the cursor starts, what
// each item does, the slot lists of new game and continue, and the start of
// play from a stage file.
#include <gtest/gtest.h>

#include <string>

#include "data/stage/stage_data.h"
#include "front/play_start.h"
#include "records/replay.h"
#include "records/replay_file.h"
#include "records/replay_stage.h"
#include "data/stage/stage_loader.h"
#include "records/save_slots.h"
#include "front/scene_fixture.h"
#include "front/title_scene.h"
#include "media/gfx/surface_table.h"

namespace {

struct TitleTest : SceneTest {
  void TearDown() override {
    TitleMenuPos = LayoutPos{192, 240};
    SurfaceTable[48].nWidth = 0;
    SceneTest::TearDown();
  }
  void Enable(std::initializer_list<int> items) {
    for (cCmd& c : system.m_vecTitleMenu) c.enabled = 0;
    for (int i : items) system.m_vecTitleMenu[static_cast<std::size_t>(i)].enabled = 1;
  }
  // A title scene run to its menu.
  void ToMenu(cSceneTitle& title) {
    RunUntil(title, 1);
    ASSERT_EQ(title.State(), 1);
  }
};

TEST_F(TitleTest, ListedItemsAndTheRowTheCursorStartsOn) {
  struct Case {
    std::vector<int> enabled;
    int remembered;
    std::vector<int> listed;
    int row;
  } cases[] = {
      {{0, 1, 2, 3, 4, 5, 6}, 5, {0, 1, 2, 3, 4, 5, 6}, 5},
      {{}, 0, {0}, 0},                   // nothing enabled: item 0 alone
      {{0, 2, 5, 6}, 5, {0, 2, 5, 6}, 2},  // a listed item: its row
      {{0, 2, 5, 6}, 1, {0, 2, 5, 6}, 1},  // not listed, below the count: the row of its number
      {{0, 2, 6}, 3, {0, 2, 6}, 0},        // not listed, past the rows (a start-up stage's item 3)
  };
  for (const Case& c : cases) {
    Enable({});
    for (int i : c.enabled) system.m_vecTitleMenu[static_cast<std::size_t>(i)].enabled = 1;
    Game.m_nTitleChoice = c.remembered;
    cSceneTitle title;
    Frame(title);
    EXPECT_EQ(title.Items(), c.listed) << "remembered " << c.remembered;
    EXPECT_EQ(MenuCursor.Top().row, c.row) << "remembered " << c.remembered;
  }
}

TEST_F(TitleTest, PictureMenuIsCentredOnTheScreen) {
  system.m_bTitlePicture = 1;
  SurfaceTable[48].nWidth = 200;
  cSceneTitle title;
  Frame(title);
  EXPECT_EQ(TitleMenuPos.x, 188);
  // Strips are drawn 32 pixels into the menu surface.
  EXPECT_EQ(TitleMenuPos.x + 32, 220);
  EXPECT_EQ(TitleMenuPos.x + 32 + 200 - 1, 419);
}

TEST_F(TitleTest, EachItemConfirmed) {
  system.m_vecRankingRule[0].on = 1;
  system.m_vecRankingRule[1].on = 0;
  system.m_vecRankingRule[2].on = 1;
  system.m_vecRankingRule[3].on = 0;
  struct Case {
    int item;
    int dialogAnswer;
    int playMode, rankingOn, nextKind, state;
  } cases[] = {
      {0, 0, 0, 1, 0, 2},
      {1, 0, 0, 1, 0, 3},
      {2, 0, 1, 0, kSceneChallenge, 4},
      {3, 1, 2, 1, kSceneStage, 4},
      {3, 0, 2, 1, 0, 1},  // the stage dialog cancelled: the menu stays
      {4, 1, 3, 0, kSceneStage, 4},
      {5, 0, 0, 1, kSceneOption, 4},  // play mode and ranking flag as before
  };
  for (const Case& c : cases) {
    Game.m_nPlayMode = 0;
    Game.m_nRankingOn = 1;
    Game.m_nNextKind = 0;
    Game.m_nTitleChoice = c.item;
    dialogAnswer = c.dialogAnswer;
    sent.clear();
    cSceneTitle title;
    ToMenu(title);
    Frame(title, 0, kDecide);
    EXPECT_EQ(Game.m_nPlayMode, c.playMode) << c.item;
    EXPECT_EQ(Game.m_nRankingOn, c.rankingOn) << c.item;
    EXPECT_EQ(Game.m_nNextKind, c.nextKind) << c.item;
    EXPECT_EQ(title.State(), c.state) << c.item;
    EXPECT_EQ(Sounds(), std::vector<int>{1}) << c.item;
    EXPECT_FALSE(ClosePosted()) << c.item;
  }
  Game.m_nTitleChoice = 6;
  cSceneTitle title;
  ToMenu(title);
  Frame(title, 0, kDecide);
  EXPECT_TRUE(ClosePosted());
}

TEST_F(TitleTest, ChallengeWithoutItsFileStartsFromDefaultCourses) {
  system.m_nCourseCount = 4;
  Progress.m_nCoursesOpen = 3;
  Game.m_nTitleChoice = 2;
  cSceneTitle title;
  ToMenu(title);
  Frame(title, 0, kDecide);
  EXPECT_EQ(Progress.m_nCoursesOpen, 1);
  EXPECT_EQ(Progress.m_vecCourse.size(), 4u);
}

TEST_F(TitleTest, NewGameAndContinueSlotLists) {
  system.m_bSlotSelect = 1;
  Progress.Reset();
  ScanSaveSlots(SaveSlotList);
  Progress.m_nMapX = 7;
  ASSERT_TRUE(Progress.SaveToSlot(0));
  dir.Write("user_data/story/Story02.dat", "damaged");

  // New game: slots 1 and 2 are taken (2 damaged), slot 3 starts the game.
  cSceneTitle title;
  ToMenu(title);
  Press(title, 0, kDecide);
  ASSERT_EQ(title.State(), 2);
  sent.clear();
  Press(title, 0, kDecide);
  Press(title, kDown);
  Press(title, 0, kDecide);
  EXPECT_EQ(Sounds(), (std::vector<int>{3, 3}));
  EXPECT_EQ(title.State(), 2);
  Press(title, kDown);
  Frame(title, 0, kDecide);
  EXPECT_EQ(title.State(), 4);
  EXPECT_EQ(Progress.m_nSaveSlot, 2);
  EXPECT_EQ(Progress.m_bAutoSave, 1);
  EXPECT_EQ(Progress.m_nMapX, WorldMap.startX);
  EXPECT_EQ(Game.m_nNextKind, kSceneWorldMap);

  // Continue: the damaged slot is refused, the list stays; slot 1 loads.
  Game.m_nTitleChoice = 1;
  cSceneTitle again;
  ToMenu(again);
  Press(again, 0, kDecide);
  ASSERT_EQ(again.State(), 3);
  Press(again, kDown);
  sent.clear();
  Press(again, 0, kDecide);
  EXPECT_EQ(Sounds(), std::vector<int>{3});
  EXPECT_EQ(again.State(), 3);
  Press(again, kUp);
  Frame(again, 0, kDecide);
  EXPECT_EQ(again.State(), 4);
  EXPECT_EQ(Progress.m_nMapX, 7);
  EXPECT_EQ(Progress.m_nSaveSlot, 0);
}

TEST_F(TitleTest, SlotListShowsTenRowsAndPagesSideways) {
  system.m_bSlotSelect = 1;
  cSceneTitle title;
  ToMenu(title);
  Press(title, 0, kDecide);
  Frame(title);
  EXPECT_EQ(title.SlotRows(), 10);
  Press(title, kRight);
  EXPECT_EQ(MenuCursor.Top().row, 9);
  EXPECT_EQ(title.SlotScroll(), 9);
  Press(title, kLeft);
  EXPECT_EQ(MenuCursor.Top().row, 0);
  // Cancel goes back to the menu on the item's row.
  Press(title, 0, kCancel);
  EXPECT_EQ(title.State(), 1);
  EXPECT_EQ(MenuCursor.Depth(), 1);
}

TEST_F(TitleTest, NewGameWithoutSlotChoiceGoesStraightToTheMap) {
  system.m_bSlotSelect = 0;
  cSceneTitle title;
  ToMenu(title);
  Frame(title, 0, kDecide);
  Frame(title);
  EXPECT_EQ(title.State(), 4);
  EXPECT_EQ(Progress.m_nSaveSlot, -1);
  EXPECT_EQ(Progress.m_bAutoSave, 0);
}

struct PlayStartTest : TitleTest {
  cStageData live;
  void SetUp() override {
    TitleTest::SetUp();
    context.liveStage = &live;
    // A stage with a hero, kept as a replay file: its stage section plays.
    cStageData stage;
    stage.placedCharas.resize(1);
    stage.placedCharas[0].graphic = 1;
    stage.placedCharas[0].op = 0;
    cStageData header;
    CopySettings(header, stage);
    cReplay replay;
    cProgress snapshot;
    ASSERT_TRUE(SaveReplayFile(replay, "user_data\\rpl4\\a.rpl4_829", stage, header, snapshot));
  }
  void TearDown() override {
    context.liveStage = nullptr;
    TitleTest::TearDown();
  }
};

TEST_F(PlayStartTest, LivesOfPlayModeTwoAndTheStartUpStage) {
  system.m_vecLives = {5, 4, 3, 2};
  system.m_vecInfiniteLives = {0, 0, 0, 0};
  Game.m_nPlayMode = 1;  // the values of play mode 2 whatever the mode
  ASSERT_TRUE(StartStageFileSession("user_data\\rpl4\\a.rpl4_829", 0));
  EXPECT_EQ(Progress.m_nLivesAtStart, 3);
  EXPECT_EQ(Progress.m_nLivesLeft, 2);
  EXPECT_EQ(Progress.m_nClearNumber, 1);
  EXPECT_EQ(Progress.m_nPartNumber, 1);
  EXPECT_EQ(Progress.m_strStageName, "user_data\\rpl4\\a.");
  StartupStage = 1;
  ASSERT_TRUE(StartStageFileSession("user_data\\rpl4\\a.rpl4_829", 0));
  EXPECT_EQ(Progress.m_nLivesAtStart, 999999);
  EXPECT_EQ(Progress.m_nLivesLeft, 999999);
}

TEST_F(PlayStartTest, UnloadablePathsAreFailedLoads) {
  Progress.m_nMapX = 9;
  EXPECT_FALSE(StartStageFileSession(std::string(300, 'a') + ".stg4_000", 0));
  EXPECT_EQ(Progress.m_nMapX, 0);  // reset all the same
  EXPECT_EQ(BoxesDuring([] { EXPECT_FALSE(StartStageFileSession("data\\stg4\\none.stg4", 1)); }), 0);
}

}  // namespace
