// Notices that data can raise again every frame (a refused code text, a cut
// loop, an item list nested too deep): the game log gets each distinct line
// once per attempt at a stage, and when the attempt ends, how many times it
// came again. All the lines of one attempt together stay within
// kAttemptNoticeBytes; what comes after is only counted. Hostile data can
// then never fill the disk with the log.
#pragma once

#include <cstddef>

#include "base/log.h"

constexpr std::size_t kAttemptNoticeBytes = 4096;

// One notice line of the running attempt (a line feed is added).
void AttemptNotice(const char* format, ...) QM_PRINTF(1, 2);
// Writes the repeat counts of the attempt that ends; the next notice
// starts a new attempt.
void EndAttemptNotices();
