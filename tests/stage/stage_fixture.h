// A stage test: a temp folder, a database, system data and live stage made
// current, and a main window on the test thread that records every sound
// and music request (with the loop flag the progress held at that moment).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "kit/game.h"
#include "base/game_messages.h"
#include "base/log.h"
#include "base/shell_state.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "records/progress.h"
#include "platform/os/messages.h"
#include "support/game_log.h"
#include "support/temp_dir.h"

// A title-menu item chosen as the title scene chooses it: the item, and the
// play mode it starts (0 and 1 story, 2 challenge, 3 stage file, 4 replay).
inline void ChooseOnTitle(int item) {
  Game.m_nTitleChoice = item;
  constexpr int kPlayModeOfItem[] = {0, 0, 1, 2, 3};
  if (item >= 0 && item < 5) Game.m_nPlayMode = kPlayModeOfItem[item];
}

struct Request {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  int loop;  // the progress's music loop flag while the request was handled
  bool operator==(const Request&) const = default;
};

inline std::vector<Request>& Requests() {
  static std::vector<Request> requests;
  return requests;
}

inline LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GAME_PLAYSOUND || msg == WM_GAME_BGM) {
    Requests().push_back({msg, wParam, lParam, Progress.m_bBgmLoop});
    if (msg == WM_GAME_BGM && wParam == 4) Progress.StageBgmIndex = static_cast<std::int32_t>(lParam);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

struct StageTest : ::testing::Test {
  qmtest::TempDir dir;
  cDatabase db;
  cSystemData system;
  cStageData stage;
  DataContext context;
  std::unique_ptr<DataContextScope> scope;

  void SetUp() override {
    qmtest::CreateFreshGameLog("Report_Game.txt");
    context.database = &db;
    context.systemData = &system;
    context.liveStage = &stage;
    scope = std::make_unique<DataContextScope>(context);
    g_hwnd = platform::CreateMessageWindow(RecordingProc);
    Requests().clear();
    Progress.Reset();
    ChooseOnTitle(0);
  }
  void TearDown() override {
    DestroyWindow(g_hwnd);
    g_hwnd = nullptr;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // The sound numbers sent, in order.
  static std::vector<int> Sounds() {
    std::vector<int> out;
    for (const Request& r : Requests())
      if (r.msg == WM_GAME_PLAYSOUND) out.push_back(static_cast<int>(r.wParam));
    return out;
  }
  // The stage music requests: {music number, loop flag seen by the window}.
  static std::vector<std::pair<int, int>> Music() {
    std::vector<std::pair<int, int>> out;
    for (const Request& r : Requests())
      if (r.msg == WM_GAME_BGM && r.wParam == 4) out.emplace_back(static_cast<int>(r.lParam), r.loop);
    return out;
  }
};
