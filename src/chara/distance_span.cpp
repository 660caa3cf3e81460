/*
 * Computes the one-axis spans that distance conditions compare, and draws every distance
 * condition's area over the stage. DrawDistanceAreas advances the shared colour counter. It then
 * walks each shown hero and computer character in two primitive batches, first through its
 * appearance conditions and then through its flows' start conditions. DrawDistanceArea draws one
 * condition's lines or circle from ConditionDistance and JudgeSpan, the same span code that
 * JudgeSubjectSpan and DumpJudgeSpan use for the test itself, so the drawn lines follow the judged
 * span.
 */
#include "chara/distance_span.h"

#include <cstdint>
#include <list>
#include <vector>

#include "base/log.h"
#include "base/shell_state.h"
#include "chara/chara.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/flow_settings.h"
#include "chara/hero.h"
#include "data/event/condition.h"
#include "data/event/flow.h"
#include "media/gfx/blit.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/sprite_batch.h"
#include "media/gfx/surface_table.h"

namespace {

// The frame counter of the area colours: 0..31, a colour step every 8.
int areaCounter = 0;

// Eight base colour indices four apart, picked by the condition's varScope & 7; the counter's
// offset of 0..3 never reaches the next base.
constexpr int kAreaPalette[8] = {208, 212, 216, 220, 224, 228, 232, 236};
// DirectDraw's effect work surface, free between the characters' effects.
constexpr int kAreaWorkSurface = 68;

// Under DirectDraw with the fixed-colour setting the counter stops and the colour offset stays 0.
bool EightBitFixed() { return !bUseD3D && FixedAreaColours(); }

void DrawConds(DDSURFACEDATA* target, cChara& chara, const std::vector<cEdCond>& conds) {
  for (const cEdCond& cond : conds)
    if (cond.kind == 7) DrawDistanceArea(target, chara, cond, areaCounter);
}

template <class F>
void ForEachShownChara(F&& f) {
  CharaWorld& w = World();
  auto visit = [&](cChara& c) {
    // Defeated or off-screen characters draw nothing; heroes are visited before computer
    // characters, so the latter's areas are drawn after.
    if (c.defeated || !c.IsOnScreen()) return;
    f(c);
  };
  if (w.heroes)
    for (cHero& h : *w.heroes) visit(h);
  if (w.charas)
    for (cCpuChara& c : *w.charas) visit(c);
}

// A circle of the area. Under DirectDraw one of radius 65 or more is the
// 64-pixel circle of a 129 x 129 work image stretched to its size.
void DrawAreaCircle(DDSURFACEDATA* target, int cx, int cy, int radius, DWORD colour) {
  constexpr int kDirectRadius = 64;
  constexpr int kSide = 2 * kDirectRadius + 1;
  DDSURFACEDATA* work = &SurfaceTable[kAreaWorkSurface];
  // Direct3D, radii up to 64 and a work surface smaller than 129 x 129 draw directly; radius 200
  // instead stretches the 129 square to 400 x 400 at (cx - 200, cy - 200).
  if (bUseD3D || radius <= kDirectRadius || work->nWidth < kSide || work->nHeight < kSide) {
    DDDrawCircle(target, cx, cy, radius, colour);
    return;
  }
  DDFillRect(work, 0, 0, kSide, kSide, 0);
  DDDrawCircle(work, kDirectRadius, kDirectRadius, kDirectRadius, colour);
  DDBltStretch(target, cx - radius, cy - radius, 2 * radius, 2 * radius, work, 0, 0, kSide, kSide, 1);
}

}  // namespace

int ConditionDistance(const cEdCond& cond) {
  // Value 3 and index 5 give 3 x 16 + 5 = 53 dots.
  const std::int64_t d = std::int64_t{cond.value} * 16 + cond.sourceVarIndex;
  constexpr std::int64_t kLimit = std::int64_t{1} << 30;
  return static_cast<int>(d > kLimit ? kLimit : d < -kLimit ? -kLimit : d);
}

void JudgeSpan(int& outStart, int& outEnd, int start, int size, int before, int after, bool wholeWhenZero) {
  // In 64 bits, kept to the int range: far objects and long distances never overflow.
  auto fit = [](std::int64_t v) {
    return static_cast<int>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
  };
  // Start 100, size 32, before 48, after 0, not whole: half 16, middle 116, span 52..116. Both 0
  // with wholeWhenZero gives 100..132, without it the point 116..116; size 33 still gives
  // 100..132.
  const std::int64_t half = size / 2;
  const std::int64_t mid = std::int64_t{start} + half;
  if (before == 0 && after == 0 && wholeWhenZero) {
    outStart = fit(mid - half);
    outEnd = fit(mid + half);
    return;
  }
  outStart = fit(mid - (before != 0 ? half : 0) - before);
  outEnd = fit(mid + (after != 0 ? half : 0) + after);
}

