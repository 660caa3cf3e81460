// Stage play's part of the start-up registration: the scene of kind 4, the
// shell's calls into it, and its way back to the shell's stage-file start.
#include "stage/stage_registration.h"

#include <new>

#include "kit/game.h"
#include "kit/shell_hooks.h"
#include "data/stage/stage_data.h"
#include "stage/scene_stage.h"
#include "stage/stage_end_rules.h"
#include "stage/stage_links.h"

namespace {

cScene* CreateStageScene() { return new (std::nothrow) cSceneStage(); }

// From the window thread while thPause runs: the scene stops drawing and
// its loop ends.
void QuitStage() {
  if (cSceneStage* scene = StageScene()) scene->m_bClosing = 1;
}

// The stage path outlives the scene (the title's replay item sets it
// before any stage scene exists).
void SetStagePath(const std::string& path) { LiveStage.stagePath = path; }

}  // namespace

void RegisterStagePlay() {
  SetSceneFactory(kSceneStage, CreateStageScene);
  ShellHooks& hooks = RegisteredShellHooks();
  hooks.requestStageQuit = QuitStage;
  hooks.setLiveStagePath = SetStagePath;
  RegisteredStageLinks().startSessionFromStageFile = StartSessionFromStageFile;
  InstallStageEndHooks();
}
