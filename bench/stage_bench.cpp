// Building the live stage of an attempt: SetStage of a 1000 x 100-block
// stage with two ground rows and platforms, 500 placed computer characters
// and 500 placed items.
#include <benchmark/benchmark.h>

#include <memory>

#include "kit/game.h"
#include "kit/input.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "records/progress.h"
#include "stage/scene_stage.h"
#include "stage/stage_objects.h"

namespace {

// Builds the stage data in memory and a scene published through g_pSceneStage. The scope sits in a
// unique_ptr so that it opens only once the context's pointers are set, and the destructor drops
// the scene while that scope is still open.
struct BigStage {
  cDatabase db;
  cSystemData system;
  cStageData stage;
  DataContext context;
  std::unique_ptr<DataContextScope> scope;
  std::unique_ptr<cSceneStage> scene;

  BigStage() {
    context.database = &db;
    context.systemData = &system;
    context.liveStage = &stage;
    scope = std::make_unique<DataContextScope>(context);
    InputVector.assign(1, cInput());
    stage.width = 1000;
    stage.height = 100;
    stage.xMax = 999;
    stage.yMax = 99;
    // The outer extents are the block counts times 32: 1000 x 32 and 100 x 32.
    stage.outerExtents[0] = 32000;
    stage.outerExtents[1] = 3200;
    cEdBlock block;
    block.graphic = 1;
    // Two ground rows give 2000 blocks, and every fifth column adds a platform at row 20 + x % 70
    // (x = 75 gives row 25), for 2200 blocks in all.
    for (int x = 0; x < 1000; ++x) {
      for (int y : {98, 99}) {
        block.x = static_cast<std::uint16_t>(x);
        block.y = static_cast<std::uint16_t>(y);
        stage.placedBlocks.push_back(block);
      }
      if (x % 5 == 0) {
        block.y = static_cast<std::uint16_t>(20 + x % 70);
        stage.placedBlocks.push_back(block);
      }
    }
    cEdChara hero;
    hero.op = 0;
    hero.graphic = 1;
    hero.x = 2;
    // This is one row above the first ground row.
    hero.y = 97;
    stage.placedCharas.push_back(hero);
    for (int i = 0; i < 500; ++i) {
      cEdChara enemy;
      enemy.op = 1;
      enemy.graphic = 1;
      // The % binds before the +, so x runs from 10 to 988; i = 495 wraps to 20.
      enemy.x = static_cast<std::uint16_t>(10 + i * 2 % 980);
      enemy.y = static_cast<std::uint16_t>(10 + i % 85);
      stage.placedCharas.push_back(enemy);
      cEdItem item;
      item.graphic = 2;
      item.x = static_cast<std::uint16_t>(5 + i * 2 % 990);
      item.y = static_cast<std::uint16_t>(5 + i % 90);
      stage.placedItems.push_back(item);
    }
    stage.SetHitCheckLevel(10);
    CopySettings(StageSnapshot, stage);
    HeroDef = hero;
    Progress.Reset();
    scene = std::make_unique<cSceneStage>();
    g_pSceneStage = scene.get();
  }
  ~BigStage() {
    scene.reset();
    g_pSceneStage = nullptr;
  }
};

// Each iteration calls SetStage on the same scene, and the counters report the list sizes left by
// the last call.
void BM_SetStage(benchmark::State& state) {
  BigStage big;
  for (auto _ : state) {
    big.scene->SetStage(1, 0);
    benchmark::DoNotOptimize(CharaList.size());
  }
  state.counters["characters"] = static_cast<double>(CharaList.size());
  state.counters["items"] = static_cast<double>(ItemList.size());
}
BENCHMARK(BM_SetStage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
