// A small live stage built by code for the play-frame tests: a stage of
// 20 x 15 blocks with a chosen number of sub-steps, its map, both scroll
// axes, and helpers that put blocks and characters on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "chara/chara_math.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/data_context.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "display/live_map.h"
#include "kit/game.h"
#include "stage/stage_registration.h"
#include "stage/scene_stage.h"
#include "stage/stage_objects.h"

// A character whose after-move hooks only recompute its edges and cells.
class cProbeChara : public cChara {
 public:
  int AfterMoveX() override { return KeepInAreaXByMode(-1); }
  int AfterMoveY() override { return KeepInAreaYByMode(-1); }
};

class PlayStage : public ::testing::Test {
 protected:
  static constexpr int kWidth = 20;
  static constexpr int kHeight = 15;

  void SetUp() override { Build(4); }
  void TearDown() override {
    ClearStageObjects(*scene);
    LiveMap.Clear();
    DetachCharaWorld();
    g_pSceneStage = nullptr;
  }

  // Rebuilds the stage with `subSteps` sub-steps per frame (hit-check level).
  void Build(int subSteps) {
    stage.Clear();
    stage.width = kWidth;
    stage.height = kHeight;
    stage.hitCheckLevel = subSteps;
    stage.SetHitCheckLevel(subSteps);
    stage.placedBlocks = blocks;
    context.systemData = &system;
    context.liveStage = &stage;
    scope.reset();
    scope = std::make_unique<DataContextScope>(context);
    if (!scene) scene = std::make_unique<cSceneStage>();
    // The current stage scene, as during play: the commands' stage questions
    // (a warp's block test, a launch's) reach it.
    g_pSceneStage = scene.get();
    RegisterPlayFrame();
    SetAxis(scene->m_AxisX, 0, kWidth, 640);
    SetAxis(scene->m_AxisY, 1, kHeight, 480);
    AttachCharaWorld(*scene);
    ASSERT_TRUE(LiveMap.Build(stage));
  }

  static void SetAxis(cScrollAxis& axis, int index, int size, int view) {
    axis = cScrollAxis();
    axis.axisIndex = index;
    axis.viewSize = view;
    axis.margin = 10;
    axis.base = 320;
    axis.limit = (size + 10) * 32;
    axis.minimum = 320;
    axis.maximum = axis.limit;
    axis.objectBound = (size + 20) * 32;
    axis.cellCount = size + 20;
    axis.shift = index == 0 ? cLiveMap::ShiftForWidth(size) : 0;
    axis.pitch = index == 0 ? (1 << axis.shift) : size + 20;
    axis.position = 320;
  }

  // A block on stage block (bx, by): collision 1 solid, 2 deadly.
  cEdBlock& PutBlock(int bx, int by, int collision = 1) {
    cEdBlock block;
    block.Clear();
    block.graphic = 1;
    block.collision = static_cast<std::uint8_t>(collision);
    block.x = static_cast<std::uint16_t>(bx);
    block.y = static_cast<std::uint16_t>(by);
    blocks.push_back(block);
    return blocks.back();
  }
  // Applies the blocks put so far (the map holds numbers into the stage).
  void Rebuild() { Build(stage.subSteps < 1 ? 1 : stage.subSteps); }

  // Map pixel of stage block b.
  static double Px(int b) { return (b + 10) * 32.0; }

  // A player-driven hero with id 0, present and on screen, of 1000 HP.
  static cHero& AddPlayerHero() {
    HeroVector.emplace_back();
    cHero& hero = HeroVector.back();
    hero.id = 0;
    hero.controlKind = 0;
    hero.present = hero.onScreen = 1;
    hero.hp = hero.def.maxHp = 1000;
    return hero;
  }

  // Places `c` with its judge box at (x, y), size w x h.
  static void Place(cStageObj& c, double x, double y, int w = 24, int h = 32) {
    c.judgeWidth = c.baseJudgeWidth = w;
    c.judgeHeight = c.baseJudgeHeight = h;
    c.x = x;
    c.y = y;
    c.KeepInAreaXByMode(-1);
    c.KeepInAreaYByMode(-1);
  }

  cStageData stage;
  cSystemData system;
  DataContext context;
  std::unique_ptr<DataContextScope> scope;
  std::unique_ptr<cSceneStage> scene;
  std::vector<cEdBlock> blocks;
};
