// Characters of the sample stages that choose by random draws: which way
// to walk and when to jump are decided by conditions against the game's
// random numbers, so a recorded attempt replays the same only when the
// seed and every draw come back in the same order.
#pragma once

#include "data/defs/chara.h"
#include "data/event/condition.h"

// Holds when a draw from low..high comes out 0 (low <= 0 <= high).
cEdCond DrawComesOutZero(int low, int high);

// A harmless walker placed on cell (x, y): on every free turn it walks
// left or right for a short while, chosen by a draw, and now and then
// jumps, again by a draw.
cEdChara ChanceWalker(int x, int y);
