// The shell's calls into stage play and the front end. Those folders stand
// above nothing of the shell's start-up, so each registers its own entry
// points (from its Register function, which start-up calls); until one is
// registered, the call behaves as a program without that part: dialogs
// count as cancelled, a stage file is only loaded.
#pragma once

#include <string>

struct ShellHooks {
  // The name-entry dialog of the main window; its result (0 cancelled).
  int (*runNameEntryDialog)() = nullptr;
  // The file-selection dialog in `mode`; the chosen path in `path`.
  int (*runFileSelectDialog)(int mode, std::string& path) = nullptr;
  // Starts a session on a stage file (command line, FreeStage, dialog).
  bool (*startSessionFromStageFile)(const std::string& path, int resolve) = nullptr;
  // The stage path that stage loading keeps (it outlives the stage scene).
  void (*setLiveStagePath)(const std::string& path) = nullptr;
  // The stage-play scene's quit request (from the window thread).
  void (*requestStageQuit)() = nullptr;
};

// The registered hooks; a folder sets the members it provides.
ShellHooks& RegisteredShellHooks();

// The calls, each through its hook or its default.
int RunNameEntryDialog();
int RunFileSelectDialog(int mode, std::string& path);
bool StartSessionFromStageFile(const std::string& path, int resolve);
void SetLiveStagePath(const std::string& path);
void RequestStageQuit();
