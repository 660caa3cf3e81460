// Key conditions of flows against an input device's sequence buffers (ten
// direction and nine button histories, newest run first): whether one
// condition holds now, and whether a sequence of conditions was entered in
// order within the allowed gaps.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kit/input.h"

class cEdKeyCond;

constexpr int kKeyCount = 19;  // 10 directions, then 9 buttons

// A moment in the past of one key: a run of its history and the frames into
// that run.
struct KeyCursor {
  int index = 0;
  std::int64_t frames = 0;
};
using KeyCursors = std::array<KeyCursor, kKeyCount>;

// The condition against the current states only (no mirroring, no duration).
bool KeyCondNow(const cInput& input, const cEdKeyCond& cond);
// The first direction (0..9) whose current state is on; 0 when none is.
int FirstDirectionHeld(const cInput& input);

// One history entry at f frames into it against a requirement (1 on, 2 off).
bool KeyEntryMatches(const SequenceEntry& entry, std::int64_t frames, const cEdKeyCond& cond, int requirement);

// Moves every cursor by delta frames: back in time for delta <= 0 (stopping
// at the oldest run), forward for delta > 0 (stopping at the newest run).
int ShiftCursors(KeyCursors& cursors, const cInput& input, std::int64_t delta);

// Matching a key sequence; `mirror` reads the facing-relative directions of
// a character facing left.
class KeySequenceMatcher {
 public:
  KeySequenceMatcher(const cInput& input, bool mirror, bool allowOverlap)
      : input_(input), mirror_(mirror), allowOverlap_(allowOverlap) {}

  // The condition at the cursors; measured receives the frames its keys
  // have lasted there (by its mode: the smallest nonzero, the largest, or
  // the last).
  bool MatchKeyCond(const cEdKeyCond& cond, const KeyCursors& cursors, std::int64_t& measured) const;
  // The sequence ending now, each earlier condition found at most `gap`
  // frames before the next one began. `matchedBefore` (a continuous flow
  // that matched at its last test) needs only the last condition now.
  bool MatchKeySequence(const std::vector<cEdKeyCond>& conds, int gap, bool matchedBefore) const;

 private:
  const cInput& input_;
  bool mirror_;
  bool allowOverlap_;
};
