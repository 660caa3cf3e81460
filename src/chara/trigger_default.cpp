// Until the flow runtime exists: triggers start nothing, no flows are
// installed, and a character's flow step runs only its frame-start and
// frame-end parts.
#include "chara/chara.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"

void cChara::FireTrigger(int /*trigger*/) {}
void cChara::FireTriggerWith(int /*trigger*/, cStageObj* /*other*/, int /*subKey*/) {}
void cChara::ResetTriggerOnce() {}
void cChara::AddFlows() {}
void cChara::RebindFlows() {}
int cChara::RunFlows(int /*dying*/) { return 0; }

int RunningFlowKeyState(const cRunFlow* /*flow*/, const cInput* /*device*/) { return -1; }

int cCpuChara::RunFlows(int /*dying*/) {
  BeginFlowStep();
  EndFlowStep();
  return 0;
}

int cHero::RunFlows(int /*dying*/) {
  BeginFlowStep();
  EndFlowStep();
  return 0;
}
