// A small live stage for the shot engine: a data context with a database
// (sword types), system data, a live stage with a built map and palettes,
// a stage scene published as the current one, the two scroll axes, one
// hero and a list of computer characters.
#pragma once

#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "kit/game.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "display/live_map.h"
#include "stage/scene_stage.h"
#include "chara/shot.h"
#include "chara/shot_launch.h"

class ShotStage : public ::testing::Test {
 protected:
  void SetUp() override {
    stage.Clear();
    stage.width = 40;
    stage.height = 30;
    for (int& s : stage.shotSizes) s = 16;
    stage.itemHit[0] = 20;
    stage.itemHit[1] = 24;
    SetSubSteps(1);
    data.database = &db;
    data.systemData = &system;
    data.liveStage = &stage;
    data.commonPalette = &palette;
    scope = new DataContextScope(data);
    LiveMap.Build(stage);

    SetAxis(scene.m_AxisX, 0, 640, stage.width);
    SetAxis(scene.m_AxisY, 1, 480, stage.height);
    heroes.resize(1);
    cHero& hero = heroes[0];
    hero.id = 100;
    hero.targets.assign(4, nullptr);
    PlaceOnScreen(hero, 300, 200);

    saved = World();
    World().axisX = &scene.m_AxisX;
    World().axisY = &scene.m_AxisY;
    World().heroes = &heroes;
    World().charas = &charas;
    savedScene = g_pSceneStage;
    g_pSceneStage = &scene;
  }

  void TearDown() override {
    for (cShot& s : shots) s.ReleaseLinks();
    shots.clear();
    for (auto& g : scene.m_vecGroupShot) g.clear();
    // Targets set by the tests carry no back references: drop them first.
    for (cHero& h : heroes) h.targets.assign(4, nullptr);
    for (cCpuChara& c : charas) c.targets.assign(4, nullptr);
    charas.clear();
    heroes.clear();
    World() = saved;
    g_pSceneStage = savedScene;
    LiveMap.Clear();
    delete scope;
  }

  void SetSubSteps(int s) { stage.SetHitCheckLevel(s); }

  static void SetAxis(cScrollAxis& a, int index, int view, int blocks) {
    a = cScrollAxis{};
    a.axisIndex = index;
    a.viewSize = view;
    a.base = 320;
    a.margin = 10;
    a.minimum = 320;
    a.limit = (blocks + 10) * 32;
    a.maximum = a.limit;
    a.objectBound = (blocks + 20) * 32;
    a.cellCount = blocks + 20;
    a.position = 320;
  }

  // A character whose screen box has its corner at (left, top), 32 x 32.
  static void PlaceOnScreen(cChara& c, int left, int top) {
    c.screenLeft = left;
    c.screenTop = top;
    c.screenRight = left + 31;
    c.screenBottom = top + 31;
    c.drawWidth = c.drawHeight = 32;
    c.judgeWidth = c.judgeHeight = 32;
    c.x = 320 + left;
    c.y = 320 + top;
  }

  cCpuChara& AddChara(int id, int group, int left, int top) {
    charas.emplace_back();
    cCpuChara& c = charas.back();
    c.id = id;
    c.controlKind = 1;
    c.group = group;
    c.def.group = static_cast<std::int8_t>(group);
    c.targets.assign(4, nullptr);
    c.present = 1;
    c.onScreen = 1;
    PlaceOnScreen(c, left, top);
    scene.GroupObjects(group).push_back(&c);
    return c;
  }

  cHero& Hero() { return heroes[0]; }

  // A launch record of a shot from (x, y) at (vx, vy) pixels per frame.
  static SHOTLAUNCH Launch(int x, int y, double vx, double vy, double speed, int distance = 0, int life = 0) {
    SHOTLAUNCH r{};
    r.x = x, r.y = y;
    r.vx = vx, r.vy = vy;
    r.speed = speed;
    r.distance = distance;
    r.lifetime = life;
    return r;
  }

  // A shot launched by `owner` and appended to the list, as the launch does.
  cShot& Launched(cChara& owner, cEdShot& d, const SHOTLAUNCH& r) {
    cShot shot;
    shot.Init(static_cast<int>(shots.size()), owner, 11, d, r);
    cShot& added = AddShot(shots, scene.m_vecGroupShot, shot);
    if ((d.nMotion == 3 || d.nMotion == 6) && added.targetLink)
      added.targetLink->AddShotLink(&added, 0);
    else
      added.targetLink = nullptr;
    if (added.ownerLink) added.ownerLink->AddShotLink(&added, 4);
    return added;
  }

  // One sub-step of the play frame for one shot: 1 when it ended.
  static int Step(cShot& s) {
    if (s.Move()) return 1;
    s.ApplyGravity();
    s.MoveY();
    s.MoveX();
    return 0;
  }

  cDatabase db;
  cSystemData system;
  cStageData stage;
  cEdPalette palette;
  DataContext data;
  DataContextScope* scope = nullptr;
  cSceneStage scene;
  std::vector<cHero> heroes;
  CpuCharaList charas;
  ShotObjectList shots;
  CharaWorld saved;
  cScene* savedScene = nullptr;
};
