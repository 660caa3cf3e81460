// Prepared character-effect and screen-effect entries: the start state of
// the effect animators of stage play, one per effect and variant. An entry
// names its element by effect number and variant (0 the loaded list, 1 the
// working list, whose start and end values are swapped), never by pointer.
#pragma once

#include <cstdint>

class cDatabase;

struct CharaEffectParam {
  std::int16_t number = 0;
  int variant = 0;
  int mode = 0;
  int repeat = 0;
  int reservedCounter = 0;
  std::int32_t start = 0, end = 0;
  double current = 0;
  double step = 0;
  double counter = 0;
  std::int32_t duration = 0;  // tenths of a second
  std::int32_t work1 = 0, work2 = 0;
};

struct ScrEffectParam {
  int number = 0;
  int variant = 0;
  int mode = 0;
  int repeat = 0;
  int reservedCounter = 0;
  double current = 0;
  double shake = 0;
  double step = 0;
  int work1 = 0, work2 = 0;
  int fixed = 0;
  double counter = 0;
  int duration = 0;
};

// Prepares entry for character effect n of the loaded list (variant 0) or
// the working list (variant 1, whose element gets start and end swapped).
void BuildCharaEffectParam(CharaEffectParam& entry, int n, int variant, cDatabase& db);
// The same for screen effect n.
void BuildScrEffectParam(ScrEffectParam& entry, int n, int variant, cDatabase& db);
