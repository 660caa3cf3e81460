// The start of play from a stage file: the free-play item's file, the
// stage file given at start-up, and its restart after every attempt.
#pragma once

#include <string>

// The progress reset, the stage loaded (resolve 1: a name without its
// three-digit number opens the highest one), clear and part number 1, the
// lives of play mode 2 (unlimited for a start-up stage) and the stage name.
// False when the file does not load, or its path does not fit the path
// buffer (260 bytes with the terminator).
bool StartStageFileSession(const std::string& path, int resolve);
