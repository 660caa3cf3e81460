// The stage scene's states around the play frame: banners, pause menu,
// lives and the death path, retry, game over, the stage-end result.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "records/option_data.h"
#include "platform/window/virtual_keys.h"
#include "display/live_map.h"
#include "kit/shell_hooks.h"
#include "scene_fixture.h"

namespace {

constexpr int kDecide = 1;
constexpr int kCancel = 2;

// The call (1-based) on which the ready state hands over to play.
int ReadyCalls(cSceneStage& scene, std::function<void()> call) {
  scene.SetState(kStageReady);
  for (int n = 1; n <= 400; ++n) {
    call();
    if (scene.State() == kStagePlay) return n;
  }
  return -1;
}

TEST_F(SceneTest, ReadyTiming) {
  struct Case {
    int part, shortBanner, replay, testPlayFromFile, calls;
  } cases[] = {
      {0, 0, 0, 0, 1},    // no banner: play on the first call
      {1, 0, 0, 0, 80},   // one banner: 79 frames, play on the 80th
      {0, 1, 0, 0, 80},
      {1, 1, 0, 0, 159},  // both: 79 + 79, play on the 159th
      {1, 1, 1, 0, 80},   // replay playback: the replay banner only
      {1, 1, 0, 1, 1},    // the editor's test of a start-up file: none
  };
  for (const Case& c : cases) {
    stage.firstBanner = c.part;
    stage.secondBanner = c.shortBanner;
    ChooseOnTitle(c.replay ? 4 : 0);
    TestPlay = c.testPlayFromFile;
    StartupStage = c.testPlayFromFile;
    ChooseOnTitle(c.replay ? 4 : 0);
    Build();
    EXPECT_EQ(ReadyCalls(*scene, [&] { Call(); }), c.calls) << c.part << c.shortBanner << c.replay;
    EXPECT_EQ(scene->m_nBanner, 0);
  }
  // The second counter keeps its count until the next set-up.
  stage.firstBanner = stage.secondBanner = 1;
  ChooseOnTitle(0);
  TestPlay = StartupStage = 0;
  Build();
  ReadyCalls(*scene, [&] { Call(); });
  EXPECT_EQ(scene->m_nBanner2, 80);
  Build();
  EXPECT_EQ(scene->m_nBanner2, 0);
}

struct MenuCase {
  int mode, restartPermit, mapPermit, cleared;
  std::vector<int> enabled;
};

TEST_F(SceneTest, PauseMenuEntriesByModePermissionAndClearSwitch) {
  const MenuCase cases[] = {
      {0, 1, 1, 1, {1, 1, 1, 1}},
      {0, 1, 1, 0, {1, 1, 0, 0}},  // a stage not cleared before: quit and continue only
      {0, 0, 1, 1, {1, 1, 0, 1}},
      {0, 1, 0, 1, {1, 1, 1, 0}},
      {1, 1, 1, 1, {1, 1, 1, 0}},  // challenge: the course record decides, no map
      {1, 1, 1, 0, {1, 1, 0, 0}},
      {1, 0, 1, 1, {1, 1, 0, 0}},
      {2, 0, 0, 0, {1, 1, 1, 0}},  // a stage file: never the map
      {3, 0, 0, 0, {1, 1, 1, 0}},
  };
  Build();
  for (const MenuCase& c : cases) {
    Game.m_nPlayMode = c.mode;
    system.m_bStoryRestart = system.m_bCourseRestart = c.restartPermit;
    system.m_bPauseToMap = c.mapPermit;
    Progress.m_nClearNumber = 5;
    Progress.m_vecSwitch[5] = c.cleared;
    Progress.m_vecCourse.assign(6, cCourseRecord());
    Progress.m_vecCourse[4].m_bCleared = c.cleared;
    scene->SetState(kStagePause);
    scene->SetSubStep(0);
    Call();
    std::vector<int> enabled;
    for (const cCmd& entry : scene->m_vecPauseMenu) enabled.push_back(entry.enabled);
    EXPECT_EQ(enabled, c.enabled) << "mode " << c.mode << " permits " << c.restartPermit << c.mapPermit;
    EXPECT_EQ(MenuCursor.Top().row, 1);  // the second enabled entry
    EXPECT_EQ(scene->SubStep(), 1);
  }
}

// Opens the pause menu from play with SPACE, then chooses `row`.
void PauseAndChoose(SceneTest& t, int row) {
  t.scene->SetState(kStagePlay);
  t.scene->SetSubStep(3);
  t.HoldKeys({VK_SPACE});
  t.Call();
  t.HoldKeys({});
  EXPECT_EQ(t.scene->State(), kStagePause);
  t.Call();  // the menu opens on row 1
  MenuCursor.Top().row = row;
  t.Press(kDecide);
  t.scene->Run();
}

TEST_F(SceneTest, PauseChoices) {
  system.m_bStoryRestart = system.m_bPauseToMap = 1;
  Progress.m_vecSwitch[Progress.m_nClearNumber] = 1;
  Build();
  Requests().clear();
  // Continue: back where the pause key was pressed, buttons held since ignored.
  PauseAndChoose(*this, 1);
  EXPECT_EQ(scene->State(), kStagePlay);
  EXPECT_EQ(scene->SubStep(), 3);
  EXPECT_EQ(scene->m_bButtonGate.load(), 1);
  EXPECT_EQ(Sounds(), (std::vector<int>{4, 1}));
  // Restart: a new attempt from the ready state.
  scene->m_nFrameCount = 77;
  PauseAndChoose(*this, 2);
  EXPECT_EQ(scene->State(), kStageReady);
  EXPECT_EQ(scene->m_nFrameCount, 0);
  // The world map (story, cleared stage).
  PauseAndChoose(*this, 3);
  EXPECT_EQ(scene->State(), kStageLeave);
  EXPECT_EQ(Game.m_nNextKind, kSceneWorldMap);
  EXPECT_EQ(Progress.ReturnToMap, 1);
  // Quit: the title, its cursor on the title item played.
  ChooseOnTitle(2);
  PauseAndChoose(*this, 0);
  EXPECT_EQ(scene->State(), kStageLeave);
  EXPECT_EQ(Game.m_nNextKind, kSceneTitle);
  EXPECT_EQ(MenuCursor.Top().row, 2);
  // Cancel: sound 2, back to play.
  Requests().clear();
  scene->SetState(kStagePause);
  scene->SetSubStep(1);
  scene->m_nSavedState = kStagePlay;
  Press(kCancel);
  scene->Run();
  EXPECT_EQ(scene->State(), kStagePlay);
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));
}

