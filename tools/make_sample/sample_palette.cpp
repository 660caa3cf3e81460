// The sample game's common palette: ground and trap blocks, the hero and
// the enemies with their flows (sample_flows), and the items with their
// pick-up commands.
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "data/tables/path_table.h"
#include "make_sample/compare.h"
#include "make_sample/sample.h"
#include "make_sample/sample_defs.h"
#include "make_sample/sample_flows.h"
#include "platform/os/text.h"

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

void BuildCharas(std::vector<cEdChara>& charas, const SampleFlows& flows) {
  cEdChara hero = SampleChara("勇者", 1, 0);
  hero.group = 0;
  hero.maxHp = 3;
  hero.charaId = 1;
  hero.fixedFacing = 0;  // turns with its walk, so its shots fly ahead of it
  hero.flows = flows.hero;

  cEdChara slime = SampleChara("スライム", 16, 1);
  slime.animeSet = 1;
  slime.score = 100;
  slime.bodyPower = 1;
  slime.bodyImpact = 2;  // knocks the hero back two half-blocks
  slime.flows = flows.slime;

  cEdChara bat = SampleChara("コウモリ", 31, 1);
  bat.animeSet = 2;
  bat.flying = 1;
  bat.group = 2;
  cEdCmd circle = SampleCmd(0, 4);
  CreateSubRecord(circle.move);
  circle.time = 30;
  bat.flows = {SampleFlow(0, {circle, SampleCmd(0, 9, {1})})};
  bat.conds.resize(1);
  bat.conds[0].kind = 2;
  bat.conds[0].value = 1;

  cEdChara boss = SampleChara("大ボス", 1, 1);
  boss.sheet = 4;
  boss.maxHp = 30;
  boss.size = 2;
  boss.flows = {SampleFlow(3, {SampleCmd(0, 17, {0, 0, 0, 0, 0, 0, 0, 0, 0})})};

  charas = {cEdChara(), hero, slime, bat, boss};
}

void BuildItems(std::vector<cEdItem>& items, const SampleFlows& flows) {
  cEdItem coin = SampleItem("コイン", 1);
  coin.pickUpSound = 2;
  coin.cmds = flows.coinEvents;
  cEdItem heart = SampleItem("ハート", 2);
  heart.pickUpKind = 0;
  heart.cmds = {SampleCmd(1, 8, {0, 0, 0, 0, 0})};
  cEdItem star = SampleItem("スター", 3);
  star.pickUpKind = 1;
  star.markShown = 1;
  star.markNumber = 3;
  star.cmds = {SampleCmd(1, 10, {0, 2})};  // gets the heart as well
  items = {cEdItem(), coin, heart, star};
}

bool WritePalette(SampleGame& game) {
  BuildBlocks(samplePalette.blocks);
  const SampleFlows flows = BuildSampleFlows();
  BuildCharas(samplePalette.charas, flows);
  BuildItems(samplePalette.items, flows);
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
