/*
 * Tests key conditions against an input's sequence buffers, where entry 0 of each buffer is the
 * current run and later entries are older runs with their lengths in frames. KeyCondNow looks only
 * at current states. MatchKeySequence walks the conditions backwards in time: the last must hold
 * now, and one cursor per key then moves back by the frames each match measured, with ShiftCursors
 * turning frame offsets into buffer runs. An earlier condition that does not match at once is
 * searched for up to gap frames further back.
 */
#include "chara/key_sequence.h"

#include "base/checked_at.h"
#include "data/event/condition.h"

namespace {

const SequenceBuffer& BufferOf(const cInput& input, int key) {
  // Keys below kDirectionSequences are directions; the rest index the button buffer after that
  // offset.
  if (key < kDirectionSequences) return CheckedAt(input.m_vecDirectionSeq, key);
  return CheckedAt(input.m_vecButtonSeq, key - kDirectionSequences);
}

// The direction read for a key of a facing-relative condition while the
// character faces left: 1 and 2, 5 and 7, 6 and 8 swap.
int MirroredKey(int key) {
  switch (key) {
    case 1: return 2;
    case 2: return 1;
    case 5: return 7;
    case 7: return 5;
    case 6: return 8;
    case 8: return 6;
    default: return key;
  }
}

int KeysOf(const cEdKeyCond& cond) {
  // Keys past kKeyCount are ignored; a shorter list checks only the keys it has.
  return static_cast<int>(cond.keys.size() < kKeyCount ? cond.keys.size() : kKeyCount);
}

bool ModeResult(int mode, int matches, int mismatches) {
  // Rule 0 needs no mismatch, rule 1 at least one match and rule 2 exactly one (two matching keys
  // fail); any other rule always passes.
  switch (mode) {
    case 0: return mismatches == 0;
    case 1: return matches > 0;
    case 2: return matches == 1;
    default: return true;
  }
}

}  // namespace

bool KeyCondNow(const cInput& input, const cEdKeyCond& cond) {
  int matches = 0;
  int mismatches = 0;
  for (int key = 0; key < KeysOf(cond); ++key) {
    const int requirement = cond.keys[static_cast<std::size_t>(key)];
    // A key with requirement 0 counts neither way, so a condition with every key at 0 passes rule
    // 0 and fails rules 1 and 2.
    if (requirement == 0) continue;
    const bool on = BufferOf(input, key)[0].state != 0;
    if ((requirement == 1 && on) || (requirement == 2 && !on)) {
      ++matches;
      // Rule 1 needs only one match, so the loop stops at the first.
      if (cond.rule == 1) break;
    } else {
      ++mismatches;
    }
  }
  return ModeResult(cond.rule, matches, mismatches);
}

int FirstDirectionHeld(const cInput& input) {
  for (int key = 0; key < kDirectionSequences; ++key)
    if (BufferOf(input, key)[0].state != 0) return key;
  return 0;
}

bool KeyEntryMatches(const SequenceEntry& entry, std::int64_t frames, const cEdKeyCond& cond, int requirement) {
  // Off needs the entry off and at least one frame into it; on needs the entry on and, unless
  // anyTime, frames inside the inclusive min to max window.
  if (requirement == 2) return entry.state == 0 && frames > 0;
  if (requirement != 1 || entry.state == 0) return false;
  if (cond.anyTime) return frames > 0;
  return cond.minFrames <= frames && frames <= cond.maxFrames;
}

