// The sample's shot gallery: one screen where a computer character fires
// each launch pattern and each motion kind on a timer, one swings a sword,
// one summons blocks in toggle mode, items lie on cells and one character
// carries an item.
#include "make_sample/sample_shots.h"

#include <string>

#include "data/event/sub_records.h"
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

// Builds a command of the given kind, validates it, gives it a new shot sub-record and overwrites
// that record with a copy of shot, then sets the command's time field last.
cEdCmd ShotCommand(int kind, int time, const cEdShot& shot) {
  cEdCmd cmd = SampleCmd(0, kind);
  cmd.Validate();
  CreateSubRecord(cmd.shot);
  *cmd.shot = shot;
  cmd.time = static_cast<std::int16_t>(time);
  return cmd;
}

// Defaults shared by Pattern, MotionShot and the carrier: a single forward shot with speed 30,
// power 1, block pass on and a life limit of 25. The callers overwrite the count, the life and the
// graphic where they need to.
cEdShot Base(int graphic) {
  cEdShot d;
  d.nShotCount = 1;
  d.nDirection = 0;  // forward
  d.nGraphic = static_cast<std::int16_t>(graphic);
  d.nSpeed = 30;
  d.bLifeLimit = 1;
  d.nLife = 25;
  d.nPower = 1;
  d.nBlockPass = 1;
  return d;
}

// A flying computer character that runs one command over and over.
cEdChara Gunner(const char* name, int graphic, int facing, const cEdCmd& cmd) {
  // Each gunner is built from the same sample character and made flying, group 2 and 99 HP. Its
  // one flow holds only cmd.
  cEdChara c = SampleChara(name, graphic, 1);
  c.flying = 1;
  c.group = 2;
  c.facing = static_cast<std::uint8_t>(facing);
  c.maxHp = 99;
  c.flows = {SampleFlow(0, {cmd})};
  return c;
}

// The kind is used both as the graphic and as the launch kind. Kinds outside 0 to 5 keep Base's
// single shot; for example, kind 2 fires 5 shots with formation value 20.
cEdShot Pattern(int kind) {
  cEdShot d = Base(kind);
  d.nLaunchKind = static_cast<std::int8_t>(kind);
  switch (kind) {
    case 0: d.nShotCount = 3, d.nFormation[0] = 1; break;  // a row
    case 1: d.nShotCount = 3; break;                       // a column
    case 2: d.nShotCount = 5, d.nFormation[0] = 20; break;  // a fan
    case 3:
      d.nShotCount = 4, d.nFormation[0] = 1, d.nFormation[1] = 2, d.nFormation[2] = 2;
      d.nRefKind = 1, d.nDirection = 7;  // from the top edge through the hero
      break;
    case 4: d.nShotCount = 8; break;                                       // a ring
    case 5: d.nShotCount = 6, d.nFormation[0] = 4, d.nRefKind = 2; break;  // converging
    default: break;
  }
  return d;
}

// The graphic is 30 plus the kind, so kind 4 uses graphic 34 with motion parameters 2 and 30. The
// life is raised from 25 to 40. Kind 0, and any kind above 9, keeps the default parameters.
cEdShot MotionShot(int kind) {
  cEdShot d = Base(30 + kind);
  d.nMotion = static_cast<std::int8_t>(kind);
  d.nLife = 40;
  switch (kind) {
    case 1: case 3: case 9: d.nMotionParam[0] = 4; break;
    case 2: d.nMotionParam[0] = 4, d.nMotionParam[1] = 0; break;
    case 4: case 6: d.nMotionParam[0] = 2, d.nMotionParam[1] = 30; break;
    case 5: case 7: d.nMotionParam[0] = 2, d.nMotionParam[1] = 30, d.nMotionParam[2] = 0; break;
    case 8: d.nMotionParam[0] = 2, d.nMotionParam[1] = 8; break;
    default: break;
  }
  if (kind == 3 || kind == 6) d.nLinkSlot = 0;  // target slot 1: the hero
  return d;
}

