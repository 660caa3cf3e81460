#include "make_sample/sample_chance.h"

#include "data/event/sub_records.h"
#include "make_sample/sample_defs.h"

namespace {

// Stage variable compared with the draw: no sample flow writes it, so it
// stays 0.
constexpr int kZeroStageVariable = 1000;
constexpr int kStatusCond = 4, kComparedVariable = 1, kStageStore = 1, kRandomSource = 1, kEqual = 0;
constexpr int kStraightMove = 2, kJump = 10, kLeft = 2, kRight = 3;

cEdCmd Walk(int direction) {
  cEdCmd walk = SampleCmd(0, kStraightMove);
  walk.Validate();
  CreateSubRecord(walk.move);
  walk.move->direction = static_cast<std::int8_t>(direction);
  walk.move->speed = 12;
  walk.time = 4;  // tenths of a second
  return walk;
}

}  // namespace

cEdCond DrawComesOutZero(int low, int high) {
  cEdCond c;
  c.kind = kStatusCond;
  c.compared = kComparedVariable;
  c.varScope = kStageStore;
  c.varIndex = kZeroStageVariable;
  c.op = kEqual;
  c.valueSource = kRandomSource;
  c.randomLow = low;
  c.randomHigh = high;
  return c;
}

cEdChara ChanceWalker(int x, int y) {
  cEdChara c = SampleChara("きまぐれ", 46, 1);
  c.maxHp = 5;
  // Both walks share switch 1: the left one starts when its draw comes out
  // 0, otherwise the right one does.
  cEdFlow left = SampleFlow(0, {Walk(kLeft)});
  left.switchLetter = 1;
  left.conds = {DrawComesOutZero(0, 1)};
  cEdFlow right = SampleFlow(0, {Walk(kRight)});
  right.switchLetter = 1;
  cEdCmd jump = SampleCmd(0, kJump);
  jump.Validate();  // the kind's parameter count
  if (jump.params.size() > 2) jump.params[2] = 3;  // height in half blocks
  cEdFlow hop = SampleFlow(0, {jump});
  hop.switchLetter = 2;
  hop.conds = {DrawComesOutZero(0, 40)};
  c.flows = {left, right, hop};
  c.x = static_cast<std::uint16_t>(x);
  c.y = static_cast<std::uint16_t>(y);
  return c;
}
