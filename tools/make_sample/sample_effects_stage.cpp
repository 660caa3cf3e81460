// The sample's effects stage, one screen without scrolling: a row of
// characters showing each of the seventeen draw effects from their
// appearance on (some at double size, one with an emblem), a presenter whose
// flow starts the seventeen effects one after another by the character-effect
// command, a guard with a defeat effect that drops a gem when the hero's shot
// defeats it, and a spiked guard that hurts the hero by touch.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "data/event/sub_records.h"
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "make_sample/sample.h"
#include "make_sample/sample_defs.h"
#include "make_sample/sample_effects.h"
#include "platform/os/files.h"
#include "platform/os/text.h"

namespace {

constexpr int kWait = 1, kWalk = 2, kShot = 11, kSummonItem = 15, kCharaEffect = 30;
constexpr int kEffectTenths = 20;  // the presenter's time per effect, in tenths of a second

cEdCmd Cmd(int kind, std::vector<std::int32_t> params, int time = 0) {
  cEdCmd c;
  c.kind = static_cast<std::int8_t>(kind);
  c.params = std::move(params);
  c.time = static_cast<std::int16_t>(time);
  c.Validate();
  return c;
}

// A still character of the slime's sheet, flying so that it keeps its place.
cEdChara Still(const char* name, int size) {
  cEdChara c = SampleChara(name, 16, 1);
  c.flying = 1;
  c.size = static_cast<std::int8_t>(size);
  return c;
}

// The show row: kind k with its looping effect from its appearance on.
std::vector<cEdChara> ShowRow() {
  std::vector<cEdChara> row;
  // Kinds whose pictures grow or turn are shown at double size.
  const bool doubled[kSampleDrawEffectKinds] = {false, true, false, false, true, false, false, true, false,
                                                false, true, false, true, false, false, true, false};
  int x = 0, y = 1;
  for (int kind = 0; kind < kSampleDrawEffectKinds; ++kind) {
    const int size = doubled[kind] ? 2 : 1;
    if (x + 2 * size > 20) {
      x = 0;
      y += 3;
    }
    cEdChara c = Still("見本", size);
    c.appearEffect = static_cast<std::int16_t>(SampleDrawEffectNumber(kind));
    c.appearValueA = 0;
    c.appearValueB = 1;  // repeats
    row.push_back(PlaceAt(c, x + 1, y + (size == 2 ? 0 : 1)));
    x += 2 * size + 1;
  }
  row[0].markShown = 1;  // the plain one carries an emblem
  row[0].markNumber = 17;
  return row;
}

// Starts the seventeen effects in kind order, each for kEffectTenths.
cEdChara Presenter() {
  cEdChara c = Still("司会", 1);
  c.markShown = 1;
  c.markNumber = 3;
  cEdFlow flow;
  flow.trigger = 0;  // always; the flow runs through once and stops itself
  for (int kind = 0; kind < kSampleDrawEffectKinds; ++kind) {
    flow.cmds.push_back(Cmd(kCharaEffect, {SampleDrawEffectNumber(kind), 0, 1}));
    flow.cmds.push_back(Cmd(kWait, {}, kEffectTenths));
  }
  cEdCmd stop = Cmd(16, {5, 0, 0, 0});  // the flow stops itself for good
  flow.cmds.push_back(stop);
  c.flows = {flow};
  return c;
}

// Defeated by one shot of the hero; plays its defeat effect and drops the
// stage's gem.
cEdChara Guard() {
  cEdChara c = SampleChara("門番", 16, 1);
  c.animeSet = 1;
  c.maxHp = 10;
  c.score = 100;
  c.defeatEffect = static_cast<std::int16_t>(SampleDefeatEffectNumber());
  cEdCmd drop = Cmd(kSummonItem, {});
  CreateSubRecord(drop.shot);
  drop.shot->nShotCount = 1;
  drop.shot->nSummonPalette = 1;
  drop.shot->nSummonIndex = 1;
  cEdFlow defeated;
  defeated.trigger = 3;
  defeated.cmds = {drop};
  c.flows = {defeated};
  return c;
}

// The hero of the common palette with flows of its own: a straight shot on
// the first button and a walk to the right while right is held.
cEdChara Hero(const cEdPalette& p) {
  cEdChara hero = p.charas[1];
  hero.facing = 1;  // to the right
  cEdCmd shot = Cmd(kShot, {});
  CreateSubRecord(shot.shot);
  shot.shot->nShotCount = 1;
  shot.shot->nDirection = 0;  // forward
  shot.shot->nBlockPass = 1;
  shot.shot->nGraphic = 2;
  shot.shot->nSpeed = 80;
  shot.shot->nPower = 10;
  shot.shot->bLifeLimit = 1;
  shot.shot->nLife = 20;
  shot.shot->nHitEffect = 1;
  cEdFlow fire;
  fire.cmds = {shot, Cmd(kWait, {}, 3)};
  fire.keyConds.resize(1);
  fire.keyConds[0].keys[11] = 1;  // the first button
  fire.keyConds[0].anyTime = 1;
  cEdCmd step = Cmd(kWalk, {}, 1);
  CreateSubRecord(step.move);
  step.move->direction = 3;  // right
  step.move->speed = 30;
  cEdFlow walk;
  walk.cmds = {step};
  walk.keyConds.resize(1);
  walk.keyConds[0].keys[2] = 1;
  walk.keyConds[0].anyTime = 1;
  walk.keyMode = 1;  // runs again while the key stays held
  // Of the common hero's flows only its reaction to damage (the third) stays.
  const cEdFlow damaged = hero.flows.size() > 2 ? hero.flows[2] : cEdFlow();
  hero.flows = {fire, walk, damaged};
  return hero;
}

// Hurts the hero when they touch.
cEdChara Spikes() {
  cEdChara c = SampleChara("トゲトゲ", 31, 1);
  c.animeSet = 2;
  c.maxHp = 999;
  c.bodyPower = 1;
  c.defence = 999;
  return c;
}

cStageData EffectsStage(const cEdPalette& p) {
  cStageData s;
  s.name = Sjis("エフェクトの部屋");
  s.width = 20;
  s.height = 15;
  s.xMax = 19;
  s.yMax = 14;
  // Objects may be anywhere on the map, margins included.
  s.outerExtents[0] = (20 + 20) * 32 - 640;
  s.outerExtents[1] = (15 + 20) * 32 - 640;
  // A hit leaves a character invincible for a while (per attacker, then
  // after the hit): computer characters first, then the hero.
  const std::int32_t invincible[4] = {30, 30, 90, 90};
  std::copy(std::begin(invincible), std::end(invincible), s.invincibility);
  s.timeLimitOn = 0;
  s.music = 0;
  for (int x = 0; x < 20; ++x) {
    cEdBlock floor = p.blocks[1];
    floor.x = static_cast<std::uint16_t>(x);
    floor.y = 14;
    s.placedBlocks.push_back(floor);
  }
  s.itemPalette = {cEdItem(), SampleItem("宝石", 4)};
  s.placedCharas.push_back(PlaceAt(Hero(p), 2, 13));
  for (const cEdChara& c : ShowRow()) s.placedCharas.push_back(c);
  s.placedCharas.push_back(PlaceAt(Presenter(), 18, 10));
  s.placedCharas.push_back(PlaceAt(Guard(), 7, 13));
  s.placedCharas.push_back(PlaceAt(Spikes(), 14, 13));
  s.SetHitCheckLevel(1);
  return s;
}

bool WriteEffectsStage(SampleGame& game) {
  if (!platform::MakeDirectory("default\\stg4") || game.context.commonPalette == nullptr) return false;
  cStageData stage = EffectsStage(*game.context.commonPalette);
  DataContext context = game.context;
  context.liveStage = &stage;
  DataContextScope scope(context);
  return stage.SaveFile("default\\stg4\\effects.stg4_000");
}

const SamplePartRegistrar registrar({45, "effects stage", WriteEffectsStage, nullptr});

}  // namespace
