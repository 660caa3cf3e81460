/*
 * Builds shared pattern sets from null-ended triple arrays and steps a player through them: Create
 * or Share installs a set, SetPattern restarts at step 0, and Update counts ticks, moving to the
 * next step and acting on any control step it lands on.
 */
#include "base/anim_pattern.h"

#include "base/checked_at.h"

AnimPatternSet MakeAnimPatternSet(const int* const* patterns) {
  auto set = std::make_shared<std::vector<AnimPatternSteps>>();
  for (const int* const* p = patterns; *p != nullptr; ++p) {
    const int* triples = *p;
    size_t k = 0;
    // k ends as the index of the first triple with a negative frame; for example, {5,3,0, 6,2,0,
    // -2,0,0} gives k = 2 and three steps, the last being the loop step.
    if (triples[0] >= 0) {
      k = 1;
      while (triples[k * 3] >= 0) ++k;
    }
    AnimPatternSteps steps(k + 1);
    for (size_t i = 0; i <= k; ++i)
      steps[i] = ANIMSTEP{triples[i * 3], triples[i * 3 + 1], triples[i * 3 + 2] & 0xFF};
    set->push_back(std::move(steps));
  }
  return set;
}

void cAnimPattern::Create(const int* const* patterns) {
  if (patterns == nullptr) return;
  patterns_ = MakeAnimPatternSet(patterns);
}

void cAnimPattern::Create(const std::vector<AnimPatternSteps>& patterns) {
  patterns_ = std::make_shared<const std::vector<AnimPatternSteps>>(patterns);
}

const std::vector<AnimPatternSteps>& cAnimPattern::Patterns() const {
  // A static empty list lets callers get a reference even when no set has been made.
  static const std::vector<AnimPatternSteps> kNone;
  return patterns_ ? *patterns_ : kNone;
}

int cAnimPattern::SetPattern(int pattern, int force) {
  if (!force && !Empty()) {
    const AnimPatternSteps& steps = CheckedAt(*patterns_, pattern_);
    if (!steps.empty() && CheckedAt(steps, step_).flag) return 0;
  }
  pattern_ = pattern;
  step_ = 0;
  counter_ = 0;
  return 1;
}

int cAnimPattern::ChangePattern(int pattern, int force) {
  if (pattern == pattern_) return 1;
  return SetPattern(pattern, force);
}

int cAnimPattern::Update() {
  if (Empty()) return 0;
  const AnimPatternSteps* steps = &CheckedAt(*patterns_, pattern_);
  if (steps->empty()) return 0;
  // The end step has no successor: stay on it.
  if (CheckedAt(*steps, step_).frame == kAnimEnd) return kAnimEnd;
  // Control steps are reached only through this advance; a hold steps back, and because counting
  // restarts, the step before repeats every duration ticks.
  if (++counter_ >= CheckedAt(*steps, step_).duration) {
    counter_ = 0;
    ++step_;
    const ANIMSTEP& next = CheckedAt(*steps, step_);
    if (next.frame == kAnimJump) {
      // The jump's target pattern is held in its duration field, so steps is read again for the
      // new pattern.
      SetPattern(next.duration, 1);
      steps = &CheckedAt(*patterns_, pattern_);
    } else if (next.frame == kAnimLoop) {
      step_ = 0;
    } else if (next.frame == kAnimHold) {
      --step_;
    }
  }
  if (steps->empty()) return 0;
  return CheckedAt(*steps, step_).frame;
}

int cAnimPattern::GetFrame() const {
  if (Empty()) return 0;
  const AnimPatternSteps& steps = CheckedAt(*patterns_, pattern_);
  if (steps.empty()) return 0;
  return CheckedAt(steps, step_).frame;
}
