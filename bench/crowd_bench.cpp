// Crowds on a wide stage: the crowded stage's map (crowded_stage.h) 4000
// blocks wide, ten sub-steps, the hero near the left end, and N computer
// characters of one group spread over the whole width on four heights, one
// in ten a block character, all active wherever the screen is and walking:
// they fall, land, walk into each other and ride the block characters. For 5,000 and 10,000 characters:
// the logic of one play frame (every sub-step), timed on the thread's CPU,
// printed as "ms" and as "%frame" of the 16.7 ms frame. The last line gives
// the ratio of the two: a pass whose cost grows with the square of the
// crowd shows about 4, a linear one about 2. The second argument 0 plays
// 10,000 characters as placed characters are by default: active only near
// the screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>

#include "crowded_stage.h"

namespace {

constexpr int kWideWidth = 4000;
constexpr int kSubSteps = 10;
constexpr double kFrameMs = 1000.0 / 60.0;

std::map<long long, double> frameMs;  // by crowd size

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void AddCrowd(cSceneStage& scene, int charas, bool activeEverywhere) {
  for (int i = 0; i < charas; ++i) {
    CharaList.emplace_back();
    cCpuChara& c = CharaList.back();
    c.id = i + 1;
    c.controlKind = 1;
    c.group = 1;
    c.present = c.awake = 1;
    c.def.blockChara = i % 10 == 0 ? 1 : 0;
    c.hp = c.def.maxHp = 1000000;
    c.life = 2147483647;  // no life limit
    c.rangeWidenedX = c.rangeWidenedY = activeEverywhere ? 1 : 0;
    const double x = 320 + 10 * 32.0 + (kWideWidth - 20) * 32.0 * i / charas;
    const double y = 320 + (kHeight - 4 - 5 * (i % 4)) * 32.0;
    PlaceBenchBox(c, x, y, 24, 32);
    c.vx = (i % 3 - 1) * 0.5;
    scene.m_vecGroupObj[1].push_back(&c);
  }
}

void BM_CrowdPlayFrame(benchmark::State& state) {
  const auto charas = state.range(0);
  const bool activeEverywhere = state.range(1) != 0;
  CrowdedStage crowd(0, 4, 0, 0, kWideWidth);
  AddCrowd(*crowd.scene, static_cast<int>(charas), activeEverywhere);
  double total = 0;
  for (auto _ : state) {
    const double start = ThreadCpuMs();
    for (int c = 1; c <= kSubSteps; ++c) benchmark::DoNotOptimize(crowd.scene->RunSubStep(c));
    total += ThreadCpuMs() - start;
  }
  const double ms = total / static_cast<double>(state.iterations() ? state.iterations() : 1);
  if (activeEverywhere) frameMs[charas] = ms;
  state.counters["ms"] = ms;
  state.counters["%frame"] = 100.0 * ms / kFrameMs;
}
BENCHMARK(BM_CrowdPlayFrame)
    ->Args({5000, 1})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (frameMs.count(5000) != 0 && frameMs.count(10000) != 0 && frameMs[5000] > 0)
    std::printf("crowd of 10000 / crowd of 5000: %.2f times\n", frameMs[10000] / frameMs[5000]);
  return 0;
}
