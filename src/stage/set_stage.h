// Parts of the stage set-up that tests and the play code reach directly.
#pragma once

#include <cstdint>
#include <vector>

class cStageData;

// The sub-steps (of n) in which shots are tested against characters, for
// m tests per frame: 1 marks a tested sub-step.
std::vector<std::int32_t> StageShotTestFlags(int n, int m);
// The stage music request of a set-up (bResetBgm: a new attempt's music).
void RequestStageMusic(int bResetBgm, const cStageData& stage);
