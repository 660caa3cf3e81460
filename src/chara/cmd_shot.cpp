// The shot, sword and summon commands around the shot engine: the sound
// and the action period; the engine builds the objects.
#include "chara/chara.h"
#include "chara/cmd_dispatch.h"
#include "chara/cmd_handlers.h"
#include "chara/flow_context.h"
#include "chara/run_flow.h"
#include "chara/stage_services.h"
#include "data/event/command.h"
#include "chara/shot.h"
#include "chara/sound_requests.h"

namespace {

void SoundIfVisible(const cChara& chara, const cEdCmd& cmd) {
  if (cmd.soundOnScreen && !chara.onScreen) return;
  SendStageSoundRequest(cmd.sound);
}

int InputKind() {
  const cRunFlow* flow = CurFlow();
  return flow ? flow->nInputDir : 0;
}

// Per tenth: the action on the first sub-step and every tenth after.
template <void (*Act)(cChara&, cEdShot&)>
void PerTenth(cChara& chara, cRunCmd& cmd) {
  if (!cmd.lpCmd) return;
  cEdCmd& def = *cmd.lpCmd;
  if (cmd.nCount == 0 && def.shot) {
    SoundIfVisible(chara, def);
    Act(chara, *def.shot);
  }
  TenthDue(cmd);
}

void Fire(cChara& chara, cEdShot& shot) {
  if (StageServices* stage = Stage()) stage->FireShots(chara, InputKind(), shot);
}
void Blocks(cChara& chara, cEdShot& shot) {
  if (StageServices* stage = Stage()) stage->SummonBlocks(chara, InputKind(), shot);
}
void Charas(cChara& chara, cEdShot& shot) {
  if (StageServices* stage = Stage()) stage->SummonCharas(chara, InputKind(), shot);
}
void Items(cChara& chara, cEdShot& shot) {
  if (StageServices* stage = Stage()) stage->SummonItems(chara, InputKind(), shot);
}

}  // namespace

void ShotCmd(cChara& chara, cRunCmd& cmd) { PerTenth<Fire>(chara, cmd); }
void SummonBlockCmd(cChara& chara, cRunCmd& cmd) { PerTenth<Blocks>(chara, cmd); }
void SummonCharaCmd(cChara& chara, cRunCmd& cmd) { PerTenth<Charas>(chara, cmd); }
void SummonItemCmd(cChara& chara, cRunCmd& cmd) { PerTenth<Items>(chara, cmd); }

// One sword, whatever the command's time: its time is the swing's.
void SwordCmd(cChara& chara, cRunCmd& cmd) {
  if (!cmd.lpCmd) return;
  cEdCmd& def = *cmd.lpCmd;
  if (cmd.nCount == 0 && def.shot) {
    SoundIfVisible(chara, def);
    if (StageServices* stage = Stage()) stage->LaunchSword(chara, *def.shot);
  }
  if (cmd.nCount < 1) ++cmd.nCount;
}
