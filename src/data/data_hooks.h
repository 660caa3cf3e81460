// What the data asks of the floors above it, each filled once at start from
// their registration (stage play's, the roof's); until then the default
// answer stands.
#pragma once

#include <cstdint>

class cEdBlock;

// The evaluation of a block's conditions against the hero with its mode
// (CheckBlockCond). Stage play installs it; until then no condition holds.
using BlockCondEvaluator = bool (*)(const cEdBlock& block);
void SetBlockCondEvaluator(BlockCondEvaluator evaluator);

// Whether a replay is being played back (KindToCode). Without a reader no
// replay is playing.
using PlaybackReader = bool (*)();
void SetKindToCodePlayback(PlaybackReader reader);
// The file version of the replay being played back, from the player
// records (KindToCode). Without a reader a replay counts as current.
using ReplayVersionReader = std::uint32_t (*)();
void SetKindToCodeReplayVersion(ReplayVersionReader reader);
