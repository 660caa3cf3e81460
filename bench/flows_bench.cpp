// The expression language and a frame of flows: 500 computer characters with
// six always-on flows each (conditions of every kind, a status operation and
// a code command) at four sub-steps per frame; flows added one at a time to
// a character; and a frame of 500 characters whose flows move them, jump and
// shoot on a live stage scene.
#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <vector>

#include "bench_stage_setup.h"
#include "kit/game.h"
#include "chara/chara_world.h"
#include "chara/code_cmd.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/data_context.h"
#include "data/event/command.h"
#include "data/event/flow.h"
#include "data/event/move.h"
#include "data/event/shot.h"
#include "data/event/sub_records.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "data/database/database.h"
#include "display/live_map.h"
#include "stage/stage_registration.h"
#include "stage/scene_stage.h"
#include "chara/shot.h"
#include "stage/stage_objects.h"

namespace {

struct BenchWorld {
  cSystemData system;
  cStageData stage;
  DataContext context;
  std::vector<std::int32_t> common = std::vector<std::int32_t>(1001, 0);
  std::vector<std::int32_t> stageVars = std::vector<std::int32_t>(1001, 0);
  std::vector<cHero> heroes = std::vector<cHero>(1);
  CpuCharaList charas;
  cChara* curChara = nullptr;
  cRunFlow* curFlow = nullptr;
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

// A thousand flows added one at a time (an item's flow change taken every
// frame) to a character that already holds the argument's count of flows.
void BM_AddFlows1000(benchmark::State& state) {
  static BenchWorld world;
  DataContextScope scope(world.context);
  const std::vector<cEdFlow> six = SixFlows();
  for (auto _ : state) {
    state.PauseTiming();
    auto c = std::make_unique<cCpuChara>();
    BenchWorld::Prepare(*c, 1);
    for (int i = 0; i < state.range(0); ++i) c->def.flows.push_back(six[static_cast<std::size_t>(i % 6)]);
    c->AddFlows(c->def.flows, 0, 0);
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) {
      std::vector<cEdFlow> one = {six[static_cast<std::size_t>(i % 6)]};
      c->AddFlows(one, 1, -1);
    }
    benchmark::DoNotOptimize(c->runFlows.size());
    state.PauseTiming();
    c.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddFlows1000)->Arg(100)->Arg(3000)->Unit(benchmark::kMillisecond);

// A live stage scene of 40 x 20 blocks at four sub-steps with a hero, for
// the handlers that need the scene (shots, swords).
struct CommandStage {
  cDatabase database;
  cSystemData system;
  cStageData stage;
  DataContext context;
  std::vector<std::int32_t> common = std::vector<std::int32_t>(1001, 0);
  std::vector<std::int32_t> stageVars = std::vector<std::int32_t>(1001, 0);
  std::unique_ptr<DataContextScope> scope;
  std::unique_ptr<cSceneStage> scene;

