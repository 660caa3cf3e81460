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
#include "front/front_links.h"
#include "front/progress.h"
#include "front/user_files.h"
#include "platform/files.h"
#include "support/temp_dir.h"

// Each test makes its own database and system data current through a DataContextScope held for the
// whole test. SetUp creates the five user folders, clears the links, and saves the world map
// before giving it a 20 x 15 size and an empty event list; TearDown puts the map back.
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
    auto& links = frontlink::Links();
    links.playMode = 0;
    links.startupStage = false;
    for (bool& k : links.keys) k = false;
    savedMap = WorldMap;
    WorldMap.width = 20;
    WorldMap.height = 15;
    WorldMap.startX = 3;
    WorldMap.startY = 4;
    WorldMap.events.clear();
    ForgetUserFileReportsForTest();
    // Three courses unless a test sets another count.
    system.m_nCourseCount = 3;
  }
  void TearDown() override {
    WorldMap = savedMap;
    ForgetUserFileReportsForTest();
  }
  // The world map as it was before SetUp changed it.
  cWorldMapData savedMap;

  // Counts the message boxes shown while `body` runs.
  template <class F>
  static int BoxesDuring(F&& body) {
    ::testing::internal::CaptureStderr();
    body();
    const std::string err = ::testing::internal::GetCapturedStderr();
    int boxes = 0;
    // Each hit restarts the search one character later, so every "messagebox:" line in the
    // captured text is counted once.
    for (size_t at = err.find("messagebox:"); at != std::string::npos; at = err.find("messagebox:", at + 1))
      ++boxes;
    return boxes;
  }
};
