// Until the play frame exists: a play state that honours a close, opens the
// pause menu, counts the frame and draws it.
#include "base/game_messages.h"
#include "base/shell_state.h"
#include "platform/os/messages.h"
#include "stage/scene_stage.h"

void cSceneStage::StatePlay() {
  if (m_bClosing) {
    PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
    return;
  }
  if (CheckPauseKey()) {
    m_nSubStep = 0;
    m_nState = kStagePause;
    return;
  }
  ++m_nFrameCount;
  Draw(1, 0, 1, 1);
}
