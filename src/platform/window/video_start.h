// Why the video did not start, for the terminal and the log: without a
// display, StartVideo fails unless SDL_VIDEODRIVER asks for the dummy or
// offscreen driver, and a driver that fails says what SDL said.
#pragma once

#include <string>

namespace platform {

// The reason of the last StartVideo that failed, in one line; empty after
// one that started.
const std::string& VideoStartProblem();

}  // namespace platform
