// A flow running on a character and one command instance of it. For now
// they hold what the parameter changes need: the flow's list of recorded
// changes and the reset of a command instance that applies them.
#pragma once

#include <cstdint>
#include <vector>

#include "data/event/param_catalogue.h"

class cChara;
class cEdCmd;
class cEdFlow;

// One entry of a flow's animation schedule: a command's animation that
// starts at an elapsed sub-step count of the flow.
struct AnimSchedule {
  std::int32_t startTime = 0;
  std::int32_t anime = 0;
  std::int32_t startOffset = 0;
  std::int32_t length = 0;
  std::int32_t commandFrames = 0;
  std::int32_t hold = 0;
};

class cRunFlow {
 public:
  // What the characters' animations read of a running flow.
  std::int32_t nKey = 0;      // serial number within the character
  std::int32_t bRun = 0;
  std::int32_t bPause = 0;
  std::int32_t nElapsed = 0;  // sub-steps stepped since the start
  std::vector<AnimSchedule> vecAnimSched;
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

  cEdCmd& Def() const { return def_; }
  // Ends a movement at its destination.
  void StopVelocity() {
    dVx = 0;
    dVy = 0;
  }

  // Per-kind state that the characters' steering and jumps read and write.
  std::int32_t nTime = 0;   // duration in sub-steps
  std::int32_t nRest = 0;   // sub-steps left; 0 not started
  std::int32_t nCount = 0;
  std::int32_t bStarted = 0;
  std::int32_t nDirection = 0;
  std::int32_t nOffsetX = 0, nOffsetY = 0;
  double dSpeed = 0;
  double dVx = 0, dVy = 0;
  double dJumpSpeed = 0;

 private:
  cEdCmd& def_;
  cChara& chara_;
  cRunFlow* flow_;
};