TEST_F(SceneTest, QuitFromAStartUpStageClosesTheProgramAndChangesNothingElse) {
  StartupStage = 1;
  Build();
  ClosePosted();
  PauseAndChoose(*this, 0);
  EXPECT_TRUE(ClosePosted());
  EXPECT_EQ(scene->State(), kStagePause);
  EXPECT_EQ(scene->SubStep(), 1);
}

TEST_F(SceneTest, UseLife) {
  struct Case {
    int startup, lives, result, after;
  } cases[] = {{1, 0, 1, 0}, {0, 999999, 1, 999999}, {0, 0, 0, 0}, {0, 1, 1, 0}, {0, 5, 1, 4}, {0, -3, 0, -3}};
  for (const Case& c : cases) {
    StartupStage = c.startup;
    Progress.m_nLivesLeft = c.lives;
    EXPECT_EQ(scene->UseLife(Progress), c.result) << c.startup << " " << c.lives;
    EXPECT_EQ(Progress.m_nLivesLeft, c.after);
  }
}

// The hero's defeat display has ended: what the next draw of the hero does.
void EndHeroDefeat(SceneTest& t) {
  HeroVector.front().defeated = 1;
  HeroVector.front().drawEffect.number = 0;
  HeroVector.front().defeatCounter = Game.m_nFrameRate;  // its last counted frame comes next
  t.scene->DrawHero(0);
}

TEST_F(SceneTest, DeathPath) {
  struct Case {
    int mode, retryMenu, lives, state, livesAfter;
  } cases[] = {
      {0, 0, 1, kStageReady, 0},     // a new attempt with the last life
      {0, 0, 0, kStageGameOver, 0},  // none left
      {0, 0, 999999, kStageReady, 999999},
      {0, 1, 2, kStageRetry, 1},     // story with the retry menu
      {1, 1, 2, kStageReady, 1},     // the retry menu is story's only
  };
  for (const Case& c : cases) {
    Game.m_nPlayMode = c.mode;
    system.m_bStoryRetry = c.retryMenu;
    Build();
    scene->SetState(kStagePlay);
    Progress.m_nLivesLeft = c.lives;
    EndHeroDefeat(*this);
    EXPECT_EQ(scene->State(), c.state) << c.mode << c.retryMenu << c.lives;
    EXPECT_EQ(Progress.m_nLivesLeft, c.livesAfter);
    if (c.state == kStageReady) {
      EXPECT_EQ(HeroVector.front().defeated, 0);  // rebuilt
    }
  }
}

