// A stage scene over a small stage (20 x 10 blocks, ground on the last
// row, the hero at block (2, 8)), built with SetStage as the scene's entry
// from another scene does, and published as the current stage scene.
#pragma once

#include <memory>

#include "kit/game.h"
#include "kit/input.h"
#include "kit/menu_cursor.h"
#include "base/shell_state.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/stage/stage_loader.h"
#include "platform/window/keyboard.h"
#include "stage/scene_stage.h"
#include "stage/stage_objects.h"
#include "stage_fixture.h"

struct SceneTest : StageTest {
  std::unique_ptr<cSceneStage> scene;

  void SetUp() override {
    StageTest::SetUp();
    StartupStage = 0;
    TestPlay = 0;
    AppActive = 1;
    Game.m_nRankingOn = 0;
    Game.m_nKindLeft = kSceneTitle;
    HoldKeys({});
    InputVector.assign(1, cInput());
    stage.width = 20;
    stage.height = 10;
    stage.xMax = 19;
    stage.yMax = 9;
    cEdBlock ground;
    ground.graphic = 1;
    for (int x = 0; x < 20; ++x) {
      ground.x = static_cast<std::uint16_t>(x);
      ground.y = 9;
      stage.placedBlocks.push_back(ground);
    }
    cEdChara hero;
    hero.op = 0;
    hero.graphic = 1;
    hero.x = 2;
    hero.y = 8;
    stage.placedCharas = {hero};
    Progress.m_nLivesAtStart = 3;
    Progress.m_nLivesLeft = 3;
    KeepLoadedCopies();
    scene = std::make_unique<cSceneStage>();
    g_pSceneStage = scene.get();
  }
  void TearDown() override {
    scene.reset();
    g_pSceneStage = nullptr;
    HoldKeys({});
    StageTest::TearDown();
  }

  // What a stage load leaves: the settings copy and the hero entry.
  void KeepLoadedCopies() {
    CopySettings(StageSnapshot, stage);
    HeroDef = stage.placedCharas[static_cast<std::size_t>(stage.FindHeroIndex())];
  }

  void Build() { scene->SetStage(0, 1); }

  // A computer character's entry at block (x, y), standing on the ground row at y 8.
  static cEdChara CpuEntry(int x, int y = 8) {
    cEdChara c;
    c.op = 1;
    c.graphic = 1;
    c.x = static_cast<std::uint16_t>(x);
    c.y = static_cast<std::uint16_t>(y);
    return c;
  }

  static void HoldKeys(std::initializer_list<int> keys) {
    bool held[256] = {};
    for (int k : keys) held[k] = true;
    platform::SetScriptedKeys(held);
  }
  // The buttons device 0 holds in the next state call (reported once).
  static void Press(int buttons) {
    cInput& input = InputVector[0];
    input.m_wButtons = static_cast<WORD>(buttons);
    input.m_wDirection = 0;
    input.m_nLatch = 0;
  }
  // One state call with no button held.
  void Call() {
    Press(0);
    scene->Run();
  }
  bool ClosePosted() {
    MSG msg;
    bool found = false;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) found = found || msg.message == WM_CLOSE;
    return found;
  }
};
