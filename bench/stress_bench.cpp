// The stress size: 500 objects on the crowded stage (250 computer characters
// in eight groups, 250 swords, spread over three screens by two, ten
// sub-steps). For one frame: the hit pass of every sub-step, every
// character's flows in every sub-step (each with two always-on flows: a
// condition on the distance to the hero, a code command, a wait), and a
// nearest-target search from every object (the nearest of each group, then
// the nearest of those, as the target command does). Each prints its time
// per frame as "ms" and as "%frame" of the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <ctime>
#include <vector>

#include "chara/chara_search.h"
#include "crowded_stage.h"
#include "data/event/command.h"
#include "data/event/condition.h"
#include "data/event/flow.h"

namespace {

constexpr int kCharas = 250;
constexpr int kShots = 250;
constexpr int kGroups = 8;
constexpr int kSubSteps = 10;
constexpr double kFrameMs = 1000.0 / 60.0;

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Times the body once per iteration (the thread's CPU time, so that other
// work on a loaded machine does not count) and reports the mean per frame.
template <class Body>
void TimeFrames(benchmark::State& state, Body body) {
  double total = 0;
  for (auto _ : state) {
    const double start = ThreadCpuMs();
    body();
    total += ThreadCpuMs() - start;
  }
  const double ms = total / static_cast<double>(state.iterations() ? state.iterations() : 1);
  state.counters["ms"] = ms;
  state.counters["%frame"] = 100.0 * ms / kFrameMs;
}

void BM_StressHitPass(benchmark::State& state) {
  CrowdedStage crowd(kCharas, kGroups, 0, kShots);
  TimeFrames(state, [&] {
    for (int c = 1; c <= kSubSteps; ++c) {
      crowd.scene->m_nCurSubStep = c;
      benchmark::DoNotOptimize(crowd.scene->ResolveHits());
    }
  });
}
BENCHMARK(BM_StressHitPass)->Unit(benchmark::kMicrosecond);

std::vector<cEdFlow> StressFlows() {
  std::vector<cEdFlow> flows(2);
  for (int f = 0; f < 2; ++f) {
    cEdCond near;
    near.kind = 7;  // distance to the hero
    near.shape = static_cast<std::int8_t>(f);
    near.value = 20;
    cEdCmd code;
    code.kind = 37;
    code.text = "v1 = v1 + 1";
    code.noWait = 1;
    cEdCmd wait;
    wait.kind = 1;
    wait.time = 1;
    flows[static_cast<std::size_t>(f)].trigger = 0;
    flows[static_cast<std::size_t>(f)].conds = {near};
    flows[static_cast<std::size_t>(f)].cmds = {code, wait};
  }
  return flows;
}

void BM_StressFlows(benchmark::State& state) {
  CrowdedStage crowd(kCharas, kGroups, 0, kShots);
  std::vector<std::int32_t> common(1001, 0), stageVariables(1001, 0);
  crowd.context.commonVariables = &common;
  crowd.context.stageVariables = &stageVariables;
  for (cCpuChara& c : CharaList) {
    c.variables.assign(9, 0);
    c.targets.assign(4, nullptr);
    c.vecSwitchRun.assign(27, 0);
    c.vecSwitchEnd.assign(27, 0);
    c.vecSwitchStart.assign(27, 0);
    c.def.flows = StressFlows();
    c.AddFlows(c.def.flows, 0, 0);
  }
  TimeFrames(state, [&] {
    for (cCpuChara& c : CharaList) c.ResetTriggerOnce();
    for (int s = 0; s < kSubSteps; ++s) {
      for (cCpuChara& c : CharaList) {
        c.FireTrigger(0);
        c.RunFlows(0);
      }
    }
  });
}
BENCHMARK(BM_StressFlows)->Unit(benchmark::kMicrosecond);

void BM_StressNearestTarget(benchmark::State& state) {
  CrowdedStage crowd(kCharas, kGroups, 0, kShots);
  for (cCpuChara& c : CharaList) c.UpdateScreenBox();
  for (cShot& s : ShotList) s.UpdateScreenBox();
  CharaFilter filter;
  filter.excludeInvincible2 = 1;
  auto nearest = [&](const cStageObj& from) {
    const int x = from.ScreenCenterX(), y = from.ScreenCenterY();
    cChara* winners[kGroups];
    std::size_t found = 0;
    for (int g = 0; g < kGroups; ++g)
      if (cChara* c = FindNearestChara(x, y, crowd.scene->GroupObjects(g).Members(), 0, filter)) winners[found++] = c;
    return FindNearestChara(x, y, CharaSpan(winners, found), 1, CharaFilter{});
  };
  TimeFrames(state, [&] {
    for (const cCpuChara& c : CharaList) benchmark::DoNotOptimize(nearest(c));
    for (const cShot& s : ShotList) benchmark::DoNotOptimize(nearest(s));
  });
}
BENCHMARK(BM_StressNearestTarget)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
