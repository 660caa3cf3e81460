// Distance conditions: the one-axis spans they compare, and the display of
// every distance condition's area over the stage (for designing stages).
#pragma once

#include <cstdint>

class cChara;
class cEdCond;
class cStageObj;
struct DDSURFACEDATA;

// A distance condition's distance in dots: half-blocks x 16 + dots, kept
// within +-2^30 so that the spans built from it cannot overflow.
int ConditionDistance(const cEdCond& cond);

// The span around [start, start + size]: from its middle, reaching back by
// half the size and `before` when `before` is not 0, and forward by half the
// size and `after` when `after` is not 0; with both 0 and `wholeWhenZero`
// the whole span.
void JudgeSpan(int& outStart, int& outEnd, int start, int size, int before, int after, bool wholeWhenZero);

// Whether the target's span [bltLeft + trueToX, bltRight - trueToX] meets
// the judged span of `self`. The foot check keeps the target span's end at
// bltRight when its judge box reaches the bottom of its drawing.
bool DumpJudgeSpan(const cStageObj& self, int spanStart, int spanSize, int bltLeft, int bltRight, int trueToX,
                   int before, int after, bool wholeWhenZero, bool footCheck, const cStageObj& target);

// The span test of a distance condition: the character's drawn box on one
// axis (vertical for the Y shapes) extended by before/after, against the
// subject's judge box on that axis.
bool JudgeSubjectSpan(const cChara& chara, const cChara& subject, bool vertical, int before, int after,
                      bool wholeWhenZero);

// Draws the areas of the distance conditions of every character on the
// screen (their appearance conditions and their flows' start conditions).
void DrawDistanceAreas(DDSURFACEDATA* target);
// One condition's area; true when something was drawn.
bool DrawDistanceArea(DDSURFACEDATA* target, cChara& chara, const cEdCond& cond, int counter);
