// The crowded stage the stage benchmarks play on, built by code: 60 x 30
// blocks with a ledge every seventh column, ten sub-steps, computer
// characters in groups (some block characters among four groups), items
// along the ground, swords spread over the map, the hero in the middle. A
// wider map may be asked for (the objects stay where they are).
// One at a time: it fills the global object lists and tears them down.
#pragma once

#include <memory>

#include "bench_stage_setup.h"
#include "kit/input.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/data_context.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "chara/item.h"
#include "display/live_map.h"
#include "stage/stage_registration.h"
#include "stage/scene_stage.h"
#include "chara/shot.h"
#include "stage/stage_objects.h"

inline constexpr int kWidth = 60;
inline constexpr int kHeight = 30;

inline void SyncBoxes(cChara& c) {
  for (CharaBox* box : {&c.bodyBox, &c.shotBox}) {
    box->left = c.x;
    box->top = c.y;
    box->right = c.right;
    box->bottom = c.bottom;
  }
}

// The live stage of one benchmark, torn down afterwards.
struct CrowdedStage {
  cStageData stage;
  cSystemData system;
  DataContext context;
  std::unique_ptr<DataContextScope> scope;
  std::unique_ptr<cSceneStage> scene;

  CrowdedStage(int charas, int groups, int items, int shots, int width = kWidth) {
    stage.Clear();
    stage.width = width;
    stage.height = kHeight;
    stage.hitCheckLevel = 10;
    stage.SetHitCheckLevel(10);
    for (int x = 0; x < width; ++x) {
      cEdBlock ground;
      ground.Clear();
      ground.graphic = 1;
      ground.x = static_cast<std::uint16_t>(x);
      ground.y = kHeight - 1;
      stage.placedBlocks.push_back(ground);
      if (x % 7 == 3) {
        ground.y = kHeight - 6;
        stage.placedBlocks.push_back(ground);
      }
    }
    context.systemData = &system;
    context.liveStage = &stage;
    scope = std::make_unique<DataContextScope>(context);
    scene = std::make_unique<cSceneStage>();
    RegisterPlayFrame();
    SetBenchAxis(scene->m_AxisX, 0, width, 640);
    SetBenchAxis(scene->m_AxisY, 1, kHeight, 480);
    scene->m_AxisX.position = 320 + 20 * 32;
    scene->m_AxisY.position = 320 + 10 * 32;
    AttachCharaWorld(*scene);
    LiveMap.Build(stage);
    InputVector.resize(1);
    scene->m_vecShotTest.assign(10, 1);
    scene->SetState(kStagePlay);
    scene->m_bNoTimeLimit = 1;

    HeroVector.emplace_back();
    cHero& hero = HeroVector.back();
    hero.id = 0;
    hero.controlKind = 0;
    hero.present = hero.onScreen = 1;
    hero.hp = hero.def.maxHp = 1000000;
    PlaceBenchBox(hero, 320 + 30 * 32.0, 320 + (kHeight - 2) * 32.0, 24, 32);
    SyncBoxes(hero);
    scene->m_vecGroupObj[0].push_back(&hero);
    int id = 1;
    for (int i = 0; i < charas; ++i) {
      CharaList.emplace_back();
      cCpuChara& c = CharaList.back();
      c.id = id++;
      c.controlKind = 1;
      c.group = i % groups;
      c.present = c.onScreen = c.awake = 1;
      c.def.blockChara = (groups == 4 && i % 10 == 0) ? 1 : 0;
      c.def.bodyPower = 1;
      c.hp = c.def.maxHp = 1000000;
      PlaceBenchBox(c, 320 + (5 + (i * 37) % (kWidth - 10)) * 32.0, 320 + (4 + (i * 13) % (kHeight - 8)) * 32.0, 24, 32);
      c.vx = (i % 3 - 1) * 0.5;
      SyncBoxes(c);
      scene->m_vecGroupObj[static_cast<std::size_t>(c.group)].push_back(&c);
    }
    for (int i = 0; i < items; ++i) {
      ItemList.emplace_back();
      cItem& item = ItemList.back();
      item.id = i;
      item.def.pickUpKind = 2;
      PlaceBenchBox(item, 320 + (3 + i) * 32.0, 320 + (kHeight - 3) * 32.0, 32, 32);
    }
    for (int i = 0; i < shots; ++i) {
      ShotList.emplace_back();
      cShot& s = ShotList.back();
      s.id = i;
      s.group = i % 8;
      s.projectile = 0;  // swords: they stay after hitting
      s.power = 0;
      s.erasable = i % 2;
      PlaceBenchBox(s, 320 + (i * 29 % (kWidth - 4)) * 32.0, 320 + (i * 7 % (kHeight - 4)) * 32.0, 16, 16);
      s.hitLeft = s.x;
      s.hitTop = s.y;
      s.hitRight = s.right;
      s.hitBottom = s.bottom;
      s.present = s.onScreen = 1;
      scene->m_vecGroupShot[static_cast<std::size_t>(s.group)].push_back(&s);
    }
  }
  ~CrowdedStage() {
    ClearStageObjects(*scene);
    LiveMap.Clear();
    DetachCharaWorld();
  }
};
