// The states of the stage scene around the play frame: the start banners,
// the pause menu, the stage-end result, the retry menu and game over.
#include <string>
#include <vector>

#include "kit/game.h"
#include "kit/input.h"
#include "kit/menu_cursor.h"
#include "base/checked_at.h"
#include "base/game_messages.h"
#include "base/shell_state.h"
#include "base/string_helpers.h"
#include "data/system/stage_settings.h"
#include "records/option_data.h"
#include "records/progress.h"
#include "records/ranking_draw.h"
#include "records/replay_keys.h"
#include "records/shell_queries.h"
#include "media/font/font.h"
#include "media/gfx/blit.h"
#include "media/gfx/draw_ops.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface_table.h"
#include "media/sound/sound.h"
#include "platform/os/messages.h"
#include "platform/window/keyboard.h"
#include "platform/window/virtual_keys.h"
#include "stage/scene_stage.h"
#include "chara/sound_requests.h"
#include "stage/stage_objects.h"
#include "kit/text_lines.h"

namespace {

// Surface 51 holds the banner words these states draw: rows at y 0, 32, 64 and 96, and the digits
// at y 128.
constexpr int kWordSheet = 51;
// Surface 49 supplies the 16x16 menu cursor, taken from x 64.
constexpr int kAccessorySheet = 49;
// Bits of m_wButtons: decide and cancel.
constexpr int kDecide = 1;
constexpr int kCancel = 2;
// Each start banner stays for 80 calls of StateReady before the next one or play begins.
constexpr int kBannerFrames = 80;
// The result counter value at which the stage end shows its panel and allows leaving. With the
// clear banner it grows by 4 a call, so it is reached on the 50th call (50 x 4 = 200).
constexpr int kResultReady = 200;

// Device 0 as every state reads it: held buttons fire once, directions repeat.
cInput& MenuInput() {
  cInput& input = CheckedAt(InputVector, 0);
  input.LatchButtons(0);
  input.ApplyRepeat();
  return input;
}

// Returns a pointer into SurfaceTable by surface number, with no range test here.
DDSURFACEDATA* Sheet(int number) { return &SurfaceTable[number]; }

// Draws at the position MoveGrid last stored in the top cursor level, so it must run after
// MoveGrid in the same call.
void DrawCursor() {
  const MenuCursorLevel& level = MenuCursor.Top();
  DDBlt(&BackBuffer, level.x, level.y, 16, 16, Sheet(kAccessorySheet), 64, 0, 1);
}

// Register modes 0 and 1 let the player open the ranking with F3 and show the hint. With modes 2
// and 3 the ranking opens when the result is left.
bool ManualRegistration() { return OptionData.m_nRegisterMode == 0 || OptionData.m_nRegisterMode == 1; }

}  // namespace

// Returns 1 while Space is held (bit 0x8000 of GetAsyncKeyState). It saves state and sub-step so
// that resume or cancel in the pause menu returns to them. The caller switches to kStagePause
// itself.
int cSceneStage::CheckPauseKey() {
  if ((GetAsyncKeyState(VK_SPACE) & 0x8000) == 0) return 0;
  SendSoundRequest(4);
  m_nSavedState = m_nState;
  m_nSavedSubStep = m_nSubStep;
  return 1;
}

// Shows the banners over a frozen frame. Playback shows only its own banner. Otherwise the part
// banner and then the short banner each run 80 calls. A test play started from a stage file skips
// them all. Once every shown banner is done, the hero animation starts and play begins.
void cSceneStage::StateReady() {
  DrawFrozen(1);
  const cStageData& stage = settings::Stage();
  const bool noBanner = TestPlay != 0 && StartedWithStageFile();
  if (!noBanner) {
    if (IsPlayback()) {
      ++m_nBanner;
      if (m_nBanner < kBannerFrames) {
        DDBlt(&BackBuffer, 256, 224, 128, 32, Sheet(kWordSheet), 0, 32, 1);
        return;
      }
    } else {
      if (settings::PartBanner(stage)) {
        ++m_nBanner;
        if (m_nBanner < kBannerFrames) {
          DDBlt(&BackBuffer, 256, 224, 128, 32, Sheet(kWordSheet), 0, 0, 1);
          // A negative part number is drawn as 0.
          const int part = Progress.m_nPartNumber;
          DDDrawNumber(&BackBuffer, 384, 224, 32, 32, Sheet(kWordSheet), 0, 128, 1,
                       static_cast<DWORD>(part < 0 ? 0 : part), 1, 0);
          return;
        }
      }
      if (settings::ShortBanner(stage)) {
        ++m_nBanner2;
        if (m_nBanner2 < kBannerFrames) {
          DDBlt(&BackBuffer, 280, 224, 80, 32, Sheet(kWordSheet), 160, 0, 1);
          return;
        }
      }
    }
  }
  StartHeroAnimation();
  m_nBanner = 0;
  m_nState = kStagePlay;
}

