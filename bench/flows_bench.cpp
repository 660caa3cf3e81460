// The expression language and a frame of flows: 500 computer characters with
// six always-on flows each (conditions of every kind, a status operation and
// a code command) at four sub-steps per frame.
#include <benchmark/benchmark.h>

#include <list>
#include <vector>

#include "chara/chara_world.h"
#include "chara/code_cmd.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/data_context.h"
#include "data/event/command.h"
#include "data/event/flow.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"

namespace {

struct BenchWorld {
  cSystemData system;
  cStageData stage;
  DataContext context;
  std::vector<std::int32_t> common = std::vector<std::int32_t>(1001, 0);
  std::vector<std::int32_t> stageVars = std::vector<std::int32_t>(1001, 0);
  std::vector<cHero> heroes = std::vector<cHero>(1);
  std::list<cCpuChara> charas;
  cChara* curChara = nullptr;
  cRunFlow* curFlow = nullptr;
  cRunCmd* curCmd = nullptr;
  BenchWorld() {
    context.systemData = &system;
    stage.SetHitCheckLevel(4);
    context.liveStage = &stage;
    context.commonVariables = &common;
    context.stageVariables = &stageVars;
    World().heroes = &heroes;
    World().charas = &charas;
    World().curChara = &curChara;
    World().curFlow = &curFlow;
    World().curCmd = &curCmd;
    Prepare(heroes[0], 0);
  }
  static void Prepare(cChara& c, int control) {
    c.controlKind = control;
    c.def.maxHp = 100;
    c.hp = 100;
    c.variables.assign(9, 0);
    c.targets.assign(4, nullptr);
    c.vecSwitchRun.assign(27, 0);
    c.vecSwitchEnd.assign(27, 0);
    c.vecSwitchStart.assign(27, 0);
  }
};

cEdCond Cond(int kind, int item, int op, int value) {
  cEdCond c;
  c.kind = static_cast<std::int8_t>(kind);
  c.item = static_cast<std::int8_t>(item);
  c.varIndex = 3;
  c.op = static_cast<std::int8_t>(op);
  c.value = value;
  return c;
}

std::vector<cEdFlow> SixFlows() {
  std::vector<cEdFlow> flows;
  for (int f = 0; f < 6; ++f) {
    cEdFlow flow;
    flow.trigger = 0;
    // Every kind: variables, status (HP, from a random value), second
    // status, state, distance to the hero; the list holds with "any".
    cEdCond status = Cond(4, 1, 2, 0);
    status.valueSource = 1;
    status.randomLow = 0;
    status.randomHigh = 50;
    cEdCond distance = Cond(7, 0, 0, 20);
    distance.shape = static_cast<std::int8_t>(f % 7);
    flow.conds = {Cond(1, 0, 1, 5), Cond(2, 0, 1, 5), Cond(3, 0, 1, 5), status, Cond(5, 3, 0, 0),
                  Cond(6, 4, 0, 0), distance};
    flow.condRule = static_cast<std::uint8_t>(f % 2);
    cEdCmd status22;
    status22.kind = 22;
    status22.params.assign(18, 0);
    status22.params[0] = 1;
    status22.params[1] = 1;
    status22.params[2] = 7;
    status22.params[5] = 1;
    status22.params[7] = 1;
    status22.noWait = 1;
    cEdCmd code;
    code.kind = 37;
    code.text = "C5 = C5 * 2 + 1 v1 = v1 + 1";
    code.noWait = 1;
    cEdCmd wait;
    wait.kind = 1;
    wait.time = 1;
    flow.cmds = {status22, code, wait};
    flows.push_back(flow);
  }
  return flows;
}

void BM_CodeExpression(benchmark::State& state) {
  static BenchWorld world;
  DataContextScope scope(world.context);
  for (auto _ : state) {
    world.common[5] = 3;
    benchmark::DoNotOptimize(RunCodeCmd("C5 = C5 * 2 + 1", world.heroes[0]));
  }
}
BENCHMARK(BM_CodeExpression);

void BM_FlowFrame500(benchmark::State& state) {
  static BenchWorld world;
  DataContextScope scope(world.context);
  if (world.charas.empty()) {
    for (int i = 0; i < 500; ++i) {
      world.charas.emplace_back();
      cCpuChara& c = world.charas.back();
      BenchWorld::Prepare(c, 1);
      c.def.flows = SixFlows();
      c.AddFlows(c.def.flows, 0, 0);
    }
  }
  for (auto _ : state) {
    for (cCpuChara& c : world.charas) c.ResetTriggerOnce();
    for (int s = 0; s < 4; ++s) {
      for (cCpuChara& c : world.charas) {
        c.FireTrigger(0);
        c.RunFlows(0);
      }
    }
  }
}
BENCHMARK(BM_FlowFrame500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
