// The player's character: a character with its own list of recorded
// parameter changes, which its event commands (item pick-ups, the hero's
// event lists) use in place of a running flow's list.
#pragma once

#include <vector>

#include "chara/chara.h"
#include "data/event/param_catalogue.h"

class cEdCmd;

class cHero : public cChara {
 public:
  // Runs event commands in order. An event arrange command records its
  // parameters in the hero's list; before any other command the recorded
  // changes are applied to it and the list is emptied. (The commands'
  // handlers come with the characters' code.)
  void RunEventCmds(std::vector<cEdCmd>& cmds);

  ParamChangeList paramChanges;
};
