// The replay and progress steps at the start of every stage attempt, in
// the order the stage set-up runs them.
#pragma once

#include <cstdint>
#include <string>

class cReplayStageSection;

// Outside playback: a new seed from the clock; with replay recording on,
// the progress snapshots and the replays rotate and the current replay
// starts over with that seed. In playback: the replay file at stagePath is
// read again first when the stage is loaded (a failure posts WM_CLOSE and
// sets *loaded false when given: the caller stops, for the stage was not
// read), the replay's seed is taken and its playback rewound. Last,
// srand(seed).
std::int32_t StartAttemptRecords(bool playback, bool loadStage, const std::string& stagePath,
                                 cReplayStageSection& stage, bool* loaded = nullptr);

// Both replays emptied: stage play begins from another scene, or the next
// part of a chained stage loads.
void ClearReplays();
