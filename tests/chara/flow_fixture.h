// A small world for the flow tests: system data and a live stage with S
// sub-steps, common and stage variables, a hero and computer characters in
// the characters' world, and helpers that build flows and commands.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "chara/chara.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/event/command.h"
#include "data/event/flow.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "records/progress.h"

namespace flowtest {

struct FlowWorld : ::testing::Test {
  cDatabase database;
  cSystemData system;
  cStageData stage;
  DataContext context;
  std::vector<std::int32_t> common = std::vector<std::int32_t>(1001, 0);
  std::vector<std::int32_t> stageVars = std::vector<std::int32_t>(1001, 0);
  std::vector<cHero> heroes;
  CpuCharaList charas;
  cChara* curChara = nullptr;
  cRunFlow* curFlow = nullptr;
  std::int32_t defeatedByCommand = 0;
  CharaWorld savedWorld;
  std::int32_t savedLives = 0, savedScore = 0;

  FlowWorld() {
    database.animes.resize(4);
    context.database = &database;
    context.systemData = &system;
    stage.SetHitCheckLevel(1);
    context.liveStage = &stage;
    context.commonVariables = &common;
    context.stageVariables = &stageVars;
  }
  DataContextScope scope{context};

  void SetUp() override {
    savedWorld = World();
    World().heroes = &heroes;
    World().charas = &charas;
    World().curChara = &curChara;
    World().curFlow = &curFlow;
    World().defeatedByCommand = &defeatedByCommand;
    savedLives = Progress.m_nLivesLeft;
    savedScore = Progress.m_nPartScore;
    heroes.resize(1);
    Prepare(heroes[0], 0);
  }
  void TearDown() override {
    // Tests set target slots directly: drop every link before the
    // characters go, whatever order they go in.
    auto unlink = [](cChara& c) {
      c.targets.assign(4, nullptr);
      c.backRefs.clear();
      c.parent = nullptr;
    };
    for (cHero& h : heroes) unlink(h);
    for (cCpuChara& c : charas) unlink(c);
    World() = savedWorld;
    Progress.m_nLivesLeft = savedLives;
    Progress.m_nPartScore = savedScore;
  }

  void SubSteps(int s) { stage.SetHitCheckLevel(s); }

  // A character with HP 50 of 100, SP 5 of 10, nine variables, four empty
  // target slots and the switch vectors.
  static void Prepare(cChara& c, int controlKind) {
    c.controlKind = controlKind;
    c.def.maxHp = 100;
    c.def.maxSp = 10;
    c.hp = 50;
    c.sp = 5;
    c.variables.assign(9, 0);
    c.targets.assign(4, nullptr);
    c.vecSwitchRun.assign(27, 0);
    c.vecSwitchEnd.assign(27, 0);
    c.vecSwitchStart.assign(27, 0);
  }

  cHero& Hero() { return heroes[0]; }
  cCpuChara& AddCpu() {
    charas.emplace_back();
    Prepare(charas.back(), 1);
    return charas.back();
  }
};

inline cEdCmd Cmd(int kind, std::vector<std::int32_t> params = {}, int time = 0, int noWait = 0) {
  cEdCmd c;
  c.kind = static_cast<std::int8_t>(kind);
  c.params = std::move(params);
  c.time = static_cast<std::int16_t>(time);
  c.noWait = static_cast<std::uint8_t>(noWait);
  return c;
}

// A code command (kind 37) with its text.
inline cEdCmd Code(const std::string& text, int noWait = 1) {
  cEdCmd c = Cmd(37, {}, 0, noWait);
  c.text = text;
  return c;
}

inline cEdFlow Flow(int trigger, std::vector<cEdCmd> cmds, int id = 0, int switchLetter = 0) {
  cEdFlow f;
  f.trigger = static_cast<std::uint8_t>(trigger);
  f.cmds = std::move(cmds);
  f.id = static_cast<std::uint8_t>(id);
  f.switchLetter = static_cast<std::uint8_t>(switchLetter);
  return f;
}

// Installs the flows as the character's own.
inline void Install(cChara& c, std::vector<cEdFlow> flows) {
  c.def.flows = std::move(flows);
  c.AddFlows(c.def.flows, 0, 0);
}

}  // namespace flowtest
