// Stand-ins for the handlers still to come: the game wait and the message
// (message windows and the pause loop), and the effect,
// character effect, screen effect, picture and screen colour commands. Each
// ends its command at once and changes nothing, so that flows using them
// run through.
#include "chara/cmd_handlers.h"
#include "chara/run_flow.h"

namespace {

// Run() counts the sub-step down after the handler: 1 finishes it.
void EndAtOnce(cRunCmd& cmd) { cmd.nRest = 1; }

}  // namespace

#define QM_BOTH_STANDIN(name)                          \
  void name(cChara&, cRunCmd& cmd) { EndAtOnce(cmd); } \
  void name##Event(cChara&, cEdCmd&) {}

QM_BOTH_STANDIN(EffectCmd)
QM_BOTH_STANDIN(CharaEffectCmd)
QM_BOTH_STANDIN(ScreenEffectCmd)
QM_BOTH_STANDIN(PictureCmd)
QM_BOTH_STANDIN(ScreenColorCmd)
