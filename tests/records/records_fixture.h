// A temp folder with the user folders, a system data of known settings made
// current, the stand-in links reset, and nothing remembered of user files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/data_context.h"
#include "data/database/database.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"
#include "kit/game.h"
#include "base/shell_state.h"
#include "kit/system_ini.h"
#include "platform/window/keyboard.h"
#include "records/progress.h"
#include "records/user_files.h"
#include "platform/os/files.h"
#include "support/temp_dir.h"

struct FrontTest : ::testing::Test {
  qmtest::TempDir dir;
  cDatabase db;
  cSystemData system;
  DataContext context;
  std::unique_ptr<DataContextScope> scope;

  void SetUp() override {
    context.database = &db;
    context.systemData = &system;
    scope = std::make_unique<DataContextScope>(context);
    for (const char* folder : {"user_data", "user_data\\story", "user_data\\challenge", "user_data\\free",
                               "user_data\\rpl4"})
      platform::MakeDirectory(folder);
    Game.m_nPlayMode = 0;
    StartupStage = 0;
    SystemIni.English = 0;
    HoldKeys({});
    savedMap = WorldMap;
    WorldMap.width = 20;
    WorldMap.height = 15;
    WorldMap.startX = 3;
    WorldMap.startY = 4;
    WorldMap.events.clear();
    ForgetUserFileReportsForTest();
    system.m_nCourseCount = 3;
  }
  void TearDown() override {
    HoldKeys({});
    WorldMap = savedMap;
    ForgetUserFileReportsForTest();
  }
  cWorldMapData savedMap;

  // The keys (virtual-key codes) the keyboard reports held from now on.
  static void HoldKeys(std::initializer_list<int> keys) {
    bool held[256] = {};
    for (int k : keys) held[k] = true;
    platform::SetScriptedKeys(held);
  }

  // Counts the message boxes shown while `body` runs.
  template <class F>
  static int BoxesDuring(F&& body) {
    ::testing::internal::CaptureStderr();
    body();
    const std::string err = ::testing::internal::GetCapturedStderr();
    int boxes = 0;
    for (size_t at = err.find("messagebox:"); at != std::string::npos; at = err.find("messagebox:", at + 1))
      ++boxes;
    return boxes;
  }
};
