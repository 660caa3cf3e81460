// Front-end scenes driven frame by frame without a display: the main
// window is a message window of the test thread that records what the
// scenes send (sounds, music, dialog requests) and answers the dialog
// requests; input record 0 takes the keys of each frame.
#pragma once

#include <utility>
#include <vector>

#include "kit/game.h"
#include "kit/input.h"
#include "app/main_window.h"
#include "kit/menu_cursor.h"
#include "kit/scene.h"
#include "base/game_messages.h"
#include "base/shell_state.h"
#include "records/records_fixture.h"
#include "records/progress.h"
#include "platform/os/messages.h"

struct SceneTest : FrontTest {
  HWND window = nullptr;
  static inline std::vector<std::pair<UINT, WPARAM>> sent;
  static inline int dialogAnswer = 0;
  static inline bool closePosted = false;

  static LRESULT Record(HWND, UINT msg, WPARAM wParam, LPARAM) {
    sent.emplace_back(msg, wParam);
    if (msg == WM_GAME_OPENSTAGE || msg == WM_GAME_OPENREPLAY || msg == WM_GAME_SAVEREPLAY) {
      DialogResult = dialogAnswer;
      DialogDone = 1;
    }
    if (msg == WM_GAME_NAMEENTRY) NameEntryDone = 1;
    return 0;
  }

  void SetUp() override {
    FrontTest::SetUp();
    sent.clear();
    dialogAnswer = 0;
    closePosted = false;
    window = platform::CreateMessageWindow(&Record);
    g_hwnd = window;
    Game.m_nKind = Game.m_nNextKind = Game.m_nKindLeft = 0;
    Game.m_nTitleChoice = 0;
    Game.m_nRankingOn = 0;
    Game.m_nFadeSpeed = 10;
    Game.m_nLastMenuBgm = Game.m_nLastMenuBgmLoop = 0;
    Game.m_nChallengeCursor = Game.m_nChallengeScroll = 0;
    Progress.Reset();
    InputVector.assign(1, cInput());
    ResetMenuCursor();
  }
  void TearDown() override {
    Drain();
    g_hwnd = nullptr;
    DestroyWindow(window);
    InputVector.assign(1, cInput());
    FrontTest::TearDown();
  }

  // Takes the posted messages off the queue; remembers a WM_CLOSE.
  void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message == WM_CLOSE) closePosted = true;
  }
  bool ClosePosted() {
    Drain();
    return closePosted;
  }

  std::vector<int> Sounds() const {
    std::vector<int> sounds;
    for (const auto& [msg, w] : sent)
      if (msg == WM_GAME_PLAYSOUND) sounds.push_back(static_cast<int>(w));
    return sounds;
  }
  int Count(UINT message) const {
    int n = 0;
    for (const auto& [msg, w] : sent) n += msg == message ? 1 : 0;
    return n;
  }

  // One frame with these keys held.
  static void Frame(cScene& scene, int directions = 0, int buttons = 0) {
    InputVector[0].m_wDirection = static_cast<WORD>(directions);
    InputVector[0].m_wButtons = static_cast<WORD>(buttons);
    scene.Run();
  }
  // Keys pressed for one frame, then released for one.
  static void Press(cScene& scene, int directions, int buttons = 0) {
    Frame(scene, directions, buttons);
    Frame(scene);
  }
  // Frames without keys until the scene reaches the state (at most n).
  static void RunUntil(cScene& scene, int state, int n = 40) {
    for (int i = 0; i < n && scene.State() != state; ++i) Frame(scene);
  }

  static constexpr int kLeft = 1, kRight = 2, kUp = 4, kDown = 8;
  static constexpr int kDecide = 1, kCancel = 2, kPanel = 4, kKind = 8;
};
