// The sample game's stages: a flat run, a vertical climb, and a crowded
// field with many placed characters and items. Each is written in the form
// its first load keeps, then read back through the stage loader.
#include <algorithm>
#include <iterator>
#include <string>

#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "make_sample/compare.h"
#include "make_sample/sample.h"
#include "make_sample/sample_chance.h"
#include "make_sample/sample_defs.h"
#include "make_sample/sample_play_cells.h"
#include "platform/os/files.h"
#include "platform/os/text.h"

namespace {

// Placed objects refer to the common palette (kind 1) or the stage's own
// (kind 2) through their parent; here they carry their values themselves.
cEdBlock Place(cEdBlock block, int x, int y) {
  block.x = static_cast<std::uint16_t>(x);
  block.y = static_cast<std::uint16_t>(y);
  return block;
}

// A common-palette character as start-up leaves it: the groups its switches
// name taken from its parent (the sample's palette is the current common
// palette here), the switches off.
cEdChara AsRead(const cEdPalette& p, std::size_t index) {
  cEdChara def = p.charas[index];
  def.ApplyInherit();
  std::fill(def.switches.begin(), def.switches.end(), 0);
  return def;
}

void CommonSettings(cStageData& s, const char* name, int width, int height) {
  s.name = Sjis(name);
  s.width = width;
  s.height = height;
  // Objects may go as far as the map's margins: the bounds are the stored
  // extents plus one screen.
  s.outerExtents[0] = width * 32;
  s.outerExtents[1] = height * 32;
  s.xMax = width - 1;
  s.yMax = height - 1;
  s.xMinLimited = s.xMaxLimited = s.yMinLimited = s.yMaxLimited = 1;
  // Objects may move anywhere on the map, margins included.
  s.outerExtents[0] = (width + 20) * 32 - 640;
  s.outerExtents[1] = (height + 20) * 32 - 640;
  s.music = 1;
  s.musicLoop = 1;
  s.timeLimitOn = 1;
  s.timeLimit = 300;
  // A touch costs the hero one HP, then a second and a half without harm
  // (per attacker, then after the hit: computer characters, then the hero).
  const std::int32_t invincible[4] = {30, 0, 30, 90};
  std::copy(std::begin(invincible), std::end(invincible), s.invincibility);
  s.backgrounds[0].fill = 0;
  s.backgrounds[0].picture = "bmp\\back\\sky.bmp";
  s.backgrounds[0].xRatio = 0.25;
  s.backgrounds.push_back(cStageBg());
  s.backgrounds[1].fill = 1;
  s.backgrounds[1].fillColour = 8;
  s.backgrounds[1].shown = 0;
  s.varNames.resize(4);
  s.varNames[1].name = Sjis("コイン");
  // The stage's own palette: a grass block, a stage enemy and a gem.
  s.blockPalette = {cEdBlock(), SampleBlock("草", 9, 1)};
  s.charaPalette = {cEdChara(), SampleChara("カエル", 46, 1)};
  s.charaPalette[1].flows = {SampleFlow(0, {SampleCmd(0, 10, {6, 0, 0, 0, 0}), SampleCmd(0, 1)})};
  s.itemPalette = {cEdItem(), SampleItem("ジェム", 4)};
}

cEdChara Hero(const cEdPalette& common, int x, int y) { return PlaceAt(common.charas[1], x, y); }

cStageData FlatRun(const cEdPalette& p) {
  cStageData s;
  CommonSettings(s, "草原", 120, 15);
  s.firstBanner = 1;  // the part banner, then the short one
  for (int x = 0; x < 120; ++x) {
    if (x % 37 == 20) continue;  // pits
    s.placedBlocks.push_back(Place(p.blocks[1], x, 14));
    s.placedBlocks.push_back(Place(p.blocks[2], x, 13));
  }
  for (int x = 10; x < 110; x += 12) s.placedBlocks.push_back(Place(p.blocks[3], x, 9));
  s.placedBlocks.push_back(Place(p.blocks[5], 55, 12));
  s.placedBlocks.push_back(Place(s.blockPalette[1], 60, 12));
  s.placedCharas = {Hero(p, 2, 12), PlaceAt(p.charas[2], 30, 12), PlaceAt(p.charas[2], 70, 12),
                    PlaceAt(p.charas[4], 112, 10), ChanceWalker(45, 12), ChanceWalker(100, 12)};
  s.placedItems = {PlaceAt(p.items[1], 15, 11), PlaceAt(p.items[1], 16, 11), PlaceAt(p.items[2], 90, 11)};
  s.SetHitCheckLevel(10);
  return s;
}

cStageData Climb(const cEdPalette& p) {
  cStageData s;
  CommonSettings(s, "塔", 20, 90);
  s.yScroll = 1;
  s.yAutoSpeed = -3;
  s.hitCheckLevel = 12;
  s.gravity = 0.35;
  for (int y = 0; y < 90; ++y) {
    s.placedBlocks.push_back(Place(p.blocks[2], 0, y));
    s.placedBlocks.push_back(Place(p.blocks[2], 19, y));
  }
  for (int y = 86; y > 2; y -= 4)
    for (int x = 2 + (y / 4) % 3 * 5; x < 8 + (y / 4) % 3 * 5; ++x) s.placedBlocks.push_back(Place(p.blocks[6], x, y));
  for (int x = 1; x < 19; ++x) s.placedBlocks.push_back(Place(p.blocks[1], x, 89));
  s.placedBlocks.push_back(Place(p.blocks[4], 10, 88));
  s.placedCharas = {Hero(p, 3, 87), PlaceAt(p.charas[3], 12, 60), PlaceAt(p.charas[3], 6, 30),
                    PlaceAt(p.charas[4], 10, 2), ChanceWalker(15, 88)};
  s.placedItems = {PlaceAt(p.items[3], 9, 50), PlaceAt(p.items[1], 4, 20)};
  s.SetHitCheckLevel(s.hitCheckLevel);
  return s;
}

cStageData Crowd(const cEdPalette& p) {
  cStageData s;
  CommonSettings(s, "にぎやかな森", 60, 20);
  s.frameRate = 50;
  s.hitPasses = 2;
  for (int x = 0; x < 60; ++x) s.placedBlocks.push_back(Place(x % 2 ? p.blocks[1] : s.blockPalette[1], x, 19));
  for (int x = 8; x < 56; x += 8) s.placedBlocks.push_back(Place(p.blocks[7], x, 15));
  s.placedCharas.push_back(Hero(p, 1, 17));
  const cEdChara little = AsRead(p, 5);
  for (int i = 0; i < 40; ++i) {
    const int kind = 2 + i % 2;
    // Every fourth slime is a small one.
    const cEdChara& def = i % 8 == 6 ? little : p.charas[static_cast<std::size_t>(kind)];
    s.placedCharas.push_back(PlaceAt(def, 4 + i, 10 + i % 8));
  }
  for (int i = 0; i < 6; ++i) s.placedCharas.push_back(PlaceAt(s.charaPalette[1], 10 + 7 * i, 18));
  for (int x : {25, 50}) s.placedCharas.push_back(ChanceWalker(x, 18));
  for (int i = 0; i < 50; ++i) {
    const std::vector<cEdItem>& items = i % 5 == 0 ? s.itemPalette : p.items;
    s.placedItems.push_back(PlaceAt(items[static_cast<std::size_t>(1 + i % 3) % items.size()], 3 + i, 12 + i % 6));
  }
  AddPlayCells(s, p.blocks[1], p.charas[2]);
  s.SetHitCheckLevel(s.hitCheckLevel);
  return s;
}

struct StageFile {
  const char* path;
  cStageData (*build)(const cEdPalette&);
};
const StageFile kStages[] = {
    {"default\\stg4\\field.stg4_000", FlatRun},
    {"default\\stg4\\tower.stg4_000", Climb},
    {"default\\stg4\\forest.stg4_000", Crowd},
};

bool WriteStages(SampleGame& game) {
  if (!platform::MakeDirectory("default\\stg4") || game.context.commonPalette == nullptr) return false;
  for (const StageFile& f : kStages) {
    cStageData stage = f.build(*game.context.commonPalette);
    // The stage validates against its own palette, as the live stage does.
    DataContext context = game.context;
    context.liveStage = &stage;
    DataContextScope scope(context);
    if (!stage.SaveFile(f.path)) return false;
  }
  return true;
}

bool CheckStages(SampleGame& game) {
  for (const StageFile& f : kStages) {
    cStageData live, snapshot;
    cEdChara hero;
    DataContext context = game.context;
    context.liveStage = &live;
    DataContextScope scope(context);
    if (LoadStageFile(f.path, 0, &snapshot, &hero) != 1) return false;
    if (!FileHolds(f.path, RecordImage(live))) return false;
    // Load, save, load again: the second reading writes the same bytes.
    auto file = cRecordFile::ForWriting(CurrentVersion);
    live.Save(*file);
    cStageData again;
    context.liveStage = &again;
    auto reread = cRecordFile::FromBytes(file->Bytes());
    if (!reread || !again.Load(*reread) || RecordImage(again) != file->Bytes()) return false;
  }
  return true;
}

const SamplePartRegistrar registrar({40, "stages", WriteStages, CheckStages});

}  // namespace
