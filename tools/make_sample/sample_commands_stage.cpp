// The sample's commands stage: every flow command kind from 2 to 39 in use.
// Walking enemies turn at the ledges of a platform and a step, jump and
// shoot; a charger runs at the hero and a flyer homes on it; a warper jumps
// up, grows and changes its sheet; a summoner calls children, blocks and an
// item and then makes its family vanish. An item on the hero's way runs an
// event list that arranges a background change and gets a second item. A
// director shows a message that the hero closes with Z, effects, a
// picture, a screen effect, the screen colour and a game wait, and at last
// clears the stage by path back to the field stage. The hero walks, jumps
// and shoots by keys and takes no damage, so the play always reaches the
// clear.
#include <cstdint>
#include <initializer_list>
#include <string>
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

constexpr const char* kCommandsStage = "default\\stg4\\commands.stg4_000";

// Flow command kinds.
enum Kind {
  kWait = 1, kStraight, kWalk, kCircle, kCharge, kHoming, kKeepOnScreen, kFreeze, kTurn, kJump, kShot, kSword,
  kSummonBlock, kSummonChara, kSummonItem, kFlowOp, kStageClear, kGameWait, kMessage, kWarp, kSetTarget,
  kStatus, kState, kVanish, kGetItem, kGraphic, kAnimeSet, kAnime, kEffect, kCharaEffect, kScreenEffect,
  kPicture, kScreenColour, kBackground, kSound, kMusic, kCode, kArrange, kLoop
};
// Event kinds are the flow kinds from 17 on, less 15.
constexpr int kEventOffset = 15;

// Key condition entries: directions 1 left, 2 right; 10 is "no button",
// buttons 1 and 2 are 11 and 12.
constexpr int kKeyLeft = 1, kKeyRight = 2, kButton1 = 11, kButton2 = 12;

cEdCmd Cmd(int kind, std::initializer_list<std::int32_t> params = {}, int tenths = 0) {
  cEdCmd c = SampleCmd(0, kind, params);
  c.time = static_cast<std::int16_t>(tenths);
  return c;
}

cEdCmd Instant(int kind, std::initializer_list<std::int32_t> params = {}) {
  cEdCmd c = Cmd(kind, params);
  c.noWait = 1;
  return c;
}

cEdCmd Event(int kind, std::initializer_list<std::int32_t> params = {}) {
  return SampleCmd(1, kind - kEventOffset, params);
}

cEdCmd Wait(int tenths) { return Cmd(kWait, {}, tenths); }

cEdCmd Code(const char* text, int family = 0) {
  cEdCmd c = family == 0 ? Instant(kCode) : Event(kCode);
  c.text = text;
  return c;
}

cEdCmd Move(int kind, int tenths, int speed, int direction = 0) {
  cEdCmd c = Cmd(kind, {}, tenths);
  CreateSubRecord(c.move);
  c.move->speed = static_cast<std::int16_t>(speed);
  c.move->direction = static_cast<std::int8_t>(direction);
  return c;
}

cEdCmd ShotCmd(int kind, int tenths) {
  cEdCmd c = Cmd(kind, {}, tenths);
  CreateSubRecord(c.shot);
  c.shot->nShotCount = 1;
  return c;
}

// Target slot 1 := the hero.
cEdCmd TargetHero() {
  cEdCmd c = Instant(kSetTarget);
  c.params.assign(16, 0);
  return c;
}

cEdFlow Flow(int trigger, std::vector<cEdCmd> cmds, int id = 0) {
  cEdFlow f;
  f.trigger = static_cast<std::uint8_t>(trigger);
  f.cmds = std::move(cmds);
  f.id = static_cast<std::uint8_t>(id);
  return f;
}

// A flow started by keys: `keys` all held (or at least one, with `any`);
// `continuous` keeps restarting it while they stay held.
cEdFlow KeyFlow(std::vector<cEdCmd> cmds, std::initializer_list<int> keys, bool any, bool continuous) {
  cEdFlow f = Flow(0, std::move(cmds));
  f.keyConds.resize(1);
  for (int k : keys) f.keyConds[0].keys[static_cast<std::size_t>(k)] = 1;
  f.keyConds[0].anyTime = 1;
  f.keyConds[0].rule = any ? 1 : 0;
  f.keyMode = continuous ? 1 : 0;
  return f;
}

cEdChara Placed(cEdChara c, int x, int y) {
  c.x = static_cast<std::uint16_t>(x);
  c.y = static_cast<std::uint16_t>(y);
  return c;
}

