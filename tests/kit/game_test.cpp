/*
 * Tests scene handling on the global Game object and two related helpers. SwitchScene builds
 * scenes through factories registered per kind with SetSceneFactory, keeps at most one scene, and
 * closes the program on a kind outside the table. Run steps each scene's state table, and
 * PlayMenuBgm and PingPong are also checked. The fixture deletes all scenes and clears every
 * factory before and after each test, so the global counters and call log start fresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/colour_cycle.h"
#include "kit/game.h"
#include "base/game_messages.h"
#include "base/shell_state.h"
#include "kit/menu_cursor.h"
#include "kit/scene.h"
#include "kit/shell_hooks.h"
#include "platform/os/messages.h"

namespace {

// Bumped by TestScene's constructor and destructor; SetUp zeroes them after DeleteScenes, so
// destructions of the previous test's scenes are not counted.
int constructed = 0;
int destroyed = 0;
std::vector<std::string> calls;

class TestScene : public cScene {
 public:
  TestScene() {
    ++constructed;
    // Index 0, 1 and 2 of the table; a handler picks the next frame's handler by setting m_nState.
    SetStateTable({static_cast<StateHandler>(&TestScene::StateFadeIn),
                   static_cast<StateHandler>(&TestScene::StatePlay),
                   static_cast<StateHandler>(&TestScene::StateLeave)});
  }
  ~TestScene() override { ++destroyed; }
  void Init() override { calls.push_back("init"); }
  void StateFadeIn() {
    calls.push_back("fade-in");
    m_nState = 1;
  }
  void StatePlay() {
    calls.push_back("play");
    // HandOver reads this later: after the hand-over the test finds m_nKind equal to the world
    // map.
    Game.m_nNextKind = kSceneWorldMap;
    m_nState = 2;
  }
  void StateLeave() {
    calls.push_back("leave");
    // The test expects m_nKind to be the world map afterwards, with the title in m_nKindLeft.
    HandOver(kSceneTitle);
  }
};

class ThrowingScene : public cScene {
 public:
  // Throws a string literal; the test expects Run to catch it and leave the state at 0.
  void Init() override { throw "broken scene"; }
};

cScene* MakeTestScene() { return new TestScene; }
cScene* MakeThrowingScene() { return new ThrowingScene; }
// A factory returning null stands for failed creation.
cScene* FailToMake() { return nullptr; }

class SceneSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    // Deleting first means scenes made by an earlier test are destroyed before the counters are
    // reset below.
    Game.DeleteScenes();
    for (int kind = 0; kind < kSceneKinds; ++kind) SetSceneFactory(kind, nullptr);
    SetSceneFactory(kSceneTitle, MakeTestScene);
    SetSceneFactory(kSceneWorldMap, MakeTestScene);
    SetSceneFactory(kSceneStage, MakeTestScene);
    constructed = destroyed = 0;
    calls.clear();
  }
  void TearDown() override {
    Game.DeleteScenes();
    for (int kind = 0; kind < kSceneKinds; ++kind) SetSceneFactory(kind, nullptr);
  }
  int Existing() const {
    int count = 0;
    // Counts the non-null slots of the scene table.
    for (cScene* scene : Game.m_pScene) count += scene != nullptr;
    return count;
  }
};

// Traced: Title twice builds once; Stage destroys Title (1) and builds Stage (2); MapMenu has no
// factory, so only the deletion happens. Kinds 6 and -1 delete everything.
TEST_F(SceneSwitch, KeepsOneSceneOfTheCurrentKind) {
  struct Step {
    int kind;
    int existing;
    int constructed;
    int destroyed;
    bool stage;
  } steps[] = {
      {kSceneTitle, 1, 1, 0, false},
      {kSceneTitle, 1, 1, 0, false},   // exists: kept
      {kSceneStage, 1, 2, 1, true},
      {kSceneWorldMap, 1, 3, 2, false},  // the stage pointer goes with its scene
      {kSceneMapMenu, 0, 3, 3, false},   // a kind with no scene class: none, nothing run
      {kSceneStage, 1, 4, 3, true},
      {6, 0, 4, 4, false},               // bad kinds delete everything, create nothing
      {kSceneTitle, 1, 5, 4, false},
      {-1, 0, 5, 5, false},
  };
  for (const Step& step : steps) {
    Game.SwitchScene(step.kind);
    EXPECT_EQ(Existing(), step.existing) << step.kind;
    EXPECT_EQ(constructed, step.constructed) << step.kind;
    EXPECT_EQ(destroyed, step.destroyed) << step.kind;
    EXPECT_EQ(g_pSceneStage != nullptr, step.stage) << step.kind;
    EXPECT_EQ(Game.Scene(step.kind) != nullptr, step.existing == 1) << step.kind;
  }
  Game.SwitchScene(kSceneStage);
  // Index 5 of m_pScene is expected to hold the same pointer as g_pSceneStage.
  EXPECT_EQ(Game.m_pScene[5], g_pSceneStage);  // the stage lives in the last slot
}

TEST_F(SceneSwitch, KindOutsideTheTableClosesTheProgram) {
  // The scene code posts to g_hwnd, so a private message window replaces it and is restored at the
  // end.
  HWND main = platform::CreateMessageWindow(DefWindowProcA);
  const HWND previous = g_hwnd;
  g_hwnd = main;
  for (int kind : {6, kSceneKinds + 100, -1}) {
    Game.SwitchScene(kind);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, main, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << kind;
  }
  Game.SwitchScene(kSceneTitle);
  MSG msg;
  // A valid kind must post no WM_CLOSE.
  EXPECT_FALSE(PeekMessageA(&msg, main, WM_CLOSE, WM_CLOSE, PM_REMOVE));
  g_hwnd = previous;
  DestroyWindow(main);
}

TEST_F(SceneSwitch, FailedCreationLeavesNoScene) {
  SetSceneFactory(kSceneOption, FailToMake);
  Game.SwitchScene(kSceneOption);
  EXPECT_EQ(Existing(), 0);
  EXPECT_EQ(Game.Scene(kSceneOption), nullptr);
}

// Three Run calls give four log entries: the first frame runs Init and then handler 0.
TEST_F(SceneSwitch, RunInitsOnceThenStepsAndHandsOver) {
  Game.m_nKind = kSceneTitle;
  Game.SwitchScene(Game.m_nKind);
  MenuCursor.Push(0);
  cScene* scene = Game.Scene(kSceneTitle);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->State(), -1);
  for (int frame = 0; frame < 3; ++frame) scene->Run();
  EXPECT_EQ(calls, (std::vector<std::string>{"init", "fade-in", "play", "leave"}));
  EXPECT_EQ(Game.m_nKind, kSceneWorldMap);
  EXPECT_EQ(Game.m_nKindLeft, kSceneTitle);
  // The entry pushed above survives the hand-over.
  EXPECT_EQ(MenuCursor.Depth(), 1);
  Game.SwitchScene(Game.m_nKind);
  EXPECT_EQ(destroyed, 1);
  EXPECT_NE(Game.Scene(kSceneWorldMap), nullptr);
}

TEST_F(SceneSwitch, TextThrownByInitIsCaughtAndTheSceneGoesOn) {
  SetSceneFactory(kSceneChallenge, MakeThrowingScene);
  Game.SwitchScene(kSceneChallenge);
  cScene* scene = Game.Scene(kSceneChallenge);
  ASSERT_NE(scene, nullptr);
  scene->Run();
  EXPECT_EQ(scene->State(), 0);
  // The table stays empty after the throw, so this second Run must do nothing.
  scene->Run();  // a scene with an empty table runs nothing
}

std::vector<WPARAM> bgmRequests;
// Window procedure that logs the wParam of each WM_GAME_BGM message.
LRESULT CountBgm(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GAME_BGM) bgmRequests.push_back(wParam);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Each logged value is the third argument. A call is skipped only when the same entry is asked for
// with looping while the last request also looped; entry 0 is never skipped.
TEST(MenuMusic, TheSameLoopingEntryIsRequestedOnce) {
  HWND hwnd = platform::CreateMessageWindow(CountBgm);
  g_hwnd = hwnd;
  Game.m_nLastMenuBgm = 0;
  Game.m_nLastMenuBgmLoop = 0;
  Game.PlayMenuBgm(3, 1, 0);
  Game.PlayMenuBgm(3, 1, 1);  // already playing, looping: nothing
  Game.PlayMenuBgm(3, 0, 2);  // not looping: sent
  Game.PlayMenuBgm(3, 1, 3);  // the last one did not loop: sent
  Game.PlayMenuBgm(0, 1, 0);  // entry 0 (stop) always goes through
  Game.PlayMenuBgm(0, 1, 1);
  EXPECT_EQ(bgmRequests, (std::vector<WPARAM>{0, 2, 3, 0, 1}));
  EXPECT_EQ(Game.m_nLastMenuBgm, 0);
  g_hwnd = nullptr;
  DestroyWindow(hwnd);
}

// Step 16 in [0, 255]: 240 + 16 would pass 255, so 240 repeats for one frame while the direction
// flips, and 16 likewise at the bottom. The return values add up to 1 over both turns, so only the
// bottom turn is counted.
TEST(ColourCycle, PingPongTurnsBeforeItsLimits) {
  int value = 0;
  int direction = 0;
  std::vector<int> values;
  int turnedAtBottom = 0;
  for (int i = 0; i < 32; ++i) {
    turnedAtBottom += PingPong(value, direction, 16, 0, 255);
    values.push_back(value);
  }
  // Up 16..240, a frame turning at 240, down 224..16, a frame turning at 16.
  std::vector<int> expected;
  for (int v = 16; v <= 240; v += 16) expected.push_back(v);
  expected.push_back(240);
  for (int v = 224; v >= 16; v -= 16) expected.push_back(v);
  expected.push_back(16);
  expected.push_back(32);
  ASSERT_EQ(values.size(), expected.size());
  EXPECT_EQ(values, expected);
  EXPECT_EQ(turnedAtBottom, 1);
}

}  // namespace
