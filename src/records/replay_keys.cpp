#include "records/replay_keys.h"

#include "base/game_messages.h"
#include "data/data_context.h"
#include "data/system/system_data.h"
#include "records/shell_queries.h"
#include "records/replay.h"
#include "platform/window/virtual_keys.h"

namespace {

constexpr int kRefusalCooldown = 60;

int cooldown = 0;
// Set after a save request until F1 and F2 are both seen up, so that a
// key still held when the dialog closes does not open it again.
bool waitForRelease = false;

}  // namespace

bool PollReplaySaveKeys() {
  if (IsPlayback() || !CurrentData().systemData->m_bReplay) return false;
  if (cooldown > 0) --cooldown;
  const bool f1 = KeyHeld(VK_F1);
  const bool f2 = KeyHeld(VK_F1 + 1);
  if (waitForRelease) {
    if (f1 || f2) return false;
    waitForRelease = false;
  }
  int which;
  if (f1)
    which = 0;
  else if (f2)
    which = 1;
  else
    return false;
  const cReplay& chosen = which == 0 ? Replay : PrevReplay;
  if (chosen.m_vecDirection.empty()) {
    if (cooldown <= 0) {
      RequestFixedSound(3);
      cooldown = kRefusalCooldown;
    }
    return false;
  }
  RequestFixedSound(1);
  waitForRelease = true;
  RequestDialogAndWait(WM_GAME_SAVEREPLAY, static_cast<WPARAM>(which));
  return true;
}

bool RequestOpenReplay() { return RequestDialogAndWait(WM_GAME_OPENREPLAY, 0); }

void ResetReplaySaveKeysForTest() {
  cooldown = 0;
  waitForRelease = false;
}
