/*
 * Each call goes to its registered hook, or falls back when none is set: the dialogs return 0, a
 * stage file is only loaded, the path and quit calls do nothing, and the ranking name is null.
 */
#include "kit/shell_hooks.h"

#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"

ShellHooks& RegisteredShellHooks() {
  // This is a function-local static built on first use, so registration code that runs during
  // static initialisation still finds it.
  static ShellHooks hooks;
  return hooks;
}

int RunNameEntryDialog(cWindowBase* owner) {
  auto hook = RegisteredShellHooks().runNameEntryDialog;
  return hook ? hook(owner) : 0;
}

int RunFileSelectDialog(cWindowBase* owner, int mode, std::string& path) {
  auto hook = RegisteredShellHooks().runFileSelectDialog;
  return hook ? hook(owner, mode, path) : 0;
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

std::string* StageRankingName() {
  auto hook = RegisteredShellHooks().stageRankingName;
  return hook ? hook() : nullptr;
}