cEdChara Enemy(const char* name, int graphic, int animeSet) {
  cEdChara c = SampleChara(name, graphic, 1);
  c.animeSet = static_cast<std::int16_t>(animeSet);
  c.maxHp = 50;
  c.group = 1;
  c.activityRange = 3;  // active wherever the camera is
  return c;
}

// The director's welcome window stays until the hero closes it by its ID.
constexpr int kWelcomeWindow = 7;

// The hero walks by the input direction, jumps as high as button 1 is held
// (which also closes the welcome window) and shoots with button 2; it is
// invincible, so nothing ends the play early.
cEdChara Hero(const cEdPalette& p) {
  cEdChara hero = p.charas[1];
  hero.invincible = 1;
  hero.fixedFacing = 0;
  cEdCmd walk = Move(kStraight, 1, 25, 12);
  cEdCmd jump = Cmd(kJump, {1, 0, 4, 0, 0});
  jump.sound = 1;
  cEdCmd shot = ShotCmd(kShot, 0);
  shot.shot->nGraphic = 33;
  shot.shot->nSpeed = 60;
  shot.shot->nPower = 1;
  shot.shot->bLifeLimit = 1;
  shot.shot->nLife = 15;
  cEdCmd closeWelcome = Instant(kMessage, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, kWelcomeWindow, 0, 1, 0, 0});
  hero.flows = {KeyFlow({walk}, {kKeyLeft, kKeyRight}, true, true), KeyFlow({jump}, {kButton1}, false, false),
                KeyFlow({shot}, {kButton2}, false, false), KeyFlow({closeWelcome}, {kButton1}, false, false)};
  return hero;
}

cEdCmd EnemyShot(int tenths) {
  cEdCmd shot = ShotCmd(kShot, tenths);
  shot.shot->nGraphic = 36;
  shot.shot->nSpeed = 30;
  shot.shot->nBlockPass = 1;
  shot.shot->bUserGroup = 1;  // the shooter's own group: it never hits itself
  shot.shot->nPower = 1;
  shot.shot->bLifeLimit = 1;
  shot.shot->nLife = 20;
  shot.sound = 2;
  return shot;
}

// On the platform: walks (turning at its ledges) and jumps twice, then a
// shot made faster by the arrangement from stage variable 3.
cEdChara PlatformWalker() {
  cEdChara c = Enemy("見張り", 16, 1);
  cEdCmd faster = Instant(kArrange, {kShot, 18, 0, 1, 3});
  c.flows = {Flow(0, {Cmd(kLoop, {2, 2}), Move(kWalk, 15, 15), Cmd(kJump, {0, 0, 3, 0, 0}), faster,
                      EnemyShot(3), Instant(kAnimeSet, {1})})};
  return c;
}

// On the step: faces the hero, shoots, walks its length and back.
cEdChara StepWalker() {
  cEdChara c = Enemy("門番", 16, 1);
  c.flows = {Flow(0, {TargetHero(), Cmd(kTurn, {2}, 1), EnemyShot(1), Move(kWalk, 25, 10), Cmd(kTurn, {3}, 1)})};
  return c;
}

// Runs at the hero, stops dead, walks back.
cEdChara Charger() {
  cEdChara c = Enemy("突撃兵", 46, 0);
  cEdCmd charge = Move(kCharge, 8, 40);
  c.flows = {Flow(0, {TargetHero(), Wait(10), charge, Wait(4), Move(kStraight, 8, 20, 1), Wait(8)})};
  return c;
}

// Homes on the hero one interval late, circles, keeps on the screen,
// freezes, then moves up by two blocks and plays an animation.
cEdChara Flyer() {
  cEdChara c = Enemy("追跡者", 31, 2);
  c.flying = 1;
  c.fixedFacing = 0;
  cEdCmd homing = Move(kHoming, 30, 20);
  homing.move->homing = 10;
  cEdCmd circle = Move(kCircle, 20, 20);
  circle.move->homing = 3;
  cEdCmd up = Move(kStraight, 10, 20);
  up.move->specMode = 1;
  up.move->coordKind = 1;
  up.move->moveX = up.move->moveY = 1;
  up.move->targetYBlocks = -2;
  up.move->arrivalTiming = 1;
  c.flows = {Flow(0, {TargetHero(), homing, Instant(kAnime, {1}), circle, Move(kKeepOnScreen, 10, 20, 2),
                      Move(kFreeze, 5, 0), up})};
  return c;
}

