// The turn command: faces left, right, towards or away from a target, or
// towards or away from the wall last touched. Only a fixed-direction
// character is turned; a free one faces where it moves.
#include <cstdint>

#include "base/checked_at.h"
#include "chara/chara.h"
#include "chara/cmd_dispatch.h"
#include "chara/cmd_handlers.h"
#include "chara/cmd_move_math.h"
#include "chara/run_flow.h"
#include "data/event/command.h"
#include "chara/sound_requests.h"

void TurnCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  if (!cmd.lpCmd || !FixedDirection(chara)) return;
  const cEdCmd& def = *cmd.lpCmd;
  if (cmd.nCount == 0) {
    const int how = CheckedAt(def.params, 0);
    if (how >= 2 && how <= 9) {
      const int slot = (how - 2) / 2;
      const cChara* target = slot < static_cast<int>(chara.targets.size()) ? chara.targets[static_cast<std::size_t>(slot)]
                                                                            : nullptr;
      // An empty slot is tried again on the next sub-step, uncounted and
      // silent: the sound plays once a target is there, not on every
      // sub-step of the wait.
      if (!target) return;
      SendStageSoundRequest(def.sound);
      const bool targetRight = target->x + target->judgeWidth / 2.0 > chara.x + chara.judgeWidth / 2.0;
      const bool toward = how % 2 == 0;
      chara.facing = (targetRight == toward) ? 1 : 0;
    } else {
      SendStageSoundRequest(def.sound);
      if (how == 0) chara.facing = 0;
      else if (how == 1) chara.facing = 1;
      else if (how == 10 || how == 11) {
        // The side of the last wall the map collision met (0 left, 1 right),
        // kept after the contact itself has ended.
        const int side = chara.motion.wallSide == 1 ? 1 : 0;
        chara.facing = how == 10 ? side : 1 - side;
      }
    }
  }
  TenthDue(cmd);
}
