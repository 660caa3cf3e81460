// Stand-ins for the handlers of the commands that move, fight, summon, show
// and sound: each ends its command at once and changes nothing, so that
// flows using them run through. The command handlers replace them kind by
// kind.
#include "chara/cmd_handlers.h"
#include "chara/run_flow.h"

namespace {

// Run() counts the sub-step down after the handler: 1 finishes it.
void EndAtOnce(cRunCmd& cmd) { cmd.nRest = 1; }

}  // namespace

#define QM_FLOW_STANDIN(name) \
  void name(cChara&, cRunCmd& cmd) { EndAtOnce(cmd); }
#define QM_BOTH_STANDIN(name)                          \
  void name(cChara&, cRunCmd& cmd) { EndAtOnce(cmd); } \
  void name##Event(cChara&, cEdCmd&) {}

QM_BOTH_STANDIN(GameWaitCmd)
QM_BOTH_STANDIN(MessageCmd)
QM_BOTH_STANDIN(SetTargetCmd)
QM_BOTH_STANDIN(EffectCmd)
QM_BOTH_STANDIN(CharaEffectCmd)
QM_BOTH_STANDIN(ScreenEffectCmd)
QM_BOTH_STANDIN(PictureCmd)
QM_BOTH_STANDIN(ScreenColorCmd)
