// The modal loops of the stage: while the game thread waits, thPause (game
// waits, messages, effects, pictures, the extra-life panel) or thRanking
// (the ranking view) keeps the frozen stage on screen at the game's frame
// rate and ends on its frame count or a fresh decide press.
#include <vector>

#include "kit/game.h"
#include "kit/input.h"
#include "base/checked_at.h"
#include "base/game_messages.h"
#include "base/shell_state.h"
#include "base/thread.h"
#include "base/timing.h"
#include "data/data_context.h"
#include "data/system/system_data.h"
#include "records/progress.h"
#include "records/ranking.h"
#include "records/replay_keys.h"
#include "records/shell_queries.h"
#include "media/gfx/gfx_device.h"
#include "platform/os/clock.h"
#include "platform/os/messages.h"
#include "platform/window/input_script.h"
#include "stage/scene_stage.h"
#include "chara/sound_requests.h"

namespace {

constexpr int kDecide = 1;
constexpr int kRankingKey = 8;
constexpr DWORD kCloseGraceMs = 2000;

// One turn's messages: every message but WM_QUIT is dropped; true on WM_QUIT.
bool QuitArrived() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return true;
  }
  return false;
}

// The private input of a pause loop: device 0 reset, then the keys held
// right now recorded as the frame before the loop, so that a decide key
// held from before the wait is not taken as a fresh press.
std::vector<cInput> PrivateInput() {
  std::vector<cInput> inputs = InputVector;
  cInput& input = CheckedAt(inputs, 0);
  input.ClearHistory();
  input.TrimSequences();
  input.ClearDirection();
  input.ClearButtons();
  Game.PollInput(inputs);
  input.PushHistory();
  input.ClearDirection();
  input.ClearButtons();
  return inputs;
}

void BeginFrame() {
  WaitFrame(Game.m_nFrameRate);
  // A frame of a modal loop is a frame of the run: scripted input moves on
  // (a headless run can end a key wait) and the run's frame limit counts it.
  platform::ApplyScriptedInput(FrameCount.fetch_add(1) + 1, g_hwnd);
  if (!Game.RestoreLostSurfaces()) PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
}

}  // namespace

int PauseLoopStep(cSceneStage& scene, cInput& input) {
  StageWaitBlock& wait = scene.m_Wait;
  if (wait.keyDelay > 0) {
    --wait.keyDelay;
    return 0;
  }
  if (wait.waitForKey) {
    const bool pressed = (input.m_wButtons & kDecide) != 0;
    const bool heldBefore = (input.HistoryAt(1, 1) & kDecide) != 0;
    if (!pressed || heldBefore) return 0;
    SendSoundRequest(wait.mode == kWaitMessage ? 12 : 1);
    scene.m_bButtonGate = 1;
    return 1;
  }
  return --wait.frames < 0 ? 1 : 0;
}

unsigned PauseLoopProc(void* argument) {
  cSceneStage& scene = *static_cast<cSceneStage*>(argument);
  if (scene.m_bClosing) return 0;
  std::vector<cInput> inputs = PrivateInput();
  bool closingSeen = false;
  DWORD closingSince = 0;
  for (;;) {
    if (QuitArrived()) break;
    if (AppActive == 0) {
      IdleUntilWoken();
      continue;
    }
    if (scene.m_bClosing) {
      // WM_QUIT is on its way from the window thread; should it not come,
      // the loop ends itself after the grace time.
      if (!closingSeen) {
        closingSeen = true;
        closingSince = timeGetTime();
      } else if (timeGetTime() - closingSince >= kCloseGraceMs) {
        PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 0, 0);
      }
      platform::FrameWaitIdle();
      continue;
    }
    if (RunFramesDone()) {
      IdleUntilWoken();
      continue;
    }
    BeginFrame();
    Game.PollInput(inputs);
    cInput& input = CheckedAt(inputs, 0);
    input.PushHistory();
    input.LatchButtons(0);
    if (PollReplaySaveKeys()) continue;
    if (PauseLoopStep(scene, input)) break;
    scene.DrawFrozen(1);
    Game.Present();
  }
  return 1;
}

unsigned RankingLoopProc(void* argument) {
  cSceneStage& scene = *static_cast<cSceneStage*>(argument);
  const int playMode = CurrentPlayMode();
  Progress.StepRankingKind(playMode, 0);
  for (;;) {
    if (QuitArrived()) return 1;
    if (AppActive == 0 || RunFramesDone()) {
      IdleUntilWoken();
      continue;
    }
    BeginFrame();
    Game.PollInput(InputVector);
    cInput& input = CheckedAt(InputVector, 0);
    input.LatchButtons(0);
    input.ApplyRepeat();
    if (input.m_wButtons & kDecide) {
      SendSoundRequest(1);
      return 1;
    }
    if ((input.m_wButtons & kRankingKey) && CurrentData().systemData->CountSetFlags(playMode) >= 2) {
      SendSoundRequest(6);
      Progress.StepRankingKind(playMode, 1);
    }
    scene.DrawFrozen(1);
    const int kind = Progress.m_nRankingKind;
    Ranking.DrawTable(&BackBuffer, RankingViewPos.x, RankingViewPos.y, kind,
                      CheckedAt(scene.m_vecRankPos, kind));
    Game.Present();
  }
}

void RunPauseLoop(cSceneStage& scene) {
  if (!thPause.Start(PauseLoopProc, &scene)) return;
  thPause.PingUntilAccepted();
  thPause.Wait();
}