// Warps up, blinks, grows and shrinks, changes its sheet to the flyer's.
cEdChara Warper() {
  cEdChara c = Enemy("転送者", 46, 0);
  cEdCmd warp = Instant(kWarp);
  CreateSubRecord(warp.move);
  warp.move->direction = 6;  // up
  warp.move->distance = 3;
  c.flows = {Flow(0, {Wait(20), warp, Instant(kCharaEffect, {1, 0, 0}), Wait(10), Instant(kState, {0, 5, 2, 0, 0}),
                      Wait(20), Instant(kState, {0, 5, 1, 0, 0}), Instant(kGraphic, {1, 31, 0}), Wait(10),
                      Instant(kGraphic, {1, 46, 0})})};
  return c;
}

// Calls two children, a block, an item and swings a sword; then its
// children and every shot of the family vanish, and at last it does too.
cEdChara Summoner() {
  cEdChara c = Enemy("召喚士", 16, 1);
  cEdCmd children = ShotCmd(kSummonChara, 0);
  children.shot->nShotCount = 2;
  children.shot->nLaunchKind = 2;
  children.shot->nFormation[0] = 40;
  children.shot->nSummonPalette = 1;
  children.shot->nSummonIndex = 1;
  cEdCmd block = ShotCmd(kSummonBlock, 0);
  block.shot->nSummonPalette = 0;
  block.shot->nSummonIndex = 3;
  block.shot->nOffsetY = -64;
  cEdCmd item = ShotCmd(kSummonItem, 0);
  item.shot->nSummonPalette = 1;
  item.shot->nSummonIndex = 2;
  item.shot->nOffsetY = -32;
  cEdCmd sword = ShotCmd(kSword, 0);
  sword.shot->nMotion = 1;
  sword.shot->nPower = 1;
  c.flows = {Flow(0, {Wait(30), children, block, item, sword, Wait(40), Instant(kVanish, {4, 0, 0}), Wait(20),
                      Instant(kState, {0, 0, 0, 0, 0})})};
  return c;
}

// The summoner's child: hovers and shoots every second.
cEdChara Child() {
  cEdChara c = Enemy("使い魔", 31, 2);
  c.flying = 1;
  c.flows = {Flow(0, {EnemyShot(1), Wait(10)})};
  return c;
}

cEdCmd StageVarSet(int index, int value) {
  cEdCmd c = Instant(kStatus);
  c.params.assign(18, 0);
  c.params[0] = 1;
  c.params[1] = 1;
  c.params[2] = index;
  c.params[7] = value;
  return c;
}