int ShiftCursors(KeyCursors& cursors, const cInput& input, std::int64_t delta) {
  constexpr int kOldest = kSequenceLength - 1;
  for (int key = 0; key < kKeyCount; ++key) {
    const SequenceBuffer& buffer = BufferOf(input, key);
    KeyCursor& cursor = cursors[static_cast<std::size_t>(key)];
    // frames is how far into the run the moment lies: with a current run of 10, shifting by -4
    // gives 6, and shifting by -12 gives -2, which moves to run 1 and adds its length (5), giving
    // 3.
    cursor.frames += delta;
    if (delta <= 0) {
      while (cursor.frames < 0 && cursor.index < kOldest) {
        ++cursor.index;
        cursor.frames += buffer[static_cast<std::size_t>(cursor.index)].frames;
      }
      // Past the oldest run the cursor stays on it with its frames below
      // zero: no duration matches a moment before the history began.
      if (cursor.frames == 0 && cursor.index < kOldest) {
        ++cursor.index;
        cursor.frames = buffer[static_cast<std::size_t>(cursor.index)].frames;
      }
    } else {
      // Going forward, frames above the run's length spill into newer runs: index 1 at 7 frames
      // with a run of 5 becomes index 0 at 2.
      while (cursor.index > 0 && cursor.frames > buffer[static_cast<std::size_t>(cursor.index)].frames) {
        cursor.frames -= buffer[static_cast<std::size_t>(cursor.index)].frames;
        --cursor.index;
      }
    }
  }
  // Always 1.
  return 1;
}

bool KeySequenceMatcher::MatchKeyCond(const cEdKeyCond& cond, const KeyCursors& cursors,
                                      std::int64_t& measured) const {
  measured = 0;
  int matches = 0;
  int mismatches = 0;
  for (int key = 0; key < KeysOf(cond); ++key) {
    const int requirement = cond.keys[static_cast<std::size_t>(key)];
    if (requirement == 0) continue;
    // Only direction keys of facing-relative conditions are mirrored, and only when the matcher
    // mirrors.
    const int read = (cond.relative && mirror_ && key < kDirectionSequences) ? MirroredKey(key) : key;
    const KeyCursor& cursor = cursors[static_cast<std::size_t>(read)];
    const SequenceEntry& entry = BufferOf(input_, read)[static_cast<std::size_t>(cursor.index)];
    if (!KeyEntryMatches(entry, cursor.frames, cond, requirement)) {
      ++mismatches;
      continue;
    }
    ++matches;
    const std::int64_t f = cursor.frames;
    switch (cond.rule) {
      case 0:
        if (f != 0 && (measured == 0 || f < measured)) measured = f;
        break;
      case 1:
        if (f > measured) measured = f;
        break;
      default: measured = f; break;
    }
  }
  return ModeResult(cond.rule, matches, mismatches);
}

bool KeySequenceMatcher::MatchKeySequence(const std::vector<cEdKeyCond>& conds, int gap, bool matchedBefore) const {
  if (conds.empty()) return true;
  KeyCursors cursors;
  // Each cursor starts at the current run at its full length, that is, now.
  for (int key = 0; key < kKeyCount; ++key) cursors[static_cast<std::size_t>(key)] = {0, BufferOf(input_, key)[0].frames};

  std::size_t i = conds.size() - 1;
  std::int64_t measured = 0;
  // The last condition must hold now; a flow that matched before needs nothing more.
  if (!MatchKeyCond(conds[i], cursors, measured)) return false;
  if (matchedBefore) return true;
  while (i > 0) {
    // Moves back by the frames the later condition has lasted, to the moment it began: a last
    // condition held for 6 frames moves every cursor 6 back.
    ShiftCursors(cursors, input_, -measured);
    --i;
    const cEdKeyCond& cond = conds[i];
    if (MatchKeyCond(cond, cursors, measured)) continue;
    if (gap <= 0) return false;
    bool found = false;
    int moved = 0;
    // Searches one frame at a time, at most gap frames earlier.
    while (moved < gap) {
      ShiftCursors(cursors, input_, -1);
      ++moved;
      if (MatchKeyCond(cond, cursors, measured)) {
        found = true;
        break;
      }
    }
    if (found) continue;
    // Not found: the cursors return to where the later condition began and go one frame further
    // forward. The condition must hold there, and unless overlap is allowed the later condition
    // must not also hold at that moment.
    ShiftCursors(cursors, input_, moved);
    ShiftCursors(cursors, input_, 1);
    if (!MatchKeyCond(cond, cursors, measured)) return false;
    std::int64_t nextMeasured = 0;
    if (!allowOverlap_ && MatchKeyCond(conds[i + 1], cursors, nextMeasured)) return false;
  }
  return true;
}
