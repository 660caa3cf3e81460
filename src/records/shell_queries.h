// What the player records read of the game manager, System.ini, the
// keyboard and the main window's dialog requests.
#pragma once

#include "platform/os/win_types.h"

// cGame's play mode: 0 story, 1 challenge, 2 free stage file, 3 replay playback.
int CurrentPlayMode();
// Play mode 3: a replay file is being played back, no input is the player's.
bool IsPlayback();
// Play mode 2: a free stage file is being played, chosen on the title menu or
// given at start (StartedWithStageFile asks for the second only).
bool IsStageFilePlay();
// StartupStage: a stage file was given at start (FreeStage or the command line).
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
// False, as a cancelled dialog, when the dialog did not run to its end: the
// send was refused (the program is closing), the window is gone or this
// thread was asked to quit.
bool RequestDialogAndWait(UINT msg, WPARAM wParam);
// NameEntryDone := 0, WM_GAME_NAMEENTRY sent to the main window, then 1-ms
// sleeps until the window thread has ended the name-entry dialog. False
// when it did not run to its end: the send was refused (the program is
// closing), the window is gone or this thread was asked to quit.
bool RequestNameEntry();