// The director's timeline; the frames are those of 60 per second.
std::vector<cEdFlow> DirectorFlows() {
  // Shown until the hero's Z closes it; not stopping the game, so the hero plays on.
  cEdCmd keyMessage =
      Instant(kMessage, {0, 0, 0, 0, -140, 1, 0, 0, 0, 0, 1, 0, 1, kWelcomeWindow, 1, 0, 0, 0});
  keyMessage.text = Sjis("コマンドの実験場へようこそ！\nZで閉じる");
  // One second with the game stopped.
  cEdCmd stopMessage = Cmd(kMessage, {0, 0, 0, 0, 120, 1, 2, 10, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  stopMessage.text = Sjis("ひと休み");
  cEdCmd clear = Cmd(kStageClear, {2, 0, 1, 3, 2, 1, 2, 12, 1});
  clear.text = "default\\stg4\\field.stg4_000";
  cEdFlow timeline = Flow(0, {Instant(kMusic, {1, 1}), StageVarSet(3, 90), Wait(10),  // frame 60
                              keyMessage, Wait(30),                                    // frame 240
                              Instant(kEffect, {1, 2, 0, 0, 0, -32, 150, 0}), Instant(kScreenEffect, {1, 0, 0}),
                              Wait(15),  // frame 330
                              Instant(kPicture, {1, 0, 0, 0, 0, -120, 1, 50, 2, 20, 0, 1, 1, 1, 0}),
                              Instant(kScreenColour, {0, 0, 255, 40, 0, 10, 0, 0}), Wait(20),  // frame 450
                              Instant(kBackground, {2, 1}), Instant(kSound, {3}), Code("S4 = S4 + 1"),
                              Instant(kGetItem, {1, 2}), Instant(kFlowOp, {0, 2, 2, 0}), Cmd(kGameWait, {5}),
                              stopMessage, Instant(kScreenColour, {0, 0, 0, 0, 1, 10, 0, 0}), Wait(60),  // frame 810
                              Instant(kBackground, {2, 2}), Wait(30),                                     // frame 990
                              clear, Wait(100)});
  cEdFlow started = Flow(22, {Instant(kSound, {2}), Code("S5 = 1")}, 2);
  return {timeline, started};
}

cEdChara Director() {
  cEdChara c = SampleChara("監督", 46, 1);
  c.transparent = 1;
  c.flying = 1;
  c.activityRange = 3;
  c.group = 3;
  c.flows = DirectorFlows();
  return c;
}

// Item A: arranges its background command from stage variable 1 (layer 2),
// toggles that layer, and gets item B; item B plays a sound and counts.
std::vector<cEdItem> StageItems() {
  cEdItem a = SampleItem("宝箱", 3);
  a.cmds = {Code("S1 = 2", 1), Event(kArrange, {kBackground, 0, 0, 1, 1}), Event(kBackground, {1, 2}),
            Event(kGetItem, {1, 2})};
  cEdItem b = SampleItem("おまけ", 2);
  b.cmds = {Event(kSound, {2}), Code("S2 = S2 + 1", 1)};
  return {cEdItem(), a, b};
}

cStageData Commands(const cEdPalette& p) {
  cStageData s;
  s.name = Sjis("コマンドの実験場");
  s.width = 40;
  s.height = 15;
  s.xMax = s.width - 1;
  s.yMax = s.height - 1;
  s.xMinLimited = s.xMaxLimited = s.yMinLimited = s.yMaxLimited = 1;
  s.outerExtents[0] = (s.width + 20) * 32 - 640;
  s.outerExtents[1] = (s.height + 20) * 32 - 640;
  s.timeLimitOn = 0;
  s.music = 0;
  s.backgrounds[0].fill = 0;
  s.backgrounds[0].picture = "bmp\\back\\sky.bmp";
  s.backgrounds[0].xRatio = 0.5;
  s.backgrounds.push_back(cStageBg());
  s.backgrounds[1].fill = 1;
  s.backgrounds[1].fillColour = 8;
  s.backgrounds[1].shown = 0;
  s.varNames.resize(6);
  for (int x = 0; x < s.width; ++x) {
    cEdBlock ground = p.blocks[1];
    ground.x = static_cast<std::uint16_t>(x);
    ground.y = 14;
    s.placedBlocks.push_back(ground);
  }
  // A platform and a one-block step: ledges for the walkers.
  for (int x = 12; x <= 18; ++x) {
    cEdBlock brick = p.blocks[2];
    brick.x = static_cast<std::uint16_t>(x);
    brick.y = 10;
    s.placedBlocks.push_back(brick);
  }
  for (int x = 20; x <= 25; ++x) {
    cEdBlock brick = p.blocks[2];
    brick.x = static_cast<std::uint16_t>(x);
    brick.y = 13;
    s.placedBlocks.push_back(brick);
  }
  s.charaPalette = {cEdChara(), Child()};
  s.itemPalette = StageItems();
  s.placedCharas = {Placed(Hero(p), 3, 13),         Placed(Director(), 1, 2),  Placed(PlatformWalker(), 14, 9),
                    Placed(StepWalker(), 22, 12),   Placed(Charger(), 9, 13),  Placed(Flyer(), 20, 5),
                    Placed(Warper(), 28, 13),       Placed(Summoner(), 32, 13)};
  cEdItem chest = s.itemPalette[1];
  chest.x = 11;
  chest.y = 13;
  s.placedItems = {chest};
  s.SetHitCheckLevel(4);
  return s;
}

bool WriteCommandsStage(SampleGame& game) {
  if (!platform::MakeDirectory("default\\stg4") || game.context.commonPalette == nullptr) return false;
  cStageData stage = Commands(*game.context.commonPalette);
  DataContext context = game.context;
  context.liveStage = &stage;
  DataContextScope scope(context);
  return stage.SaveFile(kCommandsStage);
}

bool CheckCommandsStage(SampleGame& game) {
  cStageData live, snapshot;
  cEdChara hero;
  DataContext context = game.context;
  context.liveStage = &live;
  DataContextScope scope(context);
  return LoadStageFile(kCommandsStage, 0, &snapshot, &hero) == 1 && FileHolds(kCommandsStage, RecordImage(live));
}

const SamplePartRegistrar registrar({46, "commands stage", WriteCommandsStage, CheckCommandsStage});

}  // namespace
