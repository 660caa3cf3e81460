// Characters: one frame of motion for 500 computer characters at 10
// sub-steps (gravity, both movement steps, knock-back decay and the clamps),
// and the nearest-character search of 500 characters over a list of 500.
#include <benchmark/benchmark.h>

#include <list>
#include <vector>

#include "chara/chara_search.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "chara/object_lists.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"

namespace {

constexpr int kCharas = 500;

struct BenchStage {
  cStageData stage;
  cSystemData system;
  cDatabase database;
  DataContext context;
  DataContextScope* scope = nullptr;
  cScrollAxis ax, ay;
  std::vector<cHero> heroes;
  CpuCharaList charas;
  std::vector<cChara*> pointers;

  BenchStage() {
    stage.width = 200;
    stage.height = 40;
    // 220 blocks of 32 pixels less one 640-pixel view is 6400.
    stage.outerExtents[0] = 220 * 32 - 640;
    stage.outerExtents[1] = 60 * 32 - 640;
    stage.SetHitCheckLevel(10);
    context.database = &database;
    context.systemData = &system;
    context.liveStage = &stage;
    // The scope lives on the heap so the destructor can delete it after the characters and the
    // world have gone.
    scope = new DataContextScope(context);
    ax.base = ay.base = 320;
    ax.limit = 210 * 32;
    ay.limit = 50 * 32;
    ax.minimum = ay.minimum = 320;
    ax.maximum = ax.limit;
    ay.maximum = ay.limit;
    ax.objectBound = 220 * 32;
    ay.objectBound = 60 * 32;
    ax.shift = 8;
    // The pitch is 1 << shift, that is 256.
    ax.pitch = 256;
    ay.cellCount = ay.pitch = 60;
    ax.position = 2000;
    ay.position = 600;
    CharaWorld& w = World();
    w.axisX = &ax;
    w.axisY = &ay;
    w.heroes = &heroes;
    w.charas = &charas;
    cEdChara def;
    def.op = 1;
    for (int i = 0; i < kCharas; ++i) {
      def.flying = static_cast<std::uint8_t>(i % 5 == 0);
      def.size = static_cast<std::int8_t>(1 + i % 3);
      charas.emplace_back();
      cCpuChara& c = charas.back();
      c.Setup(i, &def, nullptr, 0, 0, 0, nullptr);
      // Columns wrap at 190, so the 500 characters sit on rows 5, 13 and 21. For example, i = 400
      // lands at column 20, row 21.
      c.PlaceOnGrid(i % 190, 5 + (i / 190) * 8);
      // Horizontal speed runs from -3 to 3 in a cycle of seven.
      c.vx = (i % 7) - 3;
      c.pushVx = 0.5;
      // The first impact argument runs from -4 to 4.
      c.ApplyImpact(i % 9 - 4, 1, -1);
      c.present = 1;
      c.onScreen = i % 2;
      c.UpdateScreenBox();
      // Pointers into the std::list stay valid because later emplace_back calls never move
      // existing nodes.
      pointers.push_back(&c);
    }
  }
  ~BenchStage() {
    // Characters are destroyed first, then the world's pointers are reset, then the scope is
    // deleted.
    charas.clear();
    World() = CharaWorld();
    delete scope;
  }
};

void MoveFrame(benchmark::State& state) {
  BenchStage s;
  for (auto _ : state) {
    for (int step = 0; step < 10; ++step) {
      for (cCpuChara& c : s.charas) {
        c.ApplyGravity();
        c.MoveX();
        c.MoveY();
        c.DecayImpactX();
        c.DecayImpactY();
        // Keep them moving inside the stage from frame to frame.
        if (c.vy > 2) c.vy = -2;
      }
    }
    benchmark::DoNotOptimize(s.charas.front().x);
  }
  state.counters["charas"] = kCharas;
}
BENCHMARK(MoveFrame)->Unit(benchmark::kMicrosecond);

void NearestOfFiveHundred(benchmark::State& state) {
  BenchStage s;
  CharaFilter filter;
  filter.excludeInvincible2 = 1;
  for (auto _ : state) {
    // Each of the 500 searches scans all 500 pointers, including the searcher itself, which makes
    // 250,000 candidates per iteration.
    for (const cChara* from : s.pointers) {
      benchmark::DoNotOptimize(
          FindNearestChara(from->ScreenCenterX(), from->ScreenCenterY(), s.pointers, 0, filter));
    }
  }
}
BENCHMARK(NearestOfFiveHundred)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
