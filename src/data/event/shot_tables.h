// The shot engine's vocabulary: names of launch patterns, motion kinds and
// summon options, and the descriptors of the three pattern-specific and the
// three motion-specific parameters of a shot definition. The parameter
// change command takes those parameters' limits from here. Labels are source
// text (UTF-8); Sjis() gives the stored form; name lists end with an empty
// entry.
#pragma once

#include "data/tables/param_info.h"

constexpr int kLaunchKinds = 6;
constexpr int kMotionKinds = 10;

// Parameter i (0..2) of launch pattern k at k x 3 + i.
extern const cParamInfo FormationParamTable[kLaunchKinds * 3];
// Parameter i (0..2) of motion kind k at k x 3 + i.
extern const cParamInfo MoveTypeParamTable[kMotionKinds * 3];

extern const char* const LaunchKindNames[kLaunchKinds + 1];
extern const char* const LaunchRefNames[4];
extern const char* const MotionKindNames[kMotionKinds + 1];
extern const char* const BlockSummonModeNames[4];
extern const char* const SummonPaletteNames[3];
extern const char* const CommonPaletteNames[2];
extern const char* const SummonGroupNames[4];
