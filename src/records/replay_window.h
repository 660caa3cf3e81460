// The window thread's side of the replay requests: what the main window
// does with the path chosen in the replay file dialogs.
#pragma once

#include <string>

// The proposed path of a replay of the current stage (empty when the stage
// has no name); false when the name would leave user_data.
bool MakeReplayFileName(std::string& path);
// Writes the current attempt (or the previous one) with the progress as it
// stood when that attempt started, and the live stage.
bool SaveReplayFile(const std::string& path, int previousAttempt);
// Reads the file into the current replay, the live stage, its settings copy
// and the current progress.
bool LoadReplayFile(const std::string& path);
