// The cost of the per-frame state hash against the play frame it follows,
// on a crowded stage built by code (60 x 30 blocks, ten sub-steps, 40
// computer characters with running flows, 40 items, 100 shots, the hero):
// one whole play frame (logic and drawing), the hash of the live stage, and
// the frame's hash step with the hash switched off (one test).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench_stage_setup.h"
#include "app/input.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/data_context.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface_table.h"
#include "stage/item.h"
#include "stage/live_map.h"
#include "stage/play_registration.h"
#include "stage/scene_stage.h"
#include "stage/shot.h"
#include "stage/stage_objects.h"
#include "front/progress.h"
#include "stage/state_hash.h"

namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 30;



struct Crowd {
  cStageData stage;
  cSystemData system;
  DataContext context;
  std::unique_ptr<DataContextScope> scope;
  std::unique_ptr<cSceneStage> scene;

  Crowd() {
    stage.Clear();
    stage.width = kWidth;
    stage.height = kHeight;
    stage.hitCheckLevel = 10;
    stage.SetHitCheckLevel(10);
    for (int x = 0; x < kWidth; ++x) {
      cEdBlock ground;
      ground.Clear();
      ground.graphic = 1;
      ground.x = static_cast<std::uint16_t>(x);
      ground.y = kHeight - 1;
      stage.placedBlocks.push_back(ground);
    }
    context.systemData = &system;
    context.liveStage = &stage;
    scope = std::make_unique<DataContextScope>(context);
    scene = std::make_unique<cSceneStage>();
    RegisterPlayFrame();
    SetBenchAxis(scene->m_AxisX, 0, kWidth, 640);
    SetBenchAxis(scene->m_AxisY, 1, kHeight, 480);
    scene->m_AxisX.position = 320 + 20 * 32;
    scene->m_AxisY.position = 320 + 10 * 32;
    AttachCharaWorld(*scene);
    LiveMap.Build(stage);
    InputVector.resize(1);
    scene->m_vecShotTest.assign(10, 1);
    scene->m_vecStageVar.assign(kStageVariableCount, 0);
    scene->SetState(kStagePlay);
    scene->m_bNoTimeLimit = 1;

    HeroVector.emplace_back();
    cHero& hero = HeroVector.back();
    hero.controlKind = 0;
    hero.present = hero.onScreen = 1;
    hero.hp = hero.def.maxHp = 1000000;
    PlaceBenchBox(hero, 320 + 30 * 32.0, 320 + (kHeight - 2) * 32.0, 24, 32);
    scene->m_vecGroupObj[0].push_back(&hero);
    for (int i = 0; i < 40; ++i) {
      CharaList.emplace_back();
      cCpuChara& c = CharaList.back();
      c.id = i + 1;
      c.controlKind = 1;
      c.group = i % 4;
      c.present = c.onScreen = c.awake = 1;
      c.hp = c.def.maxHp = 1000000;
      c.variables.assign(9, i);
      c.runFlows.resize(3);
      for (cRunFlow& f : c.runFlows) f.vecCmd.resize(4);
      PlaceBenchBox(c, 320 + (5 + (i * 37) % (kWidth - 10)) * 32.0, 320 + (4 + (i * 13) % (kHeight - 8)) * 32.0, 24, 32);
      c.vx = (i % 3 - 1) * 0.5;
      scene->m_vecGroupObj[static_cast<std::size_t>(c.group)].push_back(&c);
    }
    for (int i = 0; i < 40; ++i) {
      ItemList.emplace_back();
      cItem& item = ItemList.back();
      item.id = i;
      item.def.pickUpKind = 2;
      PlaceBenchBox(item, 320 + (3 + i) * 32.0, 320 + (kHeight - 3) * 32.0, 32, 32);
    }
    for (int i = 0; i < 100; ++i) {
      ShotList.emplace_back();
      cShot& s = ShotList.back();
      s.id = i;
      s.group = i % 8;
      s.projectile = 0;
      PlaceBenchBox(s, 320 + (i * 29 % (kWidth - 4)) * 32.0, 320 + (i * 7 % (kHeight - 4)) * 32.0, 16, 16);
      s.present = s.onScreen = 1;
      scene->m_vecGroupShot[static_cast<std::size_t>(s.group)].push_back(&s);
    }
  }
  ~Crowd() {
    ClearStageObjects(*scene);
    LiveMap.Clear();
    DetachCharaWorld();
  }
};

bool StartDevice() {
  static const bool device =
      DDInit(0, nullptr, 640, 480, 32, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT);
  return device;
}

void BM_PlayFrame(benchmark::State& state) {
  if (!StartDevice()) {
    state.SkipWithError("no graphics device");
    return;
  }
  Crowd crowd;
  for (auto _ : state) {
    for (int c = 1; c <= 10; ++c) crowd.scene->RunSubStep(c);
    crowd.scene->Draw(1, 0, 1, 1);
  }
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

void BM_StateHash(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) benchmark::DoNotOptimize(HashStage(*crowd.scene));
}
BENCHMARK(BM_StateHash)->Unit(benchmark::kMicrosecond);

void BM_HashParts(benchmark::State& state) {
  Crowd crowd;
  cStateHasher h;
  const int part = static_cast<int>(state.range(0));
  for (auto _ : state) {
    h.Reset();
    switch (part) {
      case 0: HashState(h, LiveMap); break;
      case 1: for (const cCpuChara& c : CharaList) HashState(h, c); break;
      case 2: for (const cShot& s : ShotList) HashState(h, s); break;
      case 3: for (const cItem& i : ItemList) HashState(h, i); break;
      case 4: HashState(h, Progress); crowd.scene->HashCounters(h); break;
    }
    benchmark::DoNotOptimize(h.Value());
  }
}
BENCHMARK(BM_HashParts)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// What every play frame pays with QUILLMOTH_STATEHASH unset.
void BM_StateHashOff(benchmark::State& state) {
  unsetenv("QUILLMOTH_STATEHASH");
  ReopenStateHashForTest();
  Crowd crowd;
  for (auto _ : state) {
    StateHashFrame line(*crowd.scene, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StateHashOff)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
