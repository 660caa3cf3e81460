// Whether the start failed in its last step. The first scene's first frame
// (its pictures, a start-up stage's set-up) ends the start: a close that
// frame asks for ends a start that failed, not a game that ran. Either
// side may see it first: the game thread when the frame ends, or the
// window thread when the close arrives while the frame still runs.
#pragma once

// Game thread, around the first frame: whether it ran, and whether the
// thread posted a close during it.
void BeginFirstFrame();
void EndFirstFrame(bool ran, bool postedClose);
// Window thread, on WM_CLOSE.
void NoteCloseArrived();
bool FirstFrameEndedTheStart();
