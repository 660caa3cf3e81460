// Character drawing through the draw-effect handlers: 300 characters drawn
// plain, and those with 30 more drawn with rotation, lens and wave (ten of
// each), per pixel personality, reported as a share of the 16.7 ms frame
// (counter "frame_%").
#include <benchmark/benchmark.h>

#include "chara_draw_scene.h"

namespace {

void Report(benchmark::State& state) {
  state.counters["frame_%"] =
      benchmark::Counter(0.0167 / 100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Personality(benchmark::internal::Benchmark* b) {
  b->ArgNames({"d3d", "bpp"})->Args({1, 32})->Args({0, 8})->Unit(benchmark::kMicrosecond);
}

void BM_ThreeHundredPlain(benchmark::State& state) {
  CharaScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) scene.Draw(0, kPlain);
  Report(state);
}
BENCHMARK(BM_ThreeHundredPlain)->Apply(Personality);

// The 300 plain ones and the 30 with effects together: the whole frame's
// character drawing.
void BM_PlainAndThirtyEffected(benchmark::State& state) {
  CharaScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) scene.Draw(0, kPlain + kEffected);
  Report(state);
}
BENCHMARK(BM_PlainAndThirtyEffected)->Apply(Personality);

// Ten characters of one effect (1 rotation, 2 lens, 3 wave): which of the
// three costs what.
void BM_TenOfOneEffect(benchmark::State& state) {
  CharaScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int effect = static_cast<int>(state.range(2));
  for (int i = 0; i < 10; ++i) scene.Draw(kPlain + 3 * i + effect - 1, 1);
  for (auto _ : state)
    for (int i = 0; i < 10; ++i) scene.Draw(kPlain + 3 * i + effect - 1, 1);
  Report(state);
}
BENCHMARK(BM_TenOfOneEffect)
    ->ArgNames({"d3d", "bpp", "effect"})
    ->ArgsProduct({{1}, {32}, {1, 2, 3}})
    ->Args({0, 8, 1})
    ->Args({0, 8, 2})
    ->Args({0, 8, 3})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
