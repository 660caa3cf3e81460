// The sample's meadow (default\stg4\meadow.stg4_000): a small stage without
// a time limit and without anything that hurts, where the hero can walk for
// as long as it likes among characters that choose by random draws; long
// recorded attempts are made here.
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "make_sample/compare.h"
#include "make_sample/sample.h"
#include "make_sample/sample_chance.h"
#include "make_sample/sample_defs.h"
#include "platform/os/files.h"
#include "platform/os/text.h"

namespace {

constexpr const char* kMeadowStage = "default\\stg4\\meadow.stg4_000";
constexpr int kWidth = 40, kHeight = 15;

cStageData Meadow(const cEdPalette& p) {
  cStageData s;
  s.name = Sjis("のはら");
  s.width = kWidth;
  s.height = kHeight;
  s.xMax = kWidth - 1;
  s.yMax = kHeight - 1;
  s.xMinLimited = s.xMaxLimited = s.yMinLimited = s.yMaxLimited = 1;
  // Objects may move anywhere on the map, margins included.
  s.outerExtents[0] = (kWidth + 20) * 32 - 640;
  s.outerExtents[1] = (kHeight + 20) * 32 - 640;
  s.timeLimitOn = 0;
  s.music = 1;
  s.musicLoop = 1;
  s.backgrounds[0].fill = 0;
  s.backgrounds[0].picture = "bmp\\back\\sky.bmp";
  s.backgrounds[0].xRatio = 0.25;
  s.itemPalette = {cEdItem(), SampleItem("ジェム", 4)};
  for (int x = 0; x < kWidth; ++x) s.placedBlocks.push_back(PlaceAt(p.blocks[1], x, kHeight - 1));
  // Walls at both ends keep everyone on the meadow; two ledges to jump on.
  for (int y = 0; y < kHeight - 1; ++y) {
    s.placedBlocks.push_back(PlaceAt(p.blocks[2], 0, y));
    s.placedBlocks.push_back(PlaceAt(p.blocks[2], kWidth - 1, y));
  }
  for (int x = 12; x < 16; ++x) s.placedBlocks.push_back(PlaceAt(p.blocks[2], x, 11));
  for (int x = 26; x < 30; ++x) s.placedBlocks.push_back(PlaceAt(p.blocks[2], x, 10));
  s.placedCharas = {PlaceAt(p.charas[1], 3, 12)};
  for (int x : {8, 17, 24, 33}) s.placedCharas.push_back(ChanceWalker(x, 12));
  for (int x = 5; x < kWidth - 2; x += 6) s.placedItems.push_back(PlaceAt(s.itemPalette[1], x, 12));
  s.SetHitCheckLevel(1);
  return s;
}

bool WriteMeadow(SampleGame& game) {
  if (!platform::MakeDirectory("default\\stg4") || game.context.commonPalette == nullptr) return false;
  cStageData stage = Meadow(*game.context.commonPalette);
  DataContext context = game.context;
  context.liveStage = &stage;
  DataContextScope scope(context);
  return stage.SaveFile(kMeadowStage);
}

bool CheckMeadow(SampleGame& game) {
  cStageData live, snapshot;
  cEdChara hero;
  DataContext context = game.context;
  context.liveStage = &live;
  DataContextScope scope(context);
  return LoadStageFile(kMeadowStage, 0, &snapshot, &hero) == 1 && FileHolds(kMeadowStage, RecordImage(live));
}

const SamplePartRegistrar registrar({41, "meadow stage", WriteMeadow, CheckMeadow});

}  // namespace
