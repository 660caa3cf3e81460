// An edge of a stage object's judge box (x, y, right, bottom): a double that
// reports its changes while its box is filed by the crowd index
// (stage/crowd_index.h). Whatever moves, grows or shrinks a filed box (a
// command of any character, a warp and its taking back, a push, a carry, a
// copy assigned over the object) goes through these edges, so the index
// learns of it without knowing who wrote. Reads are plain doubles.
#pragma once

#include <cstdint>

// What the filed edges reported. `round` names the current filing; an edge
// is watched while it carries that round, so that the index lets go of every
// edge at once (even of objects that no longer exist) by starting a new one.
struct FiledBoxWatch {
  std::uint64_t round = 1;
  std::uint64_t changes = 0;  // writes that changed a watched edge's value
  std::uint64_t blockFlagChanges = 0;  // characters that became, or stopped being, block characters
};
inline FiledBoxWatch filedBoxWatch;

class BoxEdge {
 public:
  BoxEdge() = default;
  BoxEdge(double value) : value_(value) {}  // NOLINT: an edge is used as a double
  // A copy is a new, unfiled object's edge: it takes the value only.
  BoxEdge(const BoxEdge& other) : value_(other.value_) {}
  BoxEdge& operator=(const BoxEdge& other) {
    Set(other.value_);
    return *this;
  }
  BoxEdge& operator=(double value) {
    Set(value);
    return *this;
  }
  BoxEdge& operator+=(double delta) {
    Set(value_ + delta);
    return *this;
  }
  BoxEdge& operator-=(double delta) {
    Set(value_ - delta);
    return *this;
  }
  operator double() const { return value_; }  // NOLINT
  double Value() const { return value_; }

  // Watched from now until the filing's round ends.
  void Watch() { round_ = filedBoxWatch.round; }

 private:
  void Set(double value) {
    // A value that compares unequal (a NaN always does) is a change.
    if (round_ == filedBoxWatch.round && value != value_) ++filedBoxWatch.changes;
    value_ = value;
  }

  double value_ = 0;
  std::uint64_t round_ = 0;
};

// Ends the current filing's round: no edge is watched until filed again.
inline void UnwatchFiledBoxes() { ++filedBoxWatch.round; }

// A character's definition was replaced: the index gathers its block
// characters afresh when one became, or stopped being, a block character.
inline void NoteBlockFlag(bool wasBlock, bool isBlock) {
  if (wasBlock != isBlock) ++filedBoxWatch.blockFlagChanges;
}
