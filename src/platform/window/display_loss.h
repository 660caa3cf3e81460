// The end of the program when its display goes away: the X server ends (a
// logout, a crash), or another client kills or destroys the game's window.
// Xlib's own answer is exit() with the game thread and the music still
// running, whose destructors then pull what those threads use from under
// them. Here the program says why and ends at once, without destructors.
// A save cannot be cut in half: every user file is renamed into place whole.
#pragma once

namespace platform {

// The caller's last words, run on the window thread before the end (a line
// in its log); `why` is the line's reason, UTF-8.
using DisplayLostNotice = void (*)(const char* why);
void SetDisplayLostNotice(DisplayLostNotice notice);

// On X11, takes over Xlib's handlers of a lost connection and of a failed
// request; nothing on another video driver. StartVideo and StopVideo call them.
void WatchDisplayConnection();
void StopWatchingDisplayConnection();

// One line on standard error, the notice, a short wait for a file write in
// progress to finish, then the process ends with exit code 1.
[[noreturn]] void EndForLostDisplay(const char* why);

}  // namespace platform
