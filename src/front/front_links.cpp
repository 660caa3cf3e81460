/*
 * Answers the front scenes' reads of play mode, settings, keys and dialog results from one shared
 * link state made on first use. It also sends sound and dialog requests to the main window.
 */
#include "front/front_links.h"

#include "app/game_messages.h"
#include "app/globals.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace frontlink {
StandIns& Links() {
  static StandIns links;
  return links;
}
}  // namespace frontlink

int CurrentPlayMode() { return frontlink::Links().playMode; }
bool StartedWithStageFile() { return frontlink::Links().startupStage; }

bool EnglishCaptions() { return frontlink::Links().english; }

bool KeyHeld(int virtualKey) {
  // Keys outside 0..255 read as not held.
  if (virtualKey < 0 || virtualKey > 255) return false;
  return frontlink::Links().keys[virtualKey];
}

void RequestFixedSound(int n) {
  SendMessageA(g_hwnd, WM_GAME_PLAYSOUND, static_cast<WPARAM>(n), 0);
}

bool RequestDialogAndWait(UINT msg, WPARAM wParam) {
  auto& links = frontlink::Links();
  // Cleared before sending, so an earlier answer is not taken for this request.
  links.dialogDone = 0;
  HWND window = g_hwnd;
  SendMessageA(window, msg, wParam, 0);
  // A window that is gone cannot answer; do not wait for it.
  while (!links.dialogDone && IsWindow(window)) Sleep(1);
  // Returns false when the window closed before answering, or when the answer was 0.
  return links.dialogDone && links.dialogResult != 0;
}
