#pragma once

// Starts the program: log, single instance, window, InitGame, game thread,
// message pump, ExitGame. Returns the process exit code.
int WinMain(int argc, char** argv);
