// One play frame of the shot engine: 1000 shots of mixed motion kinds and
// widths (16 to 96 pixels) moved through 10 sub-steps with their map test,
// then drawn onto the back buffer.
#include <benchmark/benchmark.h>

#include <list>
#include <vector>

#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/system/system_data.h"
#include "data/stage/stage_data.h"
#include "media/gfx/gfx.h"
#include "display/live_map.h"
#include "display/scroll_axis.h"
#include "chara/shot.h"
#include "chara/shot_launch.h"

namespace {

// Owns the data the shots read and the world they move in: one hero, an empty character list, and
// the shot list with its eight groups. The constructor points World() and LiveMap at these
// members, and the destructor resets both before the members themselves are destroyed.
struct ShotField {
  cDatabase db;
  cSystemData system;
  cStageData stage;
  DataContext data;
  cScrollAxis axisX, axisY;
  std::vector<cHero> heroes;
  CpuCharaList charas;
  ShotObjectList shots;
  ShotGroupLists groups{8};

  ShotField() {
    stage.Clear();
    stage.width = 60;
    stage.height = 30;
    for (int& s : stage.shotSizes) s = 16;
    stage.SetHitCheckLevel(10);
    data.database = &db;
    data.systemData = &system;
    data.liveStage = &stage;
    // Makes this field's data current only until the constructor returns; BM_ShotFrame opens its
    // own scope for the timed loop.
    DataContextScope scope(data);
    LiveMap.Build(stage);
    // Scattered cells the shots test: clouds that let them pass.
    cEdBlock cloud;
    cloud.graphic = 8;
    cloud.collision = 0;
    // Being static, it is made on the first construction only, and the map receives a block that
    // outlives this constructor.
    static cEdBlock kept = cloud;
    // Both coordinates repeat every 60 values of i, so the 400 puts land on 60 distinct cells; i =
    // 1 gives column 17, row 13.
    for (int i = 0; i < 400; ++i) LiveMap.PutBlock(LiveMap.IndexOfCell(10 + (i * 7) % 60, 10 + (i * 3) % 30), kept);
    SetAxis(axisX, 640, stage.width);
    SetAxis(axisY, 480, stage.height);
    heroes.resize(1);
    heroes[0].targets.assign(4, nullptr);
    heroes[0].screenLeft = 300, heroes[0].screenTop = 240;
    heroes[0].drawWidth = heroes[0].drawHeight = 32;
    World().axisX = &axisX;
    World().axisY = &axisY;
    World().heroes = &heroes;
    World().charas = &charas;
    for (int i = 0; i < 1000; ++i) {
      cEdShot d;
      d.nMotion = static_cast<std::int8_t>(i % 10);
      d.nMotionParam[0] = 1;
      d.nMotionParam[1] = 8;
      d.nScale = static_cast<std::int8_t>(1 + i % 6);  // 16 to 96 pixels
      d.nSpeed = static_cast<std::int16_t>(20 + i % 40);
      d.nGraphic = static_cast<std::int16_t>(i % 60);
      d.nBlockPass = 0;
      SHOTLAUNCH r{};
      r.x = 400 + (i * 37) % 1200;
      r.y = 400 + (i * 53) % 600;
      // Speeds of 20 to 59 give 2.0 to 5.9. With i = 7 the shot moves right at 2.7 with vy 0,
      // since vy takes -0.5, 0 or 0.5 from i % 3.
      r.speed = d.nSpeed * 0.1;
      r.vx = (i % 2 ? 1 : -1) * r.speed;
      r.vy = (i % 3 - 1) * 0.5;
      cShot shot;
      shot.Init(i, heroes[0], 11, d, r);
      cShot& added = AddShot(shots, groups, shot);
      // The links are cleared on the shot the list holds, which is the one AddShot returns.
      added.targetLink = nullptr;
      added.ownerLink = nullptr;
    }
  }
  ~ShotField() {
    World() = CharaWorld{};
    LiveMap.Clear();
  }

  // For 60 blocks the limit is 70 x 32 = 2240 and the object bound 80 x 32 = 2560; for 30 blocks
  // they are 1280 and 1600.
  static void SetAxis(cScrollAxis& a, int view, int blocks) {
    a.viewSize = view;
    a.base = 320;
    a.margin = 10;
    a.minimum = 320;
    a.limit = (blocks + 10) * 32;
    a.maximum = a.limit;
    a.objectBound = (blocks + 20) * 32;
    a.position = 320;
  }
};

// state.range(0): 1 moves and draws, 0 only moves and map tests.
void BM_ShotFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  // The device is set up again on each run and released by DDReleaseAll at the end of that run.
  DDInit(1, nullptr, 640, 480, 32, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT);
  DDCreateSurface(&SurfaceTable[20], 480, 128, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
  DDCreateSurface(&SurfaceTable[21], 480, 128, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
  ShotField field;
  DataContextScope scope(field.data);
  for (auto _ : state) {
    for (int sub = 0; sub < 10; ++sub) {
      for (cShot& s : field.shots) {
        // When Move returns true, the shot skips gravity, both moves and the block test for this
        // sub-step.
        if (s.Move()) continue;
        s.ApplyGravity();
        s.MoveY();
        s.MoveX();
        benchmark::DoNotOptimize(s.HitsBlock());
      }
    }
    if (!draw) continue;
    for (cShot& s : field.shots) {
      s.UpdateScreenBox();
      s.Draw(&BackBuffer, 0);
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  DDReleaseAll();
}
BENCHMARK(BM_ShotFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
