// Until the command handlers exist, a jump command's sub-step does nothing
// on any character.
#include "chara/chara.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"

void cChara::StartJump(cRunCmd& /*cmd*/) {}
void cCpuChara::StartJump(cRunCmd& /*cmd*/) {}
void cHero::StartJump(cRunCmd& /*cmd*/) {}