TEST_F(SceneTest, RetryMenuAndGameOver) {
  Build();
  scene->SetState(kStageRetry);
  scene->SetSubStep(0);
  Call();
  EXPECT_EQ(MenuCursor.Top().row, 0);
  Press(kDecide);
  scene->Run();
  EXPECT_EQ(scene->State(), kStageReady);
  scene->SetState(kStageRetry);
  scene->SetSubStep(1);
  MenuCursor.Top().row = 1;
  Press(kDecide);
  scene->Run();
  EXPECT_EQ(scene->State(), kStageLeave);
  EXPECT_EQ(Game.m_nNextKind, kSceneWorldMap);
  EXPECT_EQ(Progress.ReturnToMap, 1);
  // Game over: decide goes to the title; SPACE opens the pause menu.
  Requests().clear();
  scene->SetState(kStageGameOver);
  HoldKeys({VK_SPACE});
  Call();
  HoldKeys({});
  EXPECT_EQ(scene->State(), kStagePause);
  EXPECT_EQ(scene->m_nSavedState, kStageGameOver);
  scene->SetState(kStageGameOver);
  Press(kDecide);
  scene->Run();
  EXPECT_EQ(scene->State(), kStageLeave);
  EXPECT_EQ(Game.m_nNextKind, kSceneTitle);
  EXPECT_EQ(Sounds(), (std::vector<int>{4, 1}));
}

// The call (1-based) of the stage-end state on which the scene leaves,
// pressing decide on every call when `decide` is set.
int LeaveCall(SceneTest& t, bool decide) {
  t.scene->SetState(kStageEnd);
  t.scene->SetSubStep(0);
  for (int n = 1; n <= 300; ++n) {
    t.Press(decide ? kDecide : 0);
    t.scene->Run();
    if (t.scene->State() == kStageLeave) return n;
  }
  return -1;
}

TEST_F(SceneTest, StageEndTiming) {
  struct Case {
    int banner, leaveAtOnce;
    bool decide;
    int call;
  } cases[] = {
      {1, 1, false, 51},  // the test comes before this call's +4
      {0, 1, false, 2},
      {1, 0, true, 51},
      {0, 0, true, 2},
      {1, 0, false, -1},  // without decide it stays
  };
  OptionData.m_nRegisterMode = 2;
  for (const Case& c : cases) {
    stage.resultBanner = c.banner;
    stage.resultLeaves = c.leaveAtOnce;
    Build();
    EXPECT_EQ(LeaveCall(*this, c.decide), c.call) << c.banner << c.leaveAtOnce << c.decide;
  }
}

TEST_F(SceneTest, PauseDuringTheResultReturnsToItUnchanged) {
  stage.resultBanner = 1;
  Build();
  scene->SetState(kStageEnd);
  scene->SetSubStep(0);
  for (int i = 0; i < 10; ++i) Call();
  const int counter = scene->m_nBanner;
  HoldKeys({VK_SPACE});
  Call();
  HoldKeys({});
  EXPECT_EQ(scene->State(), kStagePause);
  Call();
  MenuCursor.Top().row = 1;
  Press(kDecide);
  scene->Run();
  EXPECT_EQ(scene->State(), kStageEnd);
  EXPECT_EQ(scene->m_nBanner, counter);
  // Quit from the result goes to the title, not to the next stage.
  HoldKeys({VK_SPACE});
  Call();
  HoldKeys({});
  Call();
  MenuCursor.Top().row = 0;
  Press(kDecide);
  scene->Run();
  EXPECT_EQ(Game.m_nNextKind, kSceneTitle);
}

TEST_F(SceneTest, LeaveAtOnceNeverOffersThePauseMenu) {
  stage.resultLeaves = 1;
  stage.resultBanner = 1;
  Build();
  scene->SetState(kStageEnd);
  scene->SetSubStep(0);
  HoldKeys({VK_SPACE});
  Call();
  HoldKeys({});
  EXPECT_EQ(scene->State(), kStageEnd);
}

TEST_F(SceneTest, AStoppedSetUpLeavesTheSceneUnbuilt) {
  // Replay playback whose replay file cannot be read again.
  ChooseOnTitle(4);
  stage.stagePath = "user_data\\rpl4\\missing.rpl4_829";
  scene->SetStage(1, 1);
  EXPECT_FALSE(scene->Built());
  EXPECT_TRUE(ClosePosted());
  // Its frames only clear the screen: no state runs, no death path.
  scene->SetState(kStagePlay);
  scene->Run();
  scene->DrawHero(0);
  EXPECT_EQ(scene->State(), kStagePlay);
}

