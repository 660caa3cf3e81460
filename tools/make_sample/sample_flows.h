// The sample game's behaviour: the flows of its characters and the event
// commands of its items, with commands of both families. The character and
// item definitions of the palettes take them from here.
#pragma once

#include <vector>

#include "data/event/flow.h"

// The hero's last flows move it by keys: walking left and right, jumping.
constexpr std::size_t kHeroMoveFlows = 3;

struct SampleFlows {
  std::vector<cEdFlow> hero;
  std::vector<cEdFlow> slime;
  std::vector<cEdCmd> coinEvents;  // event commands of a picked-up coin
};

// Built against the sample database (its sounds, animations and effects).
SampleFlows BuildSampleFlows();
