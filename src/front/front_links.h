// What the player records read of the game manager, the keyboard and the
// dialog requests. Each link reads the program's own
// object; where that object is not in the program yet, a stand-in value
// here takes its place (tests set it).
#pragma once

#include <atomic>
#include <string>

#include "platform/win_types.h"

// cGame's play mode: 0 story, 1 challenge, 2 free stage file, 3 replay playback.
int CurrentPlayMode();
// A stage file was given at start (the FreeStage setting or the command line).
bool StartedWithStageFile();
// GetAsyncKeyState's held bit of a virtual key.
bool KeyHeld(int virtualKey);
// The English setting of System.ini: English captions.
bool EnglishCaptions();
// A fixed system sound (1 decide, 2 cancel, 3 refused, ...): WM_GAME_PLAYSOUND
// sent to the main window.
void RequestFixedSound(int n);
// DialogDone := 0, the message sent to the main window, then 1-ms sleeps
// until the window thread sets DialogDone; true when DialogResult is set.
bool RequestDialogAndWait(UINT msg, WPARAM wParam);

namespace frontlink {
// Stand-ins until the game manager and the keyboard state are part of the
// program.
struct StandIns {
  int playMode = 0;
  bool startupStage = false;
  bool keys[256] = {};
  bool english = false;
  // The window thread's answer to a dialog request (DialogDone, DialogResult).
  std::atomic<int> dialogDone{0};
  std::atomic<int> dialogResult{0};
};
StandIns& Links();
}  // namespace frontlink
