// A small live stage for character tests: its own stage and system data,
// a database, two scroll axes built like the stage set-up builds them, a
// hero vector and a character list, and a map whose solid cells a test
// sets. The characters' world points at them while the fixture lives.
#pragma once

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"

class CharaStage {
 public:
  explicit CharaStage(int width = 20, int height = 15, int level = 10, double gravity = 0.4) {
    stage.width = width;
    stage.height = height;
    stage.gravity = gravity;
    stage.outerExtents[0] = (width + 20) * 32 - 640;
    stage.outerExtents[1] = (height + 20) * 32 - 640;
    stage.SetHitCheckLevel(level);
    context.database = &database;
    context.prepared = &prepared;
    context.systemData = &system;
    context.liveStage = &stage;
    scope = std::make_unique<DataContextScope>(context);
    BuildAxes();
    solid.assign(static_cast<std::size_t>(ax.pitch) * static_cast<std::size_t>(ay.cellCount), 0);
    current = this;
    CharaWorld& w = World();
    w = CharaWorld();
    w.axisX = &ax;
    w.axisY = &ay;
    w.heroes = &heroes;
    w.charas = &charas;
    w.cellSolid = [](int index, int /*group*/) { return current->solid[static_cast<std::size_t>(index)] != 0; };
  }
  ~CharaStage() {
    charas.clear();
    heroes.clear();
    World() = CharaWorld();
    current = nullptr;
  }
  CharaStage(const CharaStage&) = delete;
  CharaStage& operator=(const CharaStage&) = delete;

  // The axes of a stage of this size, as the stage set-up makes them.
  void BuildAxes() {
    int shift = 0;
    for (int v = stage.width + 19; v > 0; v >>= 1) ++shift;
    ax = cScrollAxis();
    ax.axisIndex = 0;
    ax.viewSize = 640;
    ax.base = 320;
    ax.limit = (stage.width + 10) * 32;
    ax.minimum = ax.base;
    ax.maximum = ax.limit;
    ax.objectBound = stage.outerExtents[0] + 640;
    ax.cellCount = stage.width + 20;
    ax.shift = shift;
    ax.pitch = 1 << shift;
    ay = cScrollAxis();
    ay.axisIndex = 1;
    ay.viewSize = 480;
    ay.base = 320;
    ay.limit = (stage.height + 10) * 32;
    ay.minimum = ay.base;
    ay.maximum = ay.limit;
    ay.objectBound = stage.outerExtents[1] + 640;
    ay.cellCount = ay.pitch = stage.height + 20;
  }

  void SetSolid(int column, int row) {
    solid[static_cast<std::size_t>(column + (row << ax.shift))] = 1;
  }

  cStageData stage;
  cSystemData system;
  cDatabase database;
  PreparedTables prepared;
  DataContext context;
  std::unique_ptr<DataContextScope> scope;
  cScrollAxis ax, ay;
  std::vector<cHero> heroes;
  CpuCharaList charas;
  std::vector<std::uint8_t> solid;

 private:
  static inline CharaStage* current = nullptr;
};

// A character definition of the computer side with the given sheet.
inline cEdChara TestCharaDef(int sheet = 1, int graphic = 1, int size = 1) {
  cEdChara d;
  d.sheet = static_cast<std::uint8_t>(sheet);
  d.graphic = static_cast<std::int16_t>(graphic);
  d.size = static_cast<std::int8_t>(size);
  d.op = 1;
  d.maxHp = 10;
  return d;
}
