/*
 * Runs a scene one frame at a time: Init once on the first call, then the handler that the state
 * indexes.
 */
#include "kit/scene.h"

#include <exception>
#include <string>

#include "kit/game.h"
#include "base/shell_state.h"
#include "base/log.h"
#include "kit/menu_cursor.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"

void cScene::Run() {
  if (m_nState == -1) {
    RunCatchingTexts([this] { Init(); });
    m_nState = 0;
  }
  // A state outside the table, or a null entry in it, runs nothing that frame.
  if (m_nState >= 0 && m_nState < static_cast<int>(m_vecStates.size()) && m_vecStates[m_nState]) {
    (this->*m_vecStates[m_nState])();
  }
}

void cScene::HandOver(int ownKind) {
  if (DDStarted) DDClear(&BackBuffer, 16);
  ResetMenuCursor();
  Game.m_nKindLeft = ownKind;
  Game.m_nKind = Game.m_nNextKind;
}
