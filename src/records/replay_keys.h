// The game thread's replay requests: F1 / F2 save the current or previous
// attempt, and the title's replay item opens a replay file. The dialogs
// and the file work run on the window thread.
#pragma once

// Once per frame of stage play and of the pause loop; true when a save
// was requested this frame (the frame then ends without further work).
bool PollReplaySaveKeys();
// True when a replay file was chosen and loaded.
bool RequestOpenReplay();

// Tests start each case with no cooldown and no held key remembered.
void ResetReplaySaveKeysForTest();
