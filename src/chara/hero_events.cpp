// The hero's event-command lists (item pick-ups, block items). For now
// only the arrangement queue runs: an arrange command records its change,
// any other command takes the recorded changes and the queue is emptied.
#include "chara/hero.h"
#include "chara/param_apply.h"
#include "data/event/command.h"

int cHero::RunEventCmds(std::vector<cEdCmd>& cmds) {
  for (cEdCmd& cmd : cmds) {
    if (cmd.family == cEdCmd::kEventFamily && cmd.IsArrange()) {
      RecordParamChange(cmd, paramChanges);
      continue;
    }
    ApplyParamChangeChara(cmd, *this);
    paramChanges.clear();
  }
  return hp <= 0 ? 2 : 0;
}
