/*
 * Fills the kit's scene-factory table with the front end's five scene kinds and points the shell
 * hooks at the name-entry dialog, the file-select dialog and the stage-file session start;
 * RegisterFrontEnd must run before the kit asks for any of them.
 */
#include "front/front_registration.h"

#include <new>

#include "kit/game.h"
#include "kit/shell_hooks.h"
#include "front/challenge_scene.h"
#include "front/file_select_dialog.h"
#include "front/map_menu_scene.h"
#include "front/name_entry_dialog.h"
#include "front/option_scene.h"
#include "front/play_start.h"
#include "front/title_scene.h"
#include "front/world_map_scene.h"

namespace {

// Returns null rather than throwing when the allocation fails.
template <class Scene>
cScene* MakeScene() {
  return new (std::nothrow) Scene();
}

}  // namespace

void RegisterFrontEnd() {
  SetSceneFactory(kSceneTitle, &MakeScene<cSceneTitle>);
  SetSceneFactory(kSceneWorldMap, &MakeScene<cSceneWorldMap>);
  SetSceneFactory(kSceneMapMenu, &MakeScene<cSceneMapMenu>);
  SetSceneFactory(kSceneChallenge, &MakeScene<cSceneChallengeSelect>);
  SetSceneFactory(kSceneOption, &MakeScene<cSceneOption>);
  ShellHooks& hooks = RegisteredShellHooks();
  hooks.runNameEntryDialog = &RunNameEntryDialogNow;
  hooks.runFileSelectDialog = &RunFileSelectDialogNow;
  hooks.startSessionFromStageFile = &StartStageFileSession;
}
