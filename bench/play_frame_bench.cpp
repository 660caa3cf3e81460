// The play frame on a crowded stage built by code (60 x 30 blocks, ten
// sub-steps, 40 computer characters in four groups with some block
// characters among them, 40 items, 100 shots, the hero in the middle):
// the logic of one frame and its drawing, apart. Then the hit tests alone
// over 500 objects (200 characters in eight groups, 300 shots, every
// sub-step flagged). Allocations per frame are reported as a counter.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "crowded_stage.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface_table.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_PlayFrameLogic(benchmark::State& state) {
  CrowdedStage crowd(40, 4, 40, 100);
  long long frames = 0;
  const long long before = allocations.load();
  for (auto _ : state) {
    for (int c = 1; c <= 10; ++c) crowd.scene->RunSubStep(c);
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(frames ? frames : 1));
}
BENCHMARK(BM_PlayFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_PlayFrameDraw(benchmark::State& state) {
  // The software device with its back buffer (DirectDraw 32-bit, no window).
  static const bool device =
      DDInit(0, nullptr, 640, 480, 32, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT);
  if (!device) {
    state.SkipWithError("no graphics device");
    return;
  }
  CrowdedStage crowd(40, 4, 40, 100);
  for (auto _ : state) crowd.scene->Draw(1, 0, 1, 1);
}
BENCHMARK(BM_PlayFrameDraw)->Unit(benchmark::kMicrosecond);

void BM_HitTests500(benchmark::State& state) {
  CrowdedStage crowd(200, 8, 0, 300);
  long long frames = 0;
  const long long before = allocations.load();
  for (auto _ : state) {
    for (int c = 1; c <= 10; ++c) {
      crowd.scene->m_nCurSubStep = c;
      benchmark::DoNotOptimize(crowd.scene->ResolveHits());
    }
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(frames ? frames : 1));
}
BENCHMARK(BM_HitTests500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
