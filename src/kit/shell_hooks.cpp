#include "kit/shell_hooks.h"

#include "kit/game.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"

ShellHooks& RegisteredShellHooks() {
  static ShellHooks hooks;
  return hooks;
}

int RunNameEntryDialog() {
  auto hook = RegisteredShellHooks().runNameEntryDialog;
  return hook ? hook() : 0;
}

int RunFileSelectDialog(int mode, std::string& path) {
  auto hook = RegisteredShellHooks().runFileSelectDialog;
  return hook ? hook(mode, path) : 0;
}

bool StartSessionFromStageFile(const std::string& path, int resolve) {
  auto hook = RegisteredShellHooks().startSessionFromStageFile;
  if (hook) return hook(path, resolve);
  return LoadStageFile(path.c_str(), resolve, &StageSnapshot, &HeroDef) != 0;
}

void SetLiveStagePath(const std::string& path) {
  auto hook = RegisteredShellHooks().setLiveStagePath;
  if (hook) hook(path);
}

void RequestStageQuit() {
  auto hook = RegisteredShellHooks().requestStageQuit;
  if (hook) hook();
}