// The menu is rebuilt from texts 19 to 22 on every call, so the enabled flags follow the current
// progress. Entries: 0 leave to the title, 1 resume, 2 restart, 3 back to the map.
void cSceneStage::StatePause() {
  cInput& input = MenuInput();
  if (PollReplaySaveKeys()) return;
  const cSystemData& system = settings::System();
  m_vecPauseMenu.clear();
  for (int text = 19; text <= 22; ++text) m_vecPauseMenu.emplace_back(1, CheckedAt(system.m_vecText, text));
  cProgress& p = Progress;
  switch (CurrentPlayMode()) {
    // In story mode, restart and back-to-map both need their setting and the switch numbered by
    // m_nClearNumber to be on.
    case 0: {
      const bool cleared = CheckedAt(p.m_vecSwitch, p.m_nClearNumber) != 0;
      m_vecPauseMenu[2].enabled = settings::PauseRestartInStory(system) && cleared;
      m_vecPauseMenu[3].enabled = settings::PauseBackToMap(system) && cleared;
      break;
    }
    // In challenge mode, restart needs the course before m_nClearNumber to be cleared. With
    // m_nClearNumber 0 that looks up index -1 through CheckedAt.
    case 1:
      m_vecPauseMenu[2].enabled =
          settings::PauseRestartInChallenge(system) && CheckedAt(p.m_vecCourse, p.m_nClearNumber - 1).m_bCleared != 0;
      m_vecPauseMenu[3].enabled = 0;
      break;
    // Other modes keep entry 2 as it was built.
    default:
      m_vecPauseMenu[3].enabled = 0;
      break;
  }
  // On the first call the cursor goes to row 1 (resume). Sub-steps other than 0 and 1 do nothing.
  if (m_nSubStep == 0) {
    MenuCursor.Top().row = 1;
    m_nSubStep = 1;
  } else if (m_nSubStep != 1) {
    return;
  }
  PauseMenuPos.x = cCmd::GetCmdLeft(320, m_vecPauseMenu);
  MenuCursor.MoveGrid(input.m_wDirection, PauseMenuPos.x, PauseMenuPos.y, 0, 16, 1,
                      cCmd::GetCmdCount(m_vecPauseMenu));
  DSPlayCursor(input.m_wDirection, 2, 0);
  if (input.m_wButtons & kDecide) {
    // Turns the cursor row into an index into m_vecPauseMenu.
    const int choice = cCmd::GetCmdNum(MenuCursor.Top().row, m_vecPauseMenu);
    SendSoundRequest(1);
    switch (choice) {
      case 0:
        // A stage started from the command line closes the program; the
        // pause menu stays until the close arrives.
        if (StartedWithStageFile()) {
          PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
          return;
        }
        Game.m_nNextKind = kSceneTitle;
        MenuCursor.Top().row = Game.m_nTitleChoice;
        m_nSubStep = 0;
        m_nState = kStageLeave;
        return;
      case 1:
        m_bButtonGate = 1;
        m_nState = m_nSavedState;
        m_nSubStep = m_nSavedSubStep;
        return;
      case 2:
        m_bButtonGate = 1;
        // Variables are restored before SetStage rebuilds the stage.
        p.RestoreVariables(1);
        SetStage(1, 0);
        m_nState = kStageReady;
        m_nSubStep = 0;
        return;
      case 3:
        m_bButtonGate = 1;
        p.RestoreVariables(0);
        p.ReturnToMap = 1;
        Game.m_nNextKind = kSceneWorldMap;
        m_nSubStep = 0;
        m_nState = kStageLeave;
        return;
      default:
        return;
    }
  }
  if (input.m_wButtons & kCancel) {
    SendSoundRequest(2);
    m_bButtonGate = 1;
    m_nState = m_nSavedState;
    m_nSubStep = m_nSavedSubStep;
    return;
  }
  DrawFrozen(1);
  cCmd::DrawCmdList(&BackBuffer, PauseMenuPos.x, PauseMenuPos.y, m_vecPauseMenu);
  DrawCursor();
}

