// The forest's play features: a pit in the ground, a spring that also gives
// an item, a conveyor, a cell that gives an item to whoever stands on it, a
// deadly cell on the way and a block character to ride over the pit.
#include <algorithm>

#include "data/stage/stage_data.h"
#include "make_sample/sample_defs.h"
#include "make_sample/sample_play_cells.h"

namespace {
constexpr int kGround = 19;
constexpr int kSpring = 1, kConveyorRight = 5;

void RemoveBlock(cStageData& s, int x, int y) {
  std::erase_if(s.placedBlocks, [&](const cEdBlock& b) { return b.x == x && b.y == y; });
}

cEdBlock& GroundCell(cStageData& s, const cEdBlock& like, int x) {
  RemoveBlock(s, x, kGround);
  cEdBlock b = like;
  b.x = static_cast<std::uint16_t>(x);
  b.y = static_cast<std::uint16_t>(kGround);
  s.placedBlocks.push_back(b);
  return s.placedBlocks.back();
}
}  // namespace

void AddPlayCells(cStageData& s, const cEdBlock& ground, const cEdChara& walker) {
  // A conveyor under the hero's start, carrying to the right.
  for (int x : {0, 1, 3, 4}) {
    cEdBlock& belt = GroundCell(s, ground, x);
    belt.special = kConveyorRight;
    belt.specialX = 20;
  }
  // A spring three half-blocks high that also gives the stage's gem.
  cEdBlock& spring = GroundCell(s, ground, 2);
  spring.special = kSpring;
  spring.specialX = 6;
  spring.itemKind = 2;
  spring.itemIndex = 1;
  // A cell that gives the gem to whoever stands on it.
  cEdBlock& giver = GroundCell(s, ground, 5);
  giver.itemKind = 2;
  giver.itemIndex = 1;
  // A pit, with a block character hanging in it to ride across.
  for (int x = 7; x < 11; ++x) RemoveBlock(s, x, kGround);
  cEdChara lift = walker;
  lift.name = "lift";
  lift.blockChara = 1;
  lift.flying = 1;  // it hangs in the pit instead of falling
  lift.x = 8;
  lift.y = static_cast<std::uint16_t>(kGround);
  s.placedCharas.push_back(lift);
  // A second pit, without a way across.
  for (int x = 13; x < 16; ++x) RemoveBlock(s, x, kGround);
  // A deadly cell on the ground further on.
  cEdBlock deadly = SampleBlock("トゲ", 12, 2);
  deadly.x = 34;
  deadly.y = static_cast<std::uint16_t>(kGround - 1);
  s.placedBlocks.push_back(deadly);
}
