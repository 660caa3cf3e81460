// The shot, sword and summon commands around the shot engine: the sound
// and the action period; the engine builds the objects.
#include "chara/chara.h"
#include "chara/cmd_dispatch.h"
#include "chara/cmd_handlers.h"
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

// Per tenth: the action on the first sub-step and every tenth after.
template <void (*Act)(cChara&, int, cEdShot&)>
void PerTenth(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  if (!cmd.lpCmd) return;
  cEdCmd& def = *cmd.lpCmd;
  if (cmd.nCount == 0 && def.shot) {
    SoundIfVisible(chara, def);
    Act(chara, FlowInputDirection(ctx.flow), *def.shot);
  }
  TenthDue(cmd);
}

void Fire(cChara& chara, int inputKind, cEdShot& shot) {
  if (StageServices* stage = Stage()) stage->FireShots(chara, inputKind, shot);
}
void Blocks(cChara& chara, int inputKind, cEdShot& shot) {
  if (StageServices* stage = Stage()) stage->SummonBlocks(chara, inputKind, shot);
}
void Charas(cChara& chara, int inputKind, cEdShot& shot) {
  if (StageServices* stage = Stage()) stage->SummonCharas(chara, inputKind, shot);
}
void Items(cChara& chara, int inputKind, cEdShot& shot) {
  if (StageServices* stage = Stage()) stage->SummonItems(chara, inputKind, shot);
}

}  // namespace

void ShotCmd(const CommandContext& ctx) { PerTenth<Fire>(ctx); }
void SummonBlockCmd(const CommandContext& ctx) { PerTenth<Blocks>(ctx); }
void SummonCharaCmd(const CommandContext& ctx) { PerTenth<Charas>(ctx); }
void SummonItemCmd(const CommandContext& ctx) { PerTenth<Items>(ctx); }

// One sword, whatever the command's time: its time is the swing's.
void SwordCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  if (!cmd.lpCmd) return;
  cEdCmd& def = *cmd.lpCmd;
  if (cmd.nCount == 0 && def.shot) {
    SoundIfVisible(chara, def);
    if (StageServices* stage = Stage()) stage->LaunchSword(chara, *def.shot);
  }
  if (cmd.nCount < 1) ++cmd.nCount;
}
