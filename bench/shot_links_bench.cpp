// Shots linked to their owners and targets: 1,000 to 16,000 shots over 100
// characters, and a frame in which a quarter of them let go and take hold
// again (as shots end and new ones are launched). The time per shot should
// not grow with the count.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "chara/chara.h"
#include "chara/shot.h"

namespace {

constexpr std::size_t kOwners = 100;

void BM_ShotLinkTurnover(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  std::vector<cChara> charas(kOwners);
  std::vector<cShot> shots(count);
  // Owners and targets scattered so that every character holds shots of
  // both kinds, linked in a mixed order.
  auto owner = [&](std::size_t i) { return &charas[(i * 37) % kOwners]; };
  auto target = [&](std::size_t i) { return &charas[(i * 53 + 11) % kOwners]; };
  for (std::size_t i = 0; i < count; ++i) {
    shots[i].SetOwnerLink(owner(i));
    shots[i].SetTargetLink(target(i));
  }
  const std::size_t quarter = count / 4;
  std::size_t start = 0;
  for (auto _ : state) {
    for (std::size_t k = 0; k < quarter; ++k) {
      // A stride through the list: the shots that end are not the oldest.
      const std::size_t i = (start + k * 4) % count;
      shots[i].ReleaseLinks();
    }
    for (std::size_t k = 0; k < quarter; ++k) {
      const std::size_t i = (start + k * 4) % count;
      shots[i].SetOwnerLink(owner(i + start));
      shots[i].SetTargetLink(target(i + start));
    }
    start = (start + 1) % 4;
  }
  for (cShot& s : shots) s.ReleaseLinks();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * quarter));
  state.counters["time_per_shot"] = benchmark::Counter(static_cast<double>(state.iterations() * quarter),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShotLinkTurnover)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000);

}  // namespace

BENCHMARK_MAIN();
