// Start-up and shutdown of the game between window creation and the pump.
#pragma once

#include <string>

// command line: the stage path given at start (empty for none).
bool InitGame(const std::string& commandLine, int showCommand);
void ExitGame();
