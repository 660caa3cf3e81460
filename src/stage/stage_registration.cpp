#include "stage/stage_registration.h"

#include <new>

#include "chara/conditions.h"
#include "chara/loop_expand.h"
#include "data/data_hooks.h"
#include "data/defs/block.h"
#include "data/stage/stage_data.h"
#include "kit/game.h"
#include "kit/shell_hooks.h"
#include "kit/test_seams.h"
#include "stage/cond_check.h"
#include "stage/hit_grid.h"
#include "chara/item.h"
#include "stage/play_objects.h"
#include "stage/scene_stage.h"
#include "stage/stage_end_rules.h"
#include "platform/os/messages.h"

namespace {

cScene* CreateStageScene() { return new (std::nothrow) cSceneStage(); }

// From the window thread while thPause runs: the scene stops drawing and
// its loop ends.
void QuitStage() {
  if (cSceneStage* scene = StageScene()) scene->m_bClosing = 1;
  platform::WakeAllThreads();  // a loop idling until the close
}

// The stage path outlives the scene (the title's replay item sets it
// before any stage scene exists).
void SetStagePath(const std::string& path) { LiveStage.stagePath = path; }

// The test seam's choice between the plain walks and the grids, once.
HitBroadPhase BroadPhaseOfSeam() {
  switch (BroadPhaseSeam()) {
    case BroadPhaseOfRun::kPlain: return HitBroadPhase::kNever;
    case BroadPhaseOfRun::kGrid: return HitBroadPhase::kAlways;
    default: return HitBroadPhase::kBySize;
  }
}

// The block's conditions against the hero.
bool EvaluateBlockConds(const cEdBlock& block) { return StageCondsHold(block.conds, block.condMode, StageHero()); }

}  // namespace

void RegisterStagePlay() {
  SetSceneFactory(kSceneStage, CreateStageScene);
  ShellHooks& hooks = RegisteredShellHooks();
  hooks.requestStageQuit = QuitStage;
  hooks.setLiveStagePath = SetStagePath;
  hooks.stageRankingName = StageRegistrationName;
  SetHitBroadPhase(BroadPhaseOfSeam());
  RegisterPlayFrame();
}

void RegisterPlayFrame() {
  SetBlockCondEvaluator(EvaluateBlockConds);
  SetCondListChecker(CheckCondList);
  SetItemCommandExpander(ExpandLoopsUncounted);
}
