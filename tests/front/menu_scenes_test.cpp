// The world-map menu (saving, auto-save), the challenge list (rows, pages,
// the course file names, starting a course) and the options (edits that
// wrap and take effect, cancel, the name, leaving).
#include <gtest/gtest.h>

#include <cstdio>

#include "data/stage/stage_data.h"
#include "front/challenge_scene.h"
#include "front/map_menu_scene.h"
#include "records/option_data.h"
#include "front/option_scene.h"
#include "records/save_slots.h"
#include "front/scene_fixture.h"
#include "media/gfx/gfx.h"
#include "media/gfx/palette.h"
#include "media/gfx/surface_table.h"
#include "support/bmp_writer.h"
#include "platform/os/files.h"

namespace {

// Waits for state 1, moves the cursor down `row` times, then chooses that item.
struct MapMenuTest : SceneTest {
  void ToItem(cSceneMapMenu& menu, int row) {
    RunUntil(menu, 1);
    for (int i = 0; i < row; ++i) Press(menu, kDown);
    Press(menu, 0, kDecide);
  }
};

// State 2 is the slot list. Choosing a slot opens a yes/no box on "no", Up moves to "yes", and
// deciding saves, giving sounds 1 then 5. Slot index 0 writes Story01.dat and index 1 writes
// Story02.dat.
TEST_F(MapMenuTest, SavesReturnToTheListAndSwitchTheSlot) {
  Progress.m_nSaveSlot = -1;
  cSceneMapMenu menu;
  ToItem(menu, 0);
  ASSERT_EQ(menu.State(), 2);
  Frame(menu);
  EXPECT_EQ(menu.SlotScroll(), 0);
  sent.clear();
  Press(menu, 0, kDecide);  // slot 1: the yes/no box, on "no"
  Press(menu, kUp);
  Press(menu, 0, kDecide);
  EXPECT_EQ(Sounds(), (std::vector<int>{1, 5}));
  EXPECT_EQ(menu.State(), 2);  // back in the slot list
  EXPECT_EQ(Progress.m_nSaveSlot, 0);
  EXPECT_TRUE(platform::FileExists("user_data\\story\\Story01.dat"));
  Press(menu, kDown);
  Press(menu, 0, kDecide);
  Press(menu, kUp);
  Press(menu, 0, kDecide);
  EXPECT_EQ(Progress.m_nSaveSlot, 1);
  EXPECT_TRUE(platform::FileExists("user_data\\story\\Story02.dat"));

  // A save that cannot be written: sound 3, the slot stays.
  platform::MakeDirectory("user_data\\story\\Story03.dat");
  Press(menu, kDown);
  sent.clear();
  BoxesDuring([&] {
    Press(menu, 0, kDecide);
    Press(menu, kUp);
    Press(menu, 0, kDecide);
  });
  EXPECT_EQ(Sounds(), (std::vector<int>{1, 3}));
  EXPECT_EQ(Progress.m_nSaveSlot, 1);
}

// No slot opens at the top and slot 4 opens on top. Slot 95 opens at 89, showing rows 89 to 98 in
// the ten visible rows.
TEST_F(MapMenuTest, SlotListOpensWithTheCurrentSlotOnTop) {
  struct Case {
    int slot, scroll;
  } cases[] = {{-1, 0}, {4, 4}, {95, 89}};
  for (const Case& c : cases) {
    Progress.m_nSaveSlot = c.slot;
    cSceneMapMenu menu;
    ToItem(menu, 0);
    EXPECT_EQ(menu.SlotScroll(), c.scroll) << c.slot;
    EXPECT_EQ(menu.SlotRows(), 10);
  }
}

// Item 1 is the auto-save switch.
TEST_F(MapMenuTest, AutoSave) {
  // Without a slot only the message shows; nothing changes.
  Progress.m_nSaveSlot = -1;
  {
    cSceneMapMenu menu;
    ToItem(menu, 1);
    Frame(menu, 0, kDecide);
    EXPECT_EQ(menu.State(), 1);
    EXPECT_EQ(Progress.m_bAutoSave, 0);
  }
  // On: the flag first, then the save, so the file keeps it on.
  Progress.m_nSaveSlot = 2;
  cSceneMapMenu menu;
  ToItem(menu, 1);
  Press(menu, kUp);
  Frame(menu, 0, kDecide);
  EXPECT_EQ(Progress.m_bAutoSave, 1);
  cProgress saved;
  ASSERT_TRUE(saved.LoadFromSlot(2));
  EXPECT_EQ(saved.m_bAutoSave, 1);
}

// Cancel leaves for the world map and records the map menu as the scene left. Item 3 opens a
// yes/no box: deciding on "no" returns to state 1, and "yes" sets the title as the next scene.
TEST_F(MapMenuTest, CancelAndTitleLeave) {
  {
    cSceneMapMenu menu;
    RunUntil(menu, 1);
    Frame(menu, 0, kCancel);
    RunUntil(menu, -1, 3);
    EXPECT_EQ(Game.m_nKind, kSceneWorldMap);
    EXPECT_EQ(Game.m_nKindLeft, kSceneMapMenu);
    EXPECT_EQ(menu.State(), -1);  // a surviving menu starts over
  }
  cSceneMapMenu menu;
  ToItem(menu, 3);
  Press(menu, 0, kDecide);  // the box opens on "no"
  EXPECT_EQ(menu.State(), 1);
  Press(menu, 0, kDecide);
  Press(menu, kUp);
  Frame(menu, 0, kDecide);
  EXPECT_EQ(Game.m_nNextKind, kSceneTitle);
}

// The challenge list reads the live stage through the context, which is cleared before the base
// TearDown.
struct ChallengeTest : SceneTest {
  cStageData live;
  void SetUp() override {
    SceneTest::SetUp();
    context.liveStage = &live;
  }
  void TearDown() override {
    context.liveStage = nullptr;
    SceneTest::TearDown();
  }
};

// The course number takes at least two digits; 100 is written in full.
TEST_F(ChallengeTest, CourseFileNames) {
  EXPECT_EQ(CourseFileName(3), "data\\stg4\\c03-1.stg4");
  EXPECT_EQ(CourseFileName(12), "data\\stg4\\c12-1.stg4");
  EXPECT_EQ(CourseFileName(100), "data\\stg4\\c100-1.stg4");
}

// With 3 of the courses open, only 3 rows show and the third Down does not move past row 2; the
// selected row sets the stage name, course 3 for row 2. With all 25 courses, 10 rows show and
// Right takes the cursor and the scroll to 9.
TEST_F(ChallengeTest, RowsAndPages) {
  system.m_bAllCourses = 0;
  Progress.m_nCoursesOpen = 3;
  {
    cSceneChallengeSelect list;
    RunUntil(list, 1);
    EXPECT_EQ(list.VisibleRows(), 3);
    Press(list, kDown);
    Press(list, kDown);
    Press(list, kDown);
    EXPECT_EQ(MenuCursor.Top().row, 2);
    EXPECT_EQ(Progress.m_strStageName, "data\\stg4\\c03.");
  }
  system.m_bAllCourses = 1;
  system.m_nCourseCount = 25;
  cSceneChallengeSelect list;
  RunUntil(list, 1);
  EXPECT_EQ(list.VisibleRows(), 10);
  Press(list, kRight);
  EXPECT_EQ(MenuCursor.Top().row, 9);
  EXPECT_EQ(list.Scroll(), 9);
}

// With no courses, deciding shows no box, plays no sound and stays in state 1.
TEST_F(ChallengeTest, NoCoursesNoRowsAndConfirmDoesNothing) {
  system.m_bAllCourses = 1;
  system.m_nCourseCount = 0;
  cSceneChallengeSelect list;
  RunUntil(list, 1);
  EXPECT_EQ(list.VisibleRows(), 0);
  EXPECT_EQ(BoxesDuring([&] { Frame(list, 0, kDecide); }), 0);
  EXPECT_EQ(list.State(), 1);
  EXPECT_TRUE(Sounds().empty());
}

// Course 1's file is not in the temp folder, so choosing it gives one box and sound 3; cancel then
// leaves for the title.
TEST_F(ChallengeTest, MissingCourseIsRefusedAndCancelGoesToTheTitle) {
  Progress.m_nCoursesOpen = 1;
  cSceneChallengeSelect list;
  RunUntil(list, 1);
  EXPECT_EQ(BoxesDuring([&] { Press(list, 0, kDecide); }), 1);
  EXPECT_EQ(Sounds(), std::vector<int>{3});
  EXPECT_EQ(list.State(), 1);
  Frame(list, 0, kCancel);
  EXPECT_EQ(Game.m_nNextKind, kSceneTitle);
  EXPECT_EQ(Game.m_nKindLeft, kSceneChallenge);
}

// Saves the five option fields a test may change and restores them in TearDown; title choice 5 is
// the options screen.
struct OptionTest : SceneTest {
  cOptionData saved;
  void SetUp() override {
    SceneTest::SetUp();
    saved.m_nColourSet = OptionData.m_nColourSet;
    saved.m_nVolume = OptionData.m_nVolume;
    saved.m_nMusic = OptionData.m_nMusic;
    saved.m_nRegisterMode = OptionData.m_nRegisterMode;
    saved.m_strName = OptionData.m_strName;
    Game.m_nTitleChoice = 5;
  }
  void TearDown() override {
    OptionData.m_nColourSet = saved.m_nColourSet;
    OptionData.m_nVolume = saved.m_nVolume;
    OptionData.m_nMusic = saved.m_nMusic;
    OptionData.m_nRegisterMode = saved.m_nRegisterMode;
    OptionData.m_strName = saved.m_strName;
    SceneTest::TearDown();
  }
  // Opens the row's edit.
  void Edit(cSceneOption& options, int row) {
    RunUntil(options, 1);
    Frame(options);
    for (int i = 0; i < row; ++i) Press(options, kDown);
    Press(options, 0, kDecide);
  }
};

// Up adds one and Down takes one, wrapping: colour sets 0..23, volume 0..10, music 0..1 and
// registration mode 0..3. Deciding keeps the new value.
TEST_F(OptionTest, EditsWrapAtBothEnds) {
  struct Case {
    int row;
    std::int32_t* field;
    int start, key, result;
  } cases[] = {
      {0, &OptionData.m_nColourSet, 23, kUp, 0},  {0, &OptionData.m_nColourSet, 0, kDown, 23},
      {2, &OptionData.m_nVolume, 0, kDown, 10},   {2, &OptionData.m_nVolume, 10, kUp, 0},
      {1, &OptionData.m_nMusic, 1, kUp, 0},       {3, &OptionData.m_nRegisterMode, 0, kDown, 3},
      {3, &OptionData.m_nRegisterMode, 2, kUp, 3},
  };
  for (const Case& c : cases) {
    *c.field = c.start;
    cSceneOption options;
    Edit(options, c.row);
    Press(options, c.key);
    EXPECT_EQ(*c.field, c.result) << "row " << c.row << " from " << c.start;
    Press(options, 0, kDecide);  // kept
    EXPECT_EQ(*c.field, c.result);
  }
}

// The edit changes the value live; cancel puts back the 4 held when the edit opened and closes the
// edit level.
TEST_F(OptionTest, CancelRestoresTheValue) {
  OptionData.m_nVolume = 4;
  cSceneOption options;
  Edit(options, 2);
  Press(options, kUp);
  Press(options, kUp);
  EXPECT_EQ(OptionData.m_nVolume, 6);
  Press(options, 0, kCancel);
  EXPECT_EQ(OptionData.m_nVolume, 4);
  EXPECT_EQ(MenuCursor.Depth(), 1);
}

// Even with every option command disabled, the colour-set row is still listed.
TEST_F(OptionTest, FullyDisabledListShowsTheColourSet) {
  for (cCmd& c : system.m_vecOptionMenu) c.enabled = 0;
  cSceneOption options;
  Frame(options);
  EXPECT_EQ(options.Items(), std::vector<int>{0});
}

// Row 4 asks for the name dialog by message; the test then sets the name as that dialog would. Row
// 5 leaves: the music setting is applied, the title comes next, and Option.dat holds the new name.
TEST_F(OptionTest, NameEntryAndLeavingWriteTheFile) {
  cSceneOption options;
  RunUntil(options, 1);
  Frame(options);
  for (int i = 0; i < 4; ++i) Press(options, kDown);
  Press(options, 0, kDecide);
  EXPECT_EQ(Count(WM_GAME_NAMEENTRY), 1);
  OptionData.m_strName = "xyz";
  Press(options, kDown);
  Frame(options, 0, kDecide);
  Frame(options);
  EXPECT_EQ(Count(WM_GAME_APPLYBGM), 1);
  EXPECT_EQ(Game.m_nKind, kSceneTitle);
  cOptionData read;
  ASSERT_TRUE(read.LoadFile("user_data\\Option.dat"));
  EXPECT_EQ(read.m_strName, "xyz");
}

// Whether music is switched on or off, ApplyBgmSetting clears the last menu music request.
TEST_F(OptionTest, MusicSwitchForgetsTheLastMenuRequest) {
  OptionData.m_nMusic = 1;
  Game.m_nLastMenuBgm = 2;
  Game.m_nLastMenuBgmLoop = 1;
  ApplyBgmSetting();  // no music layer yet: started, the request forgotten
  EXPECT_EQ(Game.m_nLastMenuBgm, 0);
  Game.m_nLastMenuBgm = 2;
  OptionData.m_nMusic = 0;
  ApplyBgmSetting();
  EXPECT_EQ(Game.m_nLastMenuBgm, 0);
}

// Only tables 00 and 01 exist, so moving to colour set 2 gives a box and keeps set 1, while set 0
// loads without one. The 8-bit DirectDraw started here is torn down at the end of the test.
TEST_F(OptionTest, AColourSetWhoseTableDoesNotLoadIsNotKept) {
  std::vector<std::uint8_t> pal(32 * 32, 0);
  dir.Write("bmp/plt/Palette.bmp", qmtest::Bmp8(32, 32, pal, qmtest::TestPalette()));
  dir.Write("bmp/hbt/hbt00.dat", std::string(16, '\1'));
  dir.Write("bmp/hbt/hbt01.dat", std::string(16, '\1'));
  ASSERT_TRUE(DDInit(0, nullptr, 640, 480, 8, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT));
  OptionData.m_nColourSet = 1;
  cSceneOption options;
  Edit(options, 0);
  EXPECT_EQ(BoxesDuring([&] { Press(options, kUp); }), 1);  // set 2 has no table
  EXPECT_EQ(OptionData.m_nColourSet, 1);
  EXPECT_EQ(BoxesDuring([&] { Press(options, kDown); }), 0);
  EXPECT_EQ(OptionData.m_nColourSet, 0);
  Press(options, 0, kDecide);
  DDReleaseAll();
  for (DDSURFACEDATA& sd : SurfaceTable) sd = DDSURFACEDATA{};
  DDConfig = DDCONFIG{};
}

// A damaged Option.dat gives one box, fails the load and leaves the values in memory; the next
// save keeps the old file as Option.dat.bak. A saved registration mode of 9 comes back as 3.
TEST_F(OptionTest, DamagedOptionFileIsReportedKeptAsideAndDefaulted) {
  dir.Write("user_data/Option.dat", std::string("\x3d\x03\x00\x00\x09", 5));
  OptionData.m_nVolume = 2;
  EXPECT_EQ(BoxesDuring([] { EXPECT_FALSE(LoadOptionFile()); }), 1);
  EXPECT_EQ(OptionData.m_nVolume, 2);
  ASSERT_TRUE(SaveOptionFile());
  EXPECT_TRUE(platform::FileExists("user_data\\Option.dat.bak"));
  // A file's registration mode outside the four texts is brought into them.
  OptionData.m_nRegisterMode = 9;
  ASSERT_TRUE(SaveOptionFile());
  EXPECT_TRUE(LoadOptionFile());
  EXPECT_EQ(OptionData.m_nRegisterMode, 3);
}

}  // namespace