  CommandStage() {
    stage.Clear();
    stage.width = 40;
    stage.height = 20;
    for (int& size : stage.shotSizes) size = 16;
    stage.SetHitCheckLevel(4);
    context.database = &database;
    context.systemData = &system;
    context.liveStage = &stage;
    context.commonVariables = &common;
    context.stageVariables = &stageVars;
    scope = std::make_unique<DataContextScope>(context);
    scene = std::make_unique<cSceneStage>();
    g_pSceneStage = scene.get();
    RegisterPlayFrame();
    SetBenchAxis(scene->m_AxisX, 0, stage.width, 640);
    SetBenchAxis(scene->m_AxisY, 1, stage.height, 480);
    scene->m_AxisX.position = scene->m_AxisY.position = 320;
    AttachCharaWorld(*scene);
    LiveMap.Build(stage);
    HeroVector.resize(1);
    cHero& hero = HeroVector.front();
    BenchWorld::Prepare(hero, 0);
    hero.present = hero.onScreen = 1;
    hero.judgeWidth = hero.judgeHeight = 32;
    hero.x = 20 * 32;
    hero.y = 25 * 32;
    hero.AfterMoveX();
    hero.AfterMoveY();
  }
  ~CommandStage() {
    ReleaseShots();
    ClearStageObjects(*scene);
    LiveMap.Clear();
    DetachCharaWorld();
    g_pSceneStage = nullptr;
  }
  // The shots fired in a frame go before the next (their flight is the shot
  // engine's benchmark).
  void ReleaseShots() {
    for (cShot& shot : ShotList) shot.ReleaseLinks();
    ShotList.clear();
    for (ShotGroup& group : scene->m_vecGroupShot) group.clear();
  }
};

cEdCmd MoveCommand(int kind, int tenths, int speed, int direction) {
  cEdCmd c;
  c.kind = static_cast<std::int8_t>(kind);
  c.time = static_cast<std::int16_t>(tenths);
  CreateSubRecord(c.move);
  c.move->speed = static_cast<std::int16_t>(speed);
  c.move->direction = static_cast<std::int8_t>(direction);
  c.move->homing = 4;
  return c;
}

cEdCmd JumpCommand() {
  cEdCmd c;
  c.kind = 10;
  c.params = {0, 0, 3, 0, 0};
  return c;
}

cEdCmd ShotCommand(int tenths) {
  cEdCmd c;
  c.kind = 11;
  c.time = static_cast<std::int16_t>(tenths);
  c.noWait = 1;
  CreateSubRecord(c.shot);
  c.shot->nShotCount = 2;
  c.shot->nLaunchKind = 2;
  c.shot->nFormation[0] = 20;
  c.shot->nSpeed = 40;
  c.shot->bLifeLimit = 1;
  c.shot->nLife = 10;
  return c;
}

// Four kinds of movers, each beside a shot command and followed by a jump:
// walkers, straight movers with an angle, chargers and homing flyers.
std::vector<cEdFlow> MoverFlows(int kind) {
  cEdFlow flow;
  flow.trigger = 0;
  cEdCmd move;
  switch (kind) {
    case 0: move = MoveCommand(3, 10, 15, 0); break;
    case 1:
      move = MoveCommand(2, 10, 20, 0);
      move.move->angle = 30;
      break;
    case 2: move = MoveCommand(5, 10, 30, 0); break;
    default: move = MoveCommand(6, 10, 20, 0); break;
  }
  flow.cmds = {ShotCommand(3), move, JumpCommand()};
  return {flow};
}

void BM_CommandFrame500(benchmark::State& state) {
  CommandStage field;
  cHero& hero = HeroVector.front();
  for (int i = 0; i < 500; ++i) {
    CharaList.emplace_back();
    cCpuChara& c = CharaList.back();
    BenchWorld::Prepare(c, 1);
    c.id = i + 1;
    c.present = c.onScreen = 1;
    c.def.flying = i % 4 == 3 ? 1 : 0;
    c.judgeWidth = c.judgeHeight = 32;
    c.x = (12 + i % 30) * 32;
    c.y = (12 + i % 15) * 32;
    c.AfterMoveX();
    c.AfterMoveY();
    c.def.flows = MoverFlows(i % 4);
    c.AddFlows(c.def.flows, 0, 0);
    c.SetTargetSlot(0, &hero, 1);
  }
  std::int64_t shots = 0;
  for (auto _ : state) {
    for (cCpuChara& c : CharaList) c.ResetTriggerOnce();
    for (int s = 1; s <= 4; ++s) {
      for (cCpuChara& c : CharaList) {
        c.FireTrigger(0);
        c.RunFlows(0);
        // Velocities are the motion step's; keep the movers where they are.
        c.vx = c.vy = 0;
      }
    }
    state.PauseTiming();
    shots += static_cast<std::int64_t>(ShotList.size());
    field.ReleaseShots();
    state.ResumeTiming();
  }
  state.counters["shots/frame"] = benchmark::Counter(static_cast<double>(shots) / static_cast<double>(state.iterations()));
  for (cCpuChara& c : CharaList) c.Unlink();
  hero.Unlink();
}
BENCHMARK(BM_CommandFrame500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
