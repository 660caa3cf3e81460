// The sample game's common palette: ground and trap blocks, the hero and
// the enemies with their flows, and the items with their pick-up commands.
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "data/tables/path_table.h"
#include "make_sample/compare.h"
#include "make_sample/sample.h"
#include "make_sample/sample_defs.h"
#include "platform/text.h"

namespace {

cEdPalette samplePalette;
cStageData clearedStage;

void BuildBlocks(std::vector<cEdBlock>& blocks) {
  blocks = {cEdBlock(),
            SampleBlock("地面", 3, 1),
            SampleBlock("レンガ", 1, 1),
            SampleBlock("ハテナ", 5, 1),
            SampleBlock("トゲ", 4, 2),
            SampleBlock("ジャンプ台", 6, 1),
            SampleBlock("雲", 8, 0),
            SampleBlock("ベルト", 7, 1)};
  blocks[3].itemKind = 1;  // holds a coin of this palette
  blocks[3].itemIndex = 1;
  blocks[5].special = 1;
  blocks[5].specialX = 8;
  blocks[6].layer = 1;
  blocks[7].special = 5;
  blocks[7].specialX = 20;
  blocks[7].exceptGroup = 2;
  blocks[2].markShown = 1;
  blocks[2].markNumber = 16;
}

void BuildCharas(std::vector<cEdChara>& charas) {
  cEdChara hero = SampleChara("勇者", 1, 0);
  hero.group = 0;
  hero.maxHp = 3;
  hero.charaId = 1;
  cEdCmd jump = SampleCmd(0, 10, {8, 0, 0, 0, 0});
  jump.sound = 1;
  cEdCmd shot = SampleCmd(0, 11);
  CreateSubRecord(shot.shot);
  shot.time = 3;
  cEdFlow attack = SampleFlow(0, {shot});
  attack.keyConds.resize(1);
  attack.keyConds[0].keys[10] = 1;  // the first button pressed
  hero.flows = {SampleFlow(21, {SampleCmd(0, 35, {1})}), attack, SampleFlow(3, {SampleCmd(0, 24, {0, 0, 0})})};
  hero.flows[1].id = 1;

  cEdChara slime = SampleChara("スライム", 16, 1);
  slime.animeSet = 1;
  slime.score = 100;
  slime.bodyPower = 1;
  cEdCmd walk = SampleCmd(0, 3);
  CreateSubRecord(walk.move);
  walk.time = 20;
  slime.flows = {SampleFlow(0, {walk, SampleCmd(0, 1)}), SampleFlow(3, {SampleCmd(0, 29, {1, 0, 0, 0, 0, 0, 0, 0})})};

  cEdChara bat = SampleChara("コウモリ", 31, 1);
  bat.animeSet = 2;
  bat.flying = 1;
  bat.group = 2;
  cEdCmd circle = SampleCmd(0, 4);
  CreateSubRecord(circle.move);
  circle.time = 30;
  cEdCmd guarded = SampleCmd(0, 9, {1});
  CreateSubRecord(guarded.condList);
  guarded.condList->use = 1;
  guarded.condList->conds.resize(1);
  guarded.condList->conds[0].kind = 7;
  bat.flows = {SampleFlow(0, {circle, guarded})};
  bat.conds.resize(1);
  bat.conds[0].kind = 2;
  bat.conds[0].value = 1;

  cEdChara boss = SampleChara("大ボス", 1, 1);
  boss.sheet = 4;
  boss.maxHp = 30;
  boss.size = 2;
  cEdFlow change = SampleFlow(1, {SampleCmd(1, 1, {0, 0})});
  change.cmds[0].flows = {SampleFlow(0, {SampleCmd(0, 2)})};
  CreateSubRecord(change.cmds[0].flows[0].cmds[0].move);
  boss.flows = {change, SampleFlow(3, {SampleCmd(0, 17, {0, 0, 0, 0, 0, 0, 0, 0, 0})})};

  charas = {cEdChara(), hero, slime, bat, boss};
}

void BuildItems(std::vector<cEdItem>& items) {
  cEdItem coin = SampleItem("コイン", 1);
  coin.pickUpSound = 2;
  coin.cmds = {SampleCmd(1, 7, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
               SampleCmd(1, 20, {2})};
  cEdItem heart = SampleItem("ハート", 2);
  heart.pickUpKind = 0;
  heart.cmds = {SampleCmd(1, 8, {0, 0, 0, 0, 0})};
  cEdItem star = SampleItem("スター", 3);
  star.pickUpKind = 1;
  star.markShown = 1;
  star.markNumber = 3;
  star.cmds = {SampleCmd(1, 10, {1, 2})};
  items = {cEdItem(), coin, heart, star};
}

bool WritePalette(SampleGame& game) {
  BuildBlocks(samplePalette.blocks);
  BuildCharas(samplePalette.charas);
  BuildItems(samplePalette.items);
  // As at start-up: the palette reads its own lists, the live stage is cleared.
  game.context.commonPalette = &samplePalette;
  game.context.liveStage = &clearedStage;
  return samplePalette.SaveFile(PathTable[kPathCommonPalette + 1]);
}

bool CheckPalette(SampleGame& game) {
  cEdPalette loaded;
  DataContext context = game.context;
  context.commonPalette = &loaded;
  DataContextScope scope(context);
  return loaded.LoadFile(PathTable[kPathCommonPalette + 1]) &&
         FileHolds(PathTable[kPathCommonPalette + 1], RecordImage(loaded));
}

const SamplePartRegistrar registrar({30, "common palette", WritePalette, CheckPalette});

}  // namespace
