// Three crowd stages, each with a row of block characters on the ground, a
// walker on each and one beside it, 24 computer characters in all, where
// the block characters' boxes change in the middle of the walkers' pass by
// what the walkers on them do:
//   crowd_grow    make the nearest block character giant and shrink it
//                 again, through a target slot;
//   crowd_warp    start a block character's flow that warps it onto its
//                 nearest neighbour, where it is blocked and taken back;
//   crowd_launch  summon block characters onto the one they stand on, where
//                 the launch is blocked and taken back, and above themselves,
//                 where they stay for a second.
// The plain walks and the grids must play them alike. Reached by file name
// only (FreeStage or the command line), like the commands stage.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "data/event/sub_records.h"
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "make_sample/compare.h"
#include "make_sample/sample.h"
#include "make_sample/sample_defs.h"
#include "platform/os/files.h"
#include "platform/os/text.h"

namespace {

constexpr int kWidth = 30, kHeight = 15;
constexpr int kGroundRow = 13;  // the row on the ground blocks
constexpr int kWalkerGroup = 1, kBlockGroup = 2;
constexpr int kWarpFlowId = 5;

// Flow command kinds used here.
enum Kind { kWait = 1, kWalk = 3, kSummonChara = 14, kFlowOp = 16, kWarp = 20, kSetTarget = 21, kState = 23 };
constexpr int kStageStartTrigger = 21;

cEdCmd Instant(int kind, std::initializer_list<std::int32_t> params = {}) {
  cEdCmd c = SampleCmd(0, kind, params);
  c.noWait = 1;
  return c;
}

cEdCmd Wait(int tenths) {
  cEdCmd c = SampleCmd(0, kWait);
  c.time = static_cast<std::int16_t>(tenths);
  return c;
}

cEdCmd Walk(int tenths) {
  cEdCmd c = SampleCmd(0, kWalk);
  c.time = static_cast<std::int16_t>(tenths);
  CreateSubRecord(c.move);
  c.move->speed = 10;
  return c;
}

// Target slot 1 := the nearest present character of the block characters'
// group, the acting one left out.
cEdCmd TargetNearestBlock() {
  cEdCmd c = Instant(kSetTarget);
  c.params.assign(16, 0);
  c.params[1] = 2;  // the nearest of a group
  c.params[2] = kBlockGroup;
  c.params[4] = 1;  // every present one
  c.params[5] = 1;  // not the acting character
  return c;
}

cEdFlow Flow(int trigger, std::vector<cEdCmd> cmds, int id = 0) {
  cEdFlow f;
  f.trigger = static_cast<std::uint8_t>(trigger);
  f.cmds = std::move(cmds);
  f.id = static_cast<std::uint8_t>(id);
  return f;
}

cEdChara Walker(std::vector<cEdCmd> cmds) {
  cEdChara c = SampleChara("群衆", 16, 1);
  c.animeSet = 1;
  c.maxHp = 50;
  c.group = kWalkerGroup;
  c.activityRange = 3;  // active wherever the camera is
  c.flows = {Flow(0, std::move(cmds))};
  return c;
}

cEdChara GroundBlock() {
  cEdChara c = SampleChara("踏み台", 46, 1);
  // Not flying: a flying block character never blocks a warp or a launch.
  c.blockChara = 1;
  c.maxHp = 50;
  c.group = kBlockGroup;
  c.activityRange = 3;
  return c;
}

// Walkers that grow the nearest block character twofold and shrink it.
cEdChara Grower() {
  return Walker({TargetNearestBlock(), Instant(kState, {1, 5, 2, 0, 0}), Wait(5), Walk(5),
                 Instant(kState, {1, 5, 1, 0, 0}), Wait(5)});
}

// A block character whose flow (started by the stage and by walkers) warps
// it onto its nearest neighbour: always blocked, so always taken back.
cEdChara WarpingBlock() {
  cEdChara c = GroundBlock();
  cEdCmd warp = Instant(kWarp);
  CreateSubRecord(warp.move);
  warp.move->specMode = 1;  // onto target slot 1
  c.flows = {Flow(kStageStartTrigger, {TargetNearestBlock(), warp}, kWarpFlowId)};
  return c;
}

cEdChara WarpStarter() {
  return Walker({TargetNearestBlock(), Instant(kFlowOp, {0, 2, kWarpFlowId, 1}), Wait(3)});
}

// Summons the stage's block character (palette entry 1) `rowsUp` rows above.
cEdCmd SummonBlock(int rowsUp) {
  cEdCmd c = Instant(kSummonChara);
  CreateSubRecord(c.shot);
  c.shot->nShotCount = 1;
  c.shot->nSummonPalette = 1;
  c.shot->nSummonIndex = 1;
  c.shot->nOffsetY = static_cast<std::int16_t>(-32 * rowsUp);
  c.shot->bRangeLimit = 1;
  c.shot->nRange = 10;  // a second
  return c;
}

// On a block character: one launch onto it (taken back), one above itself
// (kept).
cEdChara Launcher() { return Walker({SummonBlock(-1), Wait(3), SummonBlock(2), Wait(12)}); }

struct CrowdStage {
  const char* file;
  const char* name;
  cEdChara block;
  cEdChara worker;  // the walker on each block character that changes them
};

cStageData Crowd(const cEdPalette& p, const CrowdStage& crowd) {
  cStageData s;
  s.name = Sjis(crowd.name);
  s.width = kWidth;
  s.height = kHeight;
  s.xMax = kWidth - 1;
  s.yMax = kHeight - 1;
  s.xMinLimited = s.xMaxLimited = s.yMinLimited = s.yMaxLimited = 1;
  s.outerExtents[0] = (kWidth + 20) * 32 - 640;
  s.outerExtents[1] = (kHeight + 20) * 32 - 640;
  s.timeLimitOn = 0;
  s.backgrounds[0].fill = 0;
  s.backgrounds[0].picture = "bmp\\back\\sky.bmp";
  s.backgrounds[0].xRatio = 0.5;
  for (int x = 0; x < kWidth; ++x) s.placedBlocks.push_back(PlaceAt(p.blocks[1], x, kHeight - 1));
  for (int y = 0; y < kHeight - 1; ++y) {
    s.placedBlocks.push_back(PlaceAt(p.blocks[2], 0, y));
    s.placedBlocks.push_back(PlaceAt(p.blocks[2], kWidth - 1, y));
  }
  s.charaPalette = {cEdChara(), GroundBlock()};
  cEdChara hero = p.charas[1];
  hero.invincible = 1;
  s.placedCharas = {PlaceAt(hero, 2, 13)};
  const cEdChara plainWalker = Walker({Walk(8), Wait(2)});
  // Eight block characters three blocks apart, a worker on each, and a
  // walker beside it or coming down beside it: 24 computer characters.
  for (int i = 0; i < 8; ++i) {
    const int x = 4 + 3 * i;
    s.placedCharas.push_back(PlaceAt(crowd.block, x, kGroundRow));
    s.placedCharas.push_back(PlaceAt(crowd.worker, x, kGroundRow - 1));
    s.placedCharas.push_back(PlaceAt(plainWalker, x + 1, i % 2 == 0 ? kGroundRow : kGroundRow - 3));
  }
  s.SetHitCheckLevel(2);
  return s;
}

std::vector<CrowdStage> CrowdStages() {
  return {{"default\\stg4\\crowd_grow.stg4_000", "巨大化の群れ", GroundBlock(), Grower()},
          {"default\\stg4\\crowd_warp.stg4_000", "ワープの群れ", WarpingBlock(), WarpStarter()},
          {"default\\stg4\\crowd_launch.stg4_000", "召喚の群れ", GroundBlock(), Launcher()}};
}

bool WriteCrowdStages(SampleGame& game) {
  if (!platform::MakeDirectory("default\\stg4") || game.context.commonPalette == nullptr) return false;
  for (const CrowdStage& crowd : CrowdStages()) {
    cStageData stage = Crowd(*game.context.commonPalette, crowd);
    DataContext context = game.context;
    context.liveStage = &stage;
    DataContextScope scope(context);
    if (!stage.SaveFile(crowd.file)) return false;
  }
  return true;
}

bool CheckCrowdStages(SampleGame& game) {
  for (const CrowdStage& crowd : CrowdStages()) {
    cStageData live, snapshot;
    cEdChara hero;
    DataContext context = game.context;
    context.liveStage = &live;
    DataContextScope scope(context);
    if (LoadStageFile(crowd.file, 0, &snapshot, &hero) != 1 || !FileHolds(crowd.file, RecordImage(live)))
      return false;
  }
  return true;
}

const SamplePartRegistrar registrar({46, "crowd stages", WriteCrowdStages, CheckCrowdStages});

}  // namespace