// Has two modes. In leave-at-once mode there is no pause, no replay keys, no ranking hint and no
// panel, and the scene leaves as soon as the counter reaches 200. Otherwise it waits for decide
// once the counter reaches 200.
void cSceneStage::StateStageEnd() {
  cInput& input = MenuInput();
  const bool leaveAtOnce = settings::LeaveAtOnce() != 0;
  if (!leaveAtOnce) {
    if (CheckPauseKey()) {
      m_nSubStep = 0;
      m_nState = kStagePause;
      return;
    }
    PollReplaySaveKeys();
    // VK_F1 + 2 is F3.
    if (ManualRegistration() && KeyHeld(VK_F1 + 2)) ShowRanking();
  }
  // Entering the state restarts the result counter.
  if (m_nSubStep == 0) {
    m_nBanner = 0;
    m_nSubStep = 1;
  } else if (m_nSubStep != 1) {
    return;
  }
  // The departure is tested before this call's banner step.
  if (leaveAtOnce) {
    if (m_nBanner >= kResultReady) {
      Game.m_nNextKind = DecideNextScene();
      m_nBanner = 0;
      m_nSubStep = 0;
      m_nState = kStageLeave;
      return;
    }
  } else if ((input.m_wButtons & kDecide) && m_nBanner >= kResultReady) {
    // Register modes 2 and 3 open the ranking on leaving if a new ranking entry was made.
    // Otherwise the plain decide sound plays.
    if (m_bNewRanking && (OptionData.m_nRegisterMode == 2 || OptionData.m_nRegisterMode == 3)) {
      ShowRanking();
    } else {
      SendSoundRequest(1);
    }
    Game.m_nNextKind = DecideNextScene();
    m_nBanner = 0;
    m_nSubStep = 0;
    m_nState = kStageLeave;
    return;
  }
  bool anyPosition = false;
  // A position other than -1 means the result placed in that ranking.
  for (std::int32_t position : m_vecRankPos) anyPosition = anyPosition || position != -1;
  if (!leaveAtOnce && !m_bRankingShown && anyPosition && ManualRegistration()) {
    DrawFrozen(0);
    const std::string& hint = CheckedAt(settings::System().m_vecText, 28);
    // The hint is centred on x 320 at 8 pixels per half character: 10 characters start at 320 - 80
    // = 240.
    if (Font* font = MainFont()) font->Draw(&BackBuffer, 320 - 8 * CountChars(hint), 456, hint.c_str());
  } else {
    DrawFrozen(1);
  }
  if (settings::ClearBanner()) {
    // The counter passes 100 after 25 calls. Before that the banner is drawn split by 100 -
    // counter (after 5 calls, 80).
    m_nBanner += 4;
    if (m_nBanner < 100) {
      DDBltSplit(&BackBuffer, 256, 192, 128, 32, 4, 100 - m_nBanner, Sheet(kWordSheet), 0, 64, 1, 0);
    } else {
      DDBlt(&BackBuffer, 256, 192, 128, 32, Sheet(kWordSheet), 0, 64, 1);
    }
  } else {
    // Without the clear banner the result is ready on the first call.
    m_nBanner = kResultReady;
  }
  if (m_nBanner >= kResultReady && Game.m_nRankingOn && !leaveAtOnce)
    DrawResultPanel(&BackBuffer, 336, 224, m_vecRankPos);
}

// Shows a two-line menu from text 23 with no cancel. Row 0 rebuilds the stage and shows the start
// banners again. Row 1 returns to the world map.
void cSceneStage::StateRetry() {
  cInput& input = MenuInput();
  if (PollReplaySaveKeys()) return;
  if (m_nSubStep == 0) {
    MenuCursor.Top().row = 0;
    m_nSubStep = 1;
  } else if (m_nSubStep != 1) {
    return;
  }
  // Works out the left edge of the two lines starting at text 23, from x 320.
  RetryMenuPos.x = MeasureTextLines(320, 23, 2, 1);
  MenuCursor.MoveGrid(input.m_wDirection, RetryMenuPos.x, RetryMenuPos.y, 0, 16, 1, 2);
  DSPlayCursor(input.m_wDirection, 2, 0);
  if (input.m_wButtons & kDecide) {
    SendSoundRequest(1);
    if (MenuCursor.Top().row == 0) {
      SetStage(1, 0);
      m_nState = kStageReady;
    } else {
      Progress.ReturnToMap = 1;
      Game.m_nNextKind = kSceneWorldMap;
      m_nSubStep = 0;
      m_nState = kStageLeave;
    }
    return;
  }
  DrawFrozen(1);
  DrawTextLines(&BackBuffer, RetryMenuPos.x, RetryMenuPos.y, 23, 2, 1);
  DrawCursor();
}

// Pause is still allowed here. Decide goes straight to the title.
void cSceneStage::StateGameOver() {
  cInput& input = MenuInput();
  if (CheckPauseKey()) {
    m_nSubStep = 0;
    m_nState = kStagePause;
    return;
  }
  if (PollReplaySaveKeys()) return;
  if (input.m_wButtons & kDecide) {
    SendSoundRequest(1);
    Game.m_nNextKind = kSceneTitle;
    m_nState = kStageLeave;
    return;
  }
  DrawFrozen(1);
  if (settings::GameOverBanner()) DDBlt(&BackBuffer, 248, 224, 144, 32, Sheet(kWordSheet), 0, 96, 1);
}
