// Plays frame-number animations: a set of patterns, each a list of steps that
// show a frame for a number of ticks, ended by a control step (hold, loop,
// jump to another pattern). The owner calls Update once per tick and draws
// the frame it returns.
#pragma once

#include <memory>
#include <vector>

struct ANIMSTEP {
  int frame;     // >= 0 a frame number; < 0 a control step
  int duration;  // ticks; for the jump step the target pattern
  int flag;      // 1: the step cannot be interrupted by an unforced switch
};

// Control steps.
constexpr int kAnimHold = -1;  // back to the step before, shown forever
constexpr int kAnimLoop = -2;  // to step 0 of the same pattern
constexpr int kAnimJump = -3;  // to the pattern in the duration field
// The end of a pattern built from the project's animations and effects: the
// owner ends the animation when Update returns it; the player stays on it.
constexpr int kAnimEnd = -4;

using AnimPatternSteps = std::vector<ANIMSTEP>;
// A set of patterns, never changed once made: players and their copies share it.
using AnimPatternSet = std::shared_ptr<const std::vector<AnimPatternSteps>>;

class cAnimPattern {
 public:
  // Replaces all patterns. Each source lists (frame, duration, flag) triples;
  // its end is the first triple after the first whose frame is negative,
  // which becomes the pattern's control step. The array ends with a null.
  void Create(const int* const* patterns);
  // Replaces all patterns with prepared step lists.
  void Create(const std::vector<AnimPatternSteps>& patterns);
  // Replaces all patterns with a set made once (MakeAnimPatternSet); no copy.
  void Share(AnimPatternSet patterns) { patterns_ = std::move(patterns); }

  // 1 started, 0 refused (unforced while the current step is uninterruptible).
  int SetPattern(int pattern, int force);
  // As SetPattern, but the current pattern goes on without a restart.
  int ChangePattern(int pattern, int force);
  // Advances one tick; the frame to show (0 without patterns).
  int Update();
  int GetFrame() const;

  int CurrentPattern() const { return pattern_; }
  int CurrentStep() const { return step_; }
  int StepCounter() const { return counter_; }
  const std::vector<AnimPatternSteps>& Patterns() const;

 private:
  bool Empty() const { return !patterns_ || patterns_->empty(); }

  AnimPatternSet patterns_;
  int pattern_ = 0;
  int step_ = 0;
  int counter_ = 0;
};

// The patterns of a null-ended array of step triples, as Create reads them.
AnimPatternSet MakeAnimPatternSet(const int* const* patterns);
