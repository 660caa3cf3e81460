// What the kit asks of the folders above it: the scenes of each kind, the
// front end's dialogs and stage-file start, stage play's path, quit and
// ranking name. Each folder
// fills the members it provides from its own registration file (front in
// front_registration, stage play in stage_registration); until one does,
// the call behaves as a program without that part: dialogs count as
// cancelled, a stage file is only loaded, there is no stage ranking name.
#pragma once

#include <string>

class cScene;
class cWindowBase;

// Builds the scene of one kind; null when it cannot be built.
using SceneFactory = cScene* (*)();

// The scene classes of each kind (kit/game.h) plug in here; a kind without
// one gets no scene and its frames run none.
void SetSceneFactory(int kind, SceneFactory factory);
bool HasSceneFactory(int kind);

struct ShellHooks {
  // The name-entry dialog over `owner`; its result (0 cancelled).
  int (*runNameEntryDialog)(cWindowBase* owner) = nullptr;
  // The file-selection dialog over `owner` in `mode`; the chosen path in `path`.
  int (*runFileSelectDialog)(cWindowBase* owner, int mode, std::string& path) = nullptr;
  // Starts a session on a stage file (command line, FreeStage, dialog, and
  // the restart after each attempt of a stage played from a file).
  bool (*startSessionFromStageFile)(const std::string& path, int resolve) = nullptr;
  // The stage path that stage loading keeps (it outlives the stage scene).
  void (*setLiveStagePath)(const std::string& path) = nullptr;
  // The stage-play scene's quit request (from the window thread).
  void (*requestStageQuit)() = nullptr;
  // The name a new ranking entry registers, which the name entry edits
  // outside the options; null without a stage scene.
  std::string* (*stageRankingName)() = nullptr;
};

// The registered hooks; a folder sets the members it provides.
ShellHooks& RegisteredShellHooks();

// The calls, each through its hook or its default.
int RunNameEntryDialog(cWindowBase* owner);
int RunFileSelectDialog(cWindowBase* owner, int mode, std::string& path);
bool StartSessionFromStageFile(const std::string& path, int resolve);
void SetLiveStagePath(const std::string& path);
void RequestStageQuit();
std::string* StageRankingName();
