// Notices that data can raise again every frame (a refused code text, a cut
// loop, a music or picture file that cannot be read, a name outside the game
// folder): the game log gets each distinct line once per attempt at a stage,
// and when the attempt ends, how many times it came again. Outside an
// attempt (start-up, title, map) the same holds from one attempt to the
// next, or to the end of the run. The first lines of one attempt together
// stay within kAttemptNoticeBytes; what comes after is only counted (one
// line says so), and the end adds one count line for each line that came
// again and one for those not written. Hostile data can then never fill the
// disk with the log.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/log.h"

constexpr std::size_t kAttemptNoticeBytes = 4096;

// One notice line of the running attempt (a line feed is added).
void AttemptNotice(const char* format, ...) QM_PRINTF(1, 2);
// Writes the repeat counts of the attempt that ends; the next notice
// starts a new attempt.
void EndAttemptNotices();

// A notice that data can raise thousands of times a frame (a refused
// launch): its line is formatted and noted as AttemptNotice's the first
// time in an attempt; after that, until the attempt ends, a raise only
// counts one more repeat, without formatting or looking the line up.
class FrequentNotice {
 public:
  void operator()(const char* format, ...) QM_PRINTF(2, 3);

 private:
  std::uint64_t attempt_ = 0;  // the attempt it was noted in; 0 none
  std::size_t line_ = 0;       // its place among that attempt's lines
};
