// Notices that data can raise again every frame (a refused code text, a cut
// loop, a music, picture or sound file that cannot be read, a name outside
// the game folder): the game log gets each distinct line once per attempt
// at a stage, and when the attempt ends, how many times it came again.
// Outside an attempt (start-up, title, map) the same holds from one attempt
// to the next, or to the end of the run. The first lines of one attempt
// together stay within kAttemptNoticeBytes; what comes after is only
// counted (one line says so), and the end adds one count line for each line
// that came again and one for those not written. All these lines of one
// run together stay within kRunNoticeBytes, so that attempts which end at
// once cannot add up either: past it no notice line is written until the
// run ends, which says how many were left out. Hostile data can then never
// fill the disk with the log.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/log.h"

constexpr std::size_t kAttemptNoticeBytes = 4096;
constexpr std::size_t kRunNoticeBytes = 128 * 1024;

// One notice line of the running attempt (a line feed is added).
void AttemptNotice(const char* format, ...) QM_PRINTF(1, 2);
// Writes the repeat counts of the attempt that ends; the next notice
// starts a new attempt.
void EndAttemptNotices();
// The end of the run: ends the open attempt, writes how many notice lines
// the run's budget left out (nothing when none), then the counts of the
// closing notices' repeats. The next notice starts a new run.
void EndRunNotices();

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
