// The jump command's sub-step on each kind of character (character slot 20).
#include <cmath>
#include <cstdint>

#include "base/checked_at.h"
#include "chara/chara.h"
#include "chara/chara_math.h"
#include "chara/chara_world.h"
#include "chara/cmd_dispatch.h"
#include "chara/cmd_handlers.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "chara/run_flow.h"
#include "chara/stage_services.h"
#include "data/event/command.h"
#include "data/system/stage_settings.h"
#include "chara/sound_requests.h"

namespace {

std::int32_t P(const cEdCmd& cmd, int i) { return CheckedAt(cmd.params, static_cast<std::size_t>(i)); }

// On a block (the cell under the feet at the last collision) or riding a
// block character. Not the contact flags: every sub-step clears them before
// the flows run, so a landing would never be seen.
bool StandsOnSomething(const cChara& c) { return c.IsSupported(); }

// The command's sound, under its on-screen rule.
void PlayCommandSound(const cChara& chara, const cEdCmd& cmd, bool anyVisibility) {
  if (!anyVisibility && cmd.soundOnScreen && !chara.onScreen) return;
  SendStageSoundRequest(cmd.sound);
}

void TakeOff(cChara& c, cRunCmd& cmd, double speed) {
  cmd.bStarted = 1;
  c.vy = speed;
  c.motion.jumping = 1;
  c.motion.jumpStarted = 1;
  c.riding = 0;
}

bool LastSubStepOfFrame() {
  const StageServices* stage = Stage();
  if (!stage) return true;
  return stage->CurSubStep() + 1 >= SubSteps();
}

}  // namespace

void JumpCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  chara.motion.screenLockX = 0;
  chara.motion.screenLockY = 0;
  chara.StartJump(cmd, ctx.flow);
  cmd.nCount = WrapAdd(cmd.nCount, 1);
}

void cChara::StartJump(cRunCmd& /*cmd*/, const cRunFlow* /*flow*/) {}

void cCpuChara::StartJump(cRunCmd& cmd, const cRunFlow* /*flow*/) {
  if (!cmd.lpCmd) return;
  const cEdCmd& def = *cmd.lpCmd;
  if (settings::OldJump()) {
    if (!IsAirborne()) {
      PlayCommandSound(*this, def, true);
      TakeOff(*this, cmd, cmd.dJumpSpeed);
    }
    return;
  }
  if (!cmd.bStarted) {
    if (!IsAirborne()) {
      PlayCommandSound(*this, def, false);
      TakeOff(*this, cmd, cmd.dJumpSpeed);
    } else if (cmd.nCount >= 4 * SubSteps()) {
      // Still in the air four frames on: the jump is given up.
      cmd.bStarted = 1;
      motion.jumpLock = 0;
      knocked = 0;
      cmd.nRest = 0;
    }
    return;
  }
  if (StandsOnSomething(*this)) {
    motion.jumpLock = 0;
    knocked = 0;
    cmd.nRest = 0;
  }
}

void cHero::StartJump(cRunCmd& cmd, const cRunFlow* flow) {
  if (!cmd.lpCmd || Floats() || jumpDone) return;
  // The release flag (set after eight frames without ground) belongs to one
  // stay in the air: back on the ground the key works again. Kept, no jump
  // after the first long one could ever take off.
  if (StandsOnSomething(*this) && vy >= 0) jumpRelease = 0;
  const cEdCmd& def = *cmd.lpCmd;
  const int S = SubSteps();
  const int mode = P(def, 0);
  const int keyState = RunningFlowKeyState(flow, input);
  const bool held = mode == 0 || keyState == 1;
  if (mode == 2) {
    const double s = std::fabs(pushVx);
    const double hi = P(def, 1) / (10.0 * S);
    const double lo = P(def, 3) / (10.0 * S);
    double height = P(def, 2);
    if (s >= hi) {
      height = P(def, 2);
    } else if (s <= lo) {
      height = P(def, 4);
    } else {
      // hi > s > 0 here, so the division is safe.
      height = std::trunc((static_cast<double>(P(def, 2)) - P(def, 4)) * (s / hi) + P(def, 4));
    }
    cmd.dJumpSpeed = JumpSpeed(height * 16);
  }
  int& heightFixed = motion.jumpStarted;
  if (held && !jumpRelease) {
    ++jumpHold;
    if (jumpHold >= cmd.nTime && (vy < 0 || riding) && jumpReady && !motion.jumpLock &&
        (!heightFixed || riding)) {
      heightFixed = 1;
      jumpReady = 0;
    } else if (!motion.falling && jumpHold <= S && (!heightFixed || riding) && jumpReady && !motion.jumpLock &&
               !knocked && !cmd.bStarted) {
      // Jumping whichever sub-step this is; off a block character the
      // takeoff itself waits for the frame's last sub-step.
      motion.jumping = 1;
      if (!riding) {
        vy = cmd.dJumpSpeed;
        cmd.bStarted = 1;
        SendStageSoundRequest(def.sound);
      } else if (LastSubStepOfFrame()) {
        riding = 0;
        vy = cmd.dJumpSpeed * static_cast<double>(1.02f);
        cmd.bStarted = 1;
        SendStageSoundRequest(def.sound);
      }
    }
  } else {
    if (jumpHold >= 1 && jumpHold <= cmd.nTime - 1 && !heightFixed && !motion.jumpLock && !jumpRelease && !knocked) {
      riding = 0;
      if (vy < 0) vy *= 0.3;
      heightFixed = 1;
    }
    jumpHold = 0;
    jumpReady = 1;
    motion.jumpLock = 0;
  }
  if (StandsOnSomething(*this) && vy >= 0) {
    const bool hasKeys = keyState != -1;
    if (!hasKeys || !held) {
      jumpHold = 0;
      jumpReady = 1;
      motion.jumpLock = 0;
      knocked = 0;
      cmd.bStarted = 0;
      if (hasKeys) cmd.nRest = 0;
    }
  }
  jumpDone = 1;
}
