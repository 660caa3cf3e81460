// The system sound library (ALSA) writes its own errors to standard error:
// on a machine without a sound card, a screenful on every start. They are
// sent to the game log instead, where the silent sound is already reported.
#pragma once

namespace platform {

// Sets ALSA's error handler before SDL opens audio, when the library is
// there; harmless when it is not (SDL then does not use it either).
void RouteSoundLibraryErrorsToLog();

}  // namespace platform
