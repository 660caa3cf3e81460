// The cost of the per-frame state hash against the play frame it follows,
// on a crowded stage built by code (60 x 30 blocks, ten sub-steps, 40
// computer characters with running flows, 40 items, 100 shots, the hero):
// one whole play frame (logic and drawing), the hash of the live stage, and
// the frame's hash step with the hash switched off (one test).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "crowded_stage.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface_table.h"
#include "records/progress.h"
#include "stage/state_hash.h"

namespace {

// The play frame's crowd, with the state a running game adds to it:
// character variables, running flows with their commands, stage variables.
struct Crowd : CrowdedStage {
  Crowd() : CrowdedStage(40, 4, 40, 100) {
    scene->m_vecStageVar.assign(kStageVariableCount, 0);
    int i = 0;
    for (cCpuChara& c : CharaList) {
      c.variables.assign(9, i++);
      c.runFlows.resize(3);
      for (cRunFlow& f : c.runFlows) f.vecCmd.resize(4);
    }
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
