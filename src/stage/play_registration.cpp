/*
 * Installs three callbacks for the layers below stage play: block appearance conditions judged
 * against the stage hero, the condition-list checker, and the uncounted loop expander for item
 * commands.
 */
#include "stage/play_registration.h"

#include "chara/conditions.h"
#include "chara/loop_expand.h"
#include "data/defs/block.h"
#include "stage/cond_check.h"
#include "chara/item.h"
#include "stage/play_objects.h"

namespace {
// The block's conditions against the hero.
bool EvaluateBlockConds(const cEdBlock& block) { return StageCondsHold(block.conds, block.condMode, StageHero()); }
}  // namespace

void RegisterPlayFrame() {
  SetBlockCondEvaluator(EvaluateBlockConds);
  SetCondListChecker(CheckCondList);
  SetItemCommandExpander(ExpandLoopsUncounted);
}
