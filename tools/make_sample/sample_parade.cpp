// The parade stage of the sample game (default\stg4\parade.stg4_000): every
// kind of character look on one screen-wide row, on a floor.
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "make_sample/parade_layout.h"
#include "make_sample/sample.h"
#include "make_sample/sample_chance.h"
#include "make_sample/sample_defs.h"
#include "platform/os/files.h"
#include "platform/os/text.h"

namespace {

constexpr int kAnimeCommand = 28;  // "アニメの実行"

// Copies one layout entry's look, placement and animation settings onto a fresh character. An
// anime value of 1 gives a single flow with a wait of time 20 that plays its own animation. A
// value of 2 gives a flow running the animation command with parameter 2. Any other value keeps
// the flows SampleChara built.
cEdChara ParadeChara(const ParadeEntry& e) {
  cEdChara c = SampleChara("パレード", e.graphic, 1);
  c.sheet = static_cast<std::uint8_t>(e.sheet);
  c.size = static_cast<std::int8_t>(e.size);
  c.facing = static_cast<std::uint8_t>(e.facing);
  c.flying = static_cast<std::uint8_t>(e.flying);
  c.blockChara = static_cast<std::uint8_t>(e.block);
  c.animeSet = static_cast<std::int16_t>(e.animeSet);
  c.x = static_cast<std::uint16_t>(e.column);
  c.y = static_cast<std::uint16_t>(e.row);
  if (e.anime == 1) {
    cEdCmd wait = SampleCmd(0, 1);  // a wait whose own animation the flow schedules
    wait.time = 20;
    wait.anime = 1;
    c.flows = {SampleFlow(0, {wait})};
  } else if (e.anime == 2) {
    c.flows = {SampleFlow(0, {SampleCmd(0, kAnimeCommand, {2})})};
  }
  return c;
}

bool WriteParade(SampleGame& game) {
  const cEdPalette* common = game.context.commonPalette;
  // The floor block and the hero are taken from entry 1 of each list, so both lists need at least
  // two entries.
  if (!common || common->charas.size() < 2 || common->blocks.size() < 2) return false;
  cStageData s;
  s.name = Sjis("パレード");
  s.width = kParadeWidth;
  s.height = kParadeHeight;
  s.xMax = kParadeWidth - 1;
  s.yMax = kParadeHeight - 1;
  s.outerExtents[0] = kParadeWidth * 32;
  s.outerExtents[1] = kParadeHeight * 32;
  s.music = 1;
  s.musicLoop = 1;
  for (int x = 0; x < kParadeWidth; ++x) {
    cEdBlock floor = common->blocks[1];
    floor.x = static_cast<std::uint16_t>(x);
    floor.y = kParadeHeight - 1;
    s.placedBlocks.push_back(floor);
  }
  cEdChara hero = common->charas[1];
  hero.x = kParadeHeroColumn;
  hero.y = kParadeHeroRow;
  s.placedCharas.push_back(hero);
  // Placement order: the hero first, then one character per parade entry, then a chance walker at
  // column 41, row 12.
  for (const ParadeEntry& e : kParade) s.placedCharas.push_back(ParadeChara(e));
  s.placedCharas.push_back(ChanceWalker(41, 12));
  s.SetHitCheckLevel(s.hitCheckLevel);
  // The folder is created only once the stage is fully built; if that fails, nothing is written.
  if (!platform::MakeDirectory("default\\stg4")) return false;
  DataContext context = game.context;
  context.liveStage = &s;
  // While this scope lives, the context names this stage as the live one, and the save below runs
  // inside it.
  DataContextScope scope(context);
  return s.SaveFile("default\\stg4\\parade.stg4_000");
}

const SamplePartRegistrar registrar({41, "parade", WriteParade, nullptr});

}  // namespace
