// A flow running on a character and one command instance of it. For now
// they hold what the parameter changes need: the flow's list of recorded
// changes and the reset of a command instance that applies them.
#pragma once

#include "data/event/param_catalogue.h"

class cChara;
class cEdCmd;
class cEdFlow;

class cRunFlow {
 public:
  // The running character's own copy of the flow definition.
  cEdFlow* flow = nullptr;
  // Changes recorded by arrange commands, in order, for the next command.
  ParamChangeList paramChanges;
};

class cRunCmd {
 public:
  cRunCmd(cEdCmd& definition, cChara& chara, cRunFlow* flow) : def_(definition), chara_(chara), flow_(flow) {}

  // Starts the instance anew. Any command but the arrange command takes the
  // flow's recorded changes into its definition, and the list is emptied.
  void Reset();

 private:
  cEdCmd& def_;
  cChara& chara_;
  cRunFlow* flow_;
};