bool DumpJudgeSpan(const cStageObj& self, int spanStart, int spanSize, int bltLeft, int bltRight, int trueToX,
                   int before, int after, bool wholeWhenZero, bool footCheck, const cStageObj& target) {
  int judgeLeft = 0, judgeRight = 0;
  JudgeSpan(judgeLeft, judgeRight, spanStart, spanSize, before, after, wholeWhenZero);
  // A debugging trace: to the error log, which is off unless switched on.
  if (self.controlKind == 1)
    ErrorLogF("Addr = %u\nnJudgeLeft(Up) = %d, nJudgeRight(Down) = %d\nnTargetBltLeft(Up) = %d, "
              "nTargetBltRight(Down) = %d, nTargetTrueToX(Y) = %d\nnLenghLeft(Up) = %d, nLenghRight(Down) = %d",
              static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&self)), judgeLeft, judgeRight, bltLeft,
              bltRight, trueToX, before, after);
  // The target span is inset by trueToX at both ends, and the overlap test includes its edges.
  const std::int64_t targetStart = std::int64_t{bltLeft} + trueToX;
  std::int64_t targetEnd = std::int64_t{bltRight} - trueToX;
  // Unless the strict setting is on, a vertical target whose judge height plus inset reaches its
  // draw height keeps its full bottom, with no inset.
  if (!StrictDistanceSpan() && footCheck &&
      (std::int64_t{target.judgeHeight} - 1) + trueToX + 1 >= target.drawHeight)
    targetEnd = bltRight;
  return judgeLeft <= targetEnd && targetStart <= judgeRight;
}

bool JudgeSubjectSpan(const cChara& chara, const cChara& subject, bool vertical, int before, int after,
                      bool wholeWhenZero) {
  if (vertical)
    return DumpJudgeSpan(chara, chara.screenTop, chara.drawHeight, subject.screenTop,
                         subject.screenTop + subject.drawHeight - 1, subject.drawInsetY, before, after, wholeWhenZero,
                         true, subject);
  return DumpJudgeSpan(chara, chara.screenLeft, chara.drawWidth, subject.screenLeft,
                       subject.screenLeft + subject.drawWidth - 1, subject.drawInsetX, before, after, wholeWhenZero,
                       false, subject);
}

void DrawDistanceAreas(DDSURFACEDATA* target) {
  // 32 calls make a full cycle, and the colour offset counter / 8 steps through 0..3.
  if (!EightBitFixed()) areaCounter = (areaCounter + 1) % 32;
  DDBeginPrimitive();
  ForEachShownChara([&](cChara& c) {
    // A once-only character whose appearance is met no longer shows its appearance areas;
    // checkOnce flows skip theirs the same way.
    if (c.def.once && c.appearanceMet) return;
    DrawConds(target, c, c.def.conds);
  });
  DDEndPrimitive();
  DDBeginPrimitive();
  ForEachShownChara([&](cChara& c) {
    for (const cEdFlow& flow : c.def.flows) {
      if (flow.checkOnce && c.appearanceMet) continue;
      DrawConds(target, c, flow.conds);
    }
  });
  DDEndPrimitive();
}

bool DrawDistanceArea(DDSURFACEDATA* target, cChara& chara, const cEdCond& cond, int counter) {
  // Comparison mode 0 draws nothing; mode 2 draws only during test play.
  if (cond.compared == 0 || (cond.compared == 2 && !TestPlay.load())) return false;
  if (!chara.present) {
    // A character that is not present shows areas only for conditions with valueSource set, and
    // its screen box is refreshed before it is read.
    if (!cond.valueSource) return false;
    chara.UpdateScreenBox();
  }
  // Hidden: by a command this frame, or by its definition ("透明").
  if (!cond.sourceSubject && (chara.hidden || chara.def.transparent)) return false;
  // varScope 9 with counter 20: 9 & 7 = 1 picks 212, plus 20 / 8 = 2, giving 214.
  const int colour = kAreaPalette[cond.varScope & 7] + (EightBitFixed() ? 0 : counter / 8);
  const int d = ConditionDistance(cond);
  // Shapes 1 and 4 reach toward lower coordinates when facing is 0 and toward higher ones
  // otherwise; 2 and 5 reach the other way; 0 and 3 reach both ways.
  const bool left = chara.facing == 0;
  int from = 0, to = 0;
  auto vertical = [&](int before, int after, bool whole) {
    JudgeSpan(from, to, chara.screenLeft, chara.drawWidth, before, after, whole);
    DDFillRect(target, from, 0, 1, 480, static_cast<DWORD>(colour));
    DDFillRect(target, to, 0, 1, 480, static_cast<DWORD>(colour));
  };
  auto horizontal = [&](int before, int after, bool whole) {
    JudgeSpan(from, to, chara.screenTop, chara.drawHeight, before, after, whole);
    DDFillRect(target, 0, from, 640, 1, static_cast<DWORD>(colour));
    DDFillRect(target, 0, to, 640, 1, static_cast<DWORD>(colour));
  };
  switch (cond.shape) {
    case 0: vertical(d, d, true); break;
    case 1: vertical(left ? d : 0, left ? 0 : d, false); break;
    case 2: vertical(left ? 0 : d, left ? d : 0, false); break;
    case 3: horizontal(d, d, true); break;
    case 4: horizontal(left ? d : 0, left ? 0 : d, false); break;
    case 5: horizontal(left ? 0 : d, left ? d : 0, false); break;
    case 6:
      DrawAreaCircle(target, chara.screenLeft + chara.drawWidth / 2, chara.screenTop + chara.drawHeight / 2, d,
                     static_cast<DWORD>(colour));
      break;
    default: break;
  }
  return true;
}
