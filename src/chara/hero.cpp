#include "chara/hero.h"
#include "chara/param_apply.h"

#include "data/event/command.h"

void cHero::RunEventCmds(std::vector<cEdCmd>& cmds) {
  for (cEdCmd& cmd : cmds) {
    if (cmd.family == cEdCmd::kEventFamily && cmd.IsArrange()) {
      RecordParamChange(cmd, paramChanges);
      continue;
    }
    ApplyParamChangeChara(cmd, *this);
    paramChanges.clear();
  }
}
