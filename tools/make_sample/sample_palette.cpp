// The sample game's common palette: ground and trap blocks, the hero and
// the enemies with their flows (sample_flows), and the items with their
// pick-up commands.
#include "data/defs/palette_ref.h"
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

// The groups the small slime takes from the slime: kind of motion, graphic,
// animation set, body power, body impact and flows.
constexpr int kLittleSlimeInherits[] = {1, 9, 10, 26, 27, 36};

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

  // A smaller slime: looks, moves and hits like the slime it inherits from,
  // with a hit point of its own and a smaller score.
  cEdChara little = SampleChara("チビスライム", 0, 1);
  little.parentKind = kParentCommon;
  little.parentIndex = 2;
  for (int group : kLittleSlimeInherits) little.switches[static_cast<std::size_t>(group)] = 1;
  little.maxHp = 1;
  little.score = 50;

  charas = {cEdChara(), hero, slime, bat, boss, little};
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

// Read back as start-up reads it: into a copy of a fresh palette, while the
// context's common palette is still that fresh one.
bool CheckPalette(SampleGame& game) {
  const char* path = PathTable[kPathCommonPalette + 1];
  if (!FileHolds(path, RecordImage(samplePalette))) return false;
  cEdPalette fresh;
  DataContext context = game.context;
  context.commonPalette = &fresh;
  DataContextScope scope(context);
  if (!cRecord::LoadFileWhole(fresh, path)) return false;
  const cEdChara& little = fresh.charas[5];
  const cEdChara& slime = fresh.charas[2];
  const bool inherited = little.parentKind == kParentCommon && little.graphic == slime.graphic &&
                         little.animeSet == slime.animeSet && little.flows.size() == slime.flows.size() &&
                         little.maxHp == 1 && little.switches == std::vector<std::uint8_t>(little.switches.size(), 0);
  const bool holdsCoin = fresh.blocks[3].itemKind == kParentCommon && fresh.blocks[3].itemIndex == 1;
  if (!inherited || !holdsCoin) return false;
  // Read again, it keeps its values.
  cEdPalette again;
  const std::vector<std::uint8_t> image = RecordImage(fresh);
  auto file = cRecordFile::FromBytes(image);
  return file && again.Load(*file) && RecordImage(again) == image;
}

const SamplePartRegistrar registrar({30, "common palette", WritePalette, CheckPalette});

}  // namespace