// A stage size from a damaged file or replay that the map cannot hold: the
// set-up is refused with its message, before any object is made.
TEST_F(SceneTest, ASizeTheMapCannotHoldIsRefused) {
  for (auto [width, height] : {std::pair{INT32_MAX, 10}, std::pair{20, INT32_MAX}, std::pair{INT32_MIN, 10},
                               std::pair{20, INT32_MIN}, std::pair{100000, 100000}}) {
    stage.width = width;
    stage.height = height;
    KeepLoadedCopies();
    ::testing::internal::CaptureStderr();
    scene->SetStage(1, 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(scene->Built()) << width << "x" << height;
    EXPECT_TRUE(ClosePosted());
    EXPECT_NE(err.find("メモリ不足により、ステージの初期設定に失敗しました！"), std::string::npos) << err;
  }
}

}  // namespace

namespace {

TEST_F(SceneTest, ARestartRebuildsTheStageAsLoaded) {
  stage.placedCharas.push_back(CpuEntry(10));
  stage.outerExtents[0] = stage.outerExtents[1] = 2000;
  KeepLoadedCopies();
  Build();
  // What an attempt changes: a background, a scroll limit, the hero entry.
  stage.backgrounds[0].fillColour = 99;
  stage.xMinLimited = 0;
  stage.placedCharas[0].maxHp = 1;
  for (int attempt = 0; attempt < 2; ++attempt) {
    scene->m_vecStageVar[1000] = 5;  // numbers 1..1000 are valid; index = number
    scene->SetStage(1, 0);
    ASSERT_EQ(scene->m_vecStageVar.size(), 1001u);
    EXPECT_EQ(scene->m_vecStageVar[1000], 0);
    EXPECT_EQ(CurrentData().stageVariables, &scene->m_vecStageVar);
    EXPECT_EQ(stage.backgrounds[0].fillColour, StageSnapshot.backgrounds[0].fillColour);
    EXPECT_EQ(stage.xMinLimited, StageSnapshot.xMinLimited);
    EXPECT_EQ(stage.placedCharas[0].maxHp, HeroDef.maxHp);
    // The palettes and placed objects stay: the map, the hero and the enemy are there.
    EXPECT_EQ(stage.placedBlocks.size(), 20u);
    EXPECT_EQ(LiveMap.BlockOf(LiveMap.IndexOfStageBlock(3, 9)).graphic, 1);
    ASSERT_EQ(HeroVector.size(), 1u);
    EXPECT_EQ(CharaList.size(), 1u);
  }
  EXPECT_EQ(dir.Read("Report_Game.txt").find("err V["), std::string::npos);
}

}  // namespace

namespace {

int restarts = 0;
std::string restartedPath;
int restartedResolve = -1;
bool RecordRestart(const std::string& path, int resolve) {
  ++restarts;
  restartedPath = path;
  restartedResolve = resolve;
  return true;
}

TEST_F(SceneTest, LeaveHandsOverAndRestartsAStageFileSession) {
  const ShellHooks saved = RegisteredShellHooks();
  RegisteredShellHooks().startSessionFromStageFile = RecordRestart;
  stage.frameRate = 30;
  stage.stagePath = "data\\stg4\\field.stg4_000";
  Game.m_nFadeSpeed = 10;
  struct Case {
    int startup, titleItem, chain, restarts;
  } cases[] = {{1, 0, 0, 1}, {0, 3, 0, 1}, {0, 3, 1, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    StartupStage = c.startup;
    ChooseOnTitle(c.titleItem);
    Progress.StageChain = c.chain;
    Build();
    restarts = 0;
    Game.m_nKind = kSceneStage;
    Game.m_nNextKind = kSceneTitle;
    scene->SetState(kStageLeave);
    for (int i = 0; i < 200 && scene->State() == kStageLeave; ++i) scene->Run();
    EXPECT_EQ(scene->State(), -1);
    EXPECT_EQ(restarts, c.restarts) << c.startup << c.titleItem << c.chain;
    if (c.restarts) {
      EXPECT_EQ(restartedPath, stage.stagePath);
      EXPECT_EQ(restartedResolve, 0);  // the file's own name, not the highest numbered one
    }
    EXPECT_EQ(Game.m_nFrameRate, 60);
    EXPECT_EQ(Game.m_nKind, kSceneTitle);
    EXPECT_EQ(Game.m_nKindLeft, kSceneStage);
  }
  RegisteredShellHooks() = saved;
}

}  // namespace