cStageData Gallery(const cEdPalette& p) {
  cStageData s;
  s.name = Sjis("ショットの見本");
  s.width = 20;
  s.height = 15;
  s.xMax = 19;
  s.yMax = 14;
  // Shots and objects may go anywhere on the map, margins included.
  s.outerExtents[0] = (s.width + 20) * 32 - 640;
  s.outerExtents[1] = (s.height + 20) * 32 - 640;
  s.timeLimitOn = 0;
  s.backgrounds[0].fill = 1;
  s.backgrounds[0].fillColour = 8;
  s.blockPalette = {cEdBlock(), SampleBlock("石", 2, 1)};
  s.charaPalette = {cEdChara()};
  s.itemPalette = {cEdItem(), SampleItem("ジェム", 4)};
  // Row 14 is the floor across all 20 columns, and the hero starts on it at (1,12).
  for (int x = 0; x < 20; ++x) s.placedBlocks.push_back(PlaceAt(p.blocks[1], x, 14));
  s.placedCharas.push_back(PlaceAt(p.charas[1], 1, 12));
  // The launch gunners sit on row 1 at x = 2, 5, 8, 11, 14 and 17, with the facing alternating by
  // k%2. Each runs command kind 11 with time 10.
  for (int k = 0; k < kSampleLaunchKinds; ++k)
    s.placedCharas.push_back(PlaceAt(Gunner("砲台", 31, k % 2, ShotCommand(11, 10, Pattern(k))), 2 + 3 * k, 1));
  // The motion gunners form two rows of five. Kinds 0 to 4 sit on row 5 at x = 1, 3, 5, 7, 9, and
  // kinds 5 to 9 sit on row 8. For example, k = 7 gives (5,8).
  for (int k = 0; k < kSampleMotionKinds; ++k)
    s.placedCharas.push_back(
        PlaceAt(Gunner("砲台", 31, 1, ShotCommand(11, 10, MotionShot(k))), 1 + 2 * (k % 5), 5 + 3 * (k / 5)));
  // The sword is a default shot except for motion 1 and power 1, fired through command kind 12
  // with time 5.
  cEdShot sword;
  sword.nMotion = 1;
  sword.nPower = 1;
  s.placedCharas.push_back(PlaceAt(Gunner("剣士", 16, 0, ShotCommand(12, 5, sword)), 14, 12));
  // Three summoned blocks come from stage palette entry 1, the stone, through command kind 13 with
  // time 0.
  cEdShot blocks;
  blocks.nShotCount = 3;
  blocks.nLaunchKind = 1;  // a column beside the summoner
  blocks.nDirection = 0;
  blocks.nBlockMode = 2;
  blocks.nSummonPalette = 1;
  blocks.nSummonIndex = 1;
  blocks.bFlipOffsetX = 0;
  s.placedCharas.push_back(PlaceAt(Gunner("石工", 16, 1, ShotCommand(13, 0, blocks)), 16, 11));
  cEdChara carrier = Gunner("運び屋", 16, 0, ShotCommand(11, 10, Base(1)));
  carrier.extra = 1;  // carries placed item 1
  s.placedCharas.push_back(PlaceAt(carrier, 18, 12));
  s.placedCharas.push_back(ChanceWalker(12, 12));
  // Item index 1 is the stage's own gem at (18,12), the same cell as the carrier.
  s.placedItems = {PlaceAt(p.items[1], 4, 12), PlaceAt(s.itemPalette[1], 18, 12), PlaceAt(p.items[3], 7, 12),
                   PlaceAt(p.items[2], 10, 12)};
  s.SetHitCheckLevel(2);
  return s;
}

// Fails early if the directory cannot be made or there is no common palette. The copied context
// points its live stage at the gallery while the scope exists, so the save sees this stage.
bool WriteShots(SampleGame& game) {
  if (!platform::MakeDirectory("default\\stg4") || game.context.commonPalette == nullptr) return false;
  cStageData stage = Gallery(*game.context.commonPalette);
  DataContext context = game.context;
  context.liveStage = &stage;
  DataContextScope scope(context);
  return stage.SaveFile(kSampleShotStage);
}

// Passes only when the loader returns 1 into the live stage and the file's bytes match the record
// image of what was loaded.
bool CheckShots(SampleGame& game) {
  cStageData live, snapshot;
  cEdChara hero;
  DataContext context = game.context;
  context.liveStage = &live;
  DataContextScope scope(context);
  return LoadStageFile(kSampleShotStage, 0, &snapshot, &hero) == 1 && FileHolds(kSampleShotStage, RecordImage(live));
}

const SamplePartRegistrar registrar({41, "shot gallery", WriteShots, CheckShots});

}  // namespace
