// The sample game's flows and event commands, and their read-back check:
// they are written in their normal form, so a load gives the same bytes.
#include "make_sample/sample_flows.h"

#include <initializer_list>

#include "data/event/sub_records.h"
#include "make_sample/sample.h"
#include "platform/os/text.h"

namespace {

cEdCmd Cmd(int family, int kind, std::initializer_list<std::int32_t> params = {}) {
  cEdCmd cmd;
  cmd.family = static_cast<std::uint8_t>(family);
  cmd.kind = static_cast<std::int8_t>(kind);
  cmd.params = params;
  cmd.Validate();  // the kind's parameter count
  std::size_t i = 0;
  for (std::int32_t p : params)
    if (i < cmd.params.size()) cmd.params[i++] = p;
  return cmd;
}

cEdCond Cond(int kind, int index, int op, int value) {
  cEdCond c;
  c.kind = static_cast<std::int8_t>(kind);
  c.varIndex = static_cast<std::int16_t>(index);
  c.op = static_cast<std::int8_t>(op);
  c.value = value;
  return c;
}

cEdFlow Flow(int trigger, std::vector<cEdCmd> cmds) {
  cEdFlow flow;
  flow.trigger = static_cast<std::uint8_t>(trigger);
  flow.cmds = std::move(cmds);
  return flow;
}

cEdCmd Walk(int direction, int speed, int time) {
  cEdCmd walk = Cmd(0, 2);
  CreateSubRecord(walk.move);
  walk.move->direction = static_cast<std::int8_t>(direction);
  walk.move->speed = static_cast<std::int16_t>(speed);
  walk.time = static_cast<std::int16_t>(time);
  return walk;
}

cEdCmd Shot(int graphic, int speed) {
  cEdCmd shot = Cmd(0, 11);
  CreateSubRecord(shot.shot);
  shot.shot->nShotCount = 3;
  shot.shot->nLaunchKind = 2;  // spread
  shot.shot->nFormation[0] = 20;
  shot.shot->nGraphic = static_cast<std::int16_t>(graphic);
  shot.shot->nSpeed = static_cast<std::int16_t>(speed);
  shot.shot->nPower = 10;
  shot.shot->bLifeLimit = 1;
  shot.shot->nLife = 30;
  shot.shot->nHitEffect = 1;  // the explosion
  shot.sound = 1;
  return shot;
}

// Key condition entries, in the order of the input's histories: 1 left and
// 2 right; 10 "no button held", then 11 onwards the buttons 1, 2, 4...
// (Z, X, C by default).
constexpr int kKeyLeft = 1, kKeyRight = 2, kKeyZ = 11, kKeyX = 12, kKeyC = 13;

// A flow that starts again and again while the direction key is held.
cEdFlow HeldKeyFlow(int key, const cEdCmd& cmd) {
  cEdFlow flow = Flow(0, {cmd});
  flow.keyMode = 1;
  flow.keyConds.resize(1);
  flow.keyConds[0].keys[static_cast<std::size_t>(key)] = 1;
  flow.keyConds[0].anyTime = 1;
  return flow;
}

// A flow that starts once per press of the button: on the frame it goes down.
cEdFlow PressFlow(int key, std::vector<cEdCmd> cmds) {
  cEdFlow flow = Flow(0, std::move(cmds));
  flow.keyConds.resize(1);
  flow.keyConds[0].keys[static_cast<std::size_t>(key)] = 1;
  flow.keyConds[0].maxFrames = 1;
  return flow;
}

std::vector<cEdFlow> HeroFlows() {
  // Z shoots a fan of three shots, the next one faster by the arrange
  // command; C swings the short sword.
  cEdCmd faster = Cmd(0, 38, {11, 18, 1, 2, 0});  // speed + character variable 0
  cEdFlow attack = PressFlow(kKeyZ, {faster, Shot(2, 60), Cmd(0, 1)});
  attack.id = 1;

  cEdCmd sword = Cmd(0, 12);
  CreateSubRecord(sword.shot);
  sword.shot->nMotion = 1;  // the short sword
  sword.shot->nPower = 20;
  cEdFlow slash = PressFlow(kKeyC, {sword});
  slash.id = 2;

  // Hurt: a blink and the explosion on the hero.
  cEdCmd hurt = Cmd(0, 30, {1, 0, 0});
  hurt.sound = 2;
  cEdFlow damaged = Flow(1, {hurt, Cmd(0, 29, {1, 2, 0, 0, 0, 0, 100})});

  // At the start of every attempt, four seconds of the keys; then the flow
  // stops itself for good.
  cEdCmd talk = Cmd(0, 19, {0, 0, 0, 0, -140, 1, 2, 40, 0, 0, 1, 0, 1, 2, 1, 0, 0, 0});
  talk.text = Sjis("ほしのかけらを集めよう！\nZでショット　Xでジャンプ　Cでソード");
  cEdFlow sign = Flow(0, {talk, Cmd(0, 16, {5, 0, 0, 0})});
  sign.testPlayOnly = 0;
  // Walking while a side is held (the flow restarts as long as it is), and
  // a jump 2.5 blocks high when X is pressed.
  cEdFlow left = HeldKeyFlow(kKeyLeft, Walk(2, 30, 1));
  cEdFlow right = HeldKeyFlow(kKeyRight, Walk(3, 30, 1));
  cEdFlow jump = PressFlow(kKeyX, {Cmd(0, 10, {0, 0, 5, 0, 0})});
  return {attack, slash, damaged, sign, left, right, jump};
}

std::vector<cEdFlow> SlimeFlows() {
  cEdCmd jump = Cmd(0, 10, {0, 40, 0, 0, 0});
  cEdFlow patrol = Flow(0, {Walk(2, 10, 20), Walk(3, 10, 20), jump});
  patrol.switchLetter = 1;

  cEdCmd charge = Cmd(0, 5);
  CreateSubRecord(charge.move);
  charge.move->speed = 30;
  charge.move->targetSlot = 1;
  cEdCmd aim = Cmd(0, 21, {0, 0, 0});
  cEdFlow chase = Flow(0, {aim, charge});
  chase.conds = {Cond(3, 0, 2, 3)};  // character variable 0 at least 3

  // Defeated: drops a coin and ends its other flows once a coin is counted.
  cEdCmd drop = Cmd(0, 15);
  CreateSubRecord(drop.shot);
  drop.shot->nShotCount = 1;
  drop.shot->nSummonPalette = 0;
  drop.shot->nSummonIndex = 1;
  cEdCmd wake = Cmd(0, 16, {1, 1, 0, 0});
  CreateSubRecord(wake.condList);
  wake.condList->use = 1;
  wake.condList->conds = {Cond(2, 1, 4, 0)};
  cEdFlow defeated = Flow(3, {drop, wake});

  cEdCmd code = Cmd(0, 37);
  code.text = "v1 = v1 + 1";
  cEdCmd warp = Cmd(0, 20);
  CreateSubRecord(warp.move);
  warp.move->specMode = 5;
  warp.move->targetXBlocks = 3;
  cEdFlow counter = Flow(6, {code, warp, Cmd(0, 22, {0, 1, 0, 0, 5})});
  return {patrol, chase, defeated, counter};
}

std::vector<cEdCmd> CoinEvents() {
  // Counts the coin in the stage variable 1 ("コイン"), which wakes the slimes.
  cEdCmd count = Cmd(1, 7, {1, 1, 1, 0, 0, 1, 0, 1});  // stage variable 1 + 1
  // One window for every coin: timed, and a later coin's replaces it by its ID.
  cEdCmd message = Cmd(1, 4, {0, 0, 0, 0, -40, 1, 2, 15, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0});
  message.text = Sjis("ほしを手に入れた！");
  cEdCmd louder = Cmd(1, 23, {19, 3, 1, 0, 1});  // shift the next message by common 1
  // The hero's celebration (flow C): a pose and two yellow flashes, then
  // the flow stops itself; the next coin's change puts a fresh one in its place.
  cEdFlow cheer = Flow(0, {Cmd(0, 28, {2}), Cmd(0, 33, {255, 255, 0, 40, 0, 2, 1, 2}), Cmd(0, 16, {5, 0, 0, 0})});
  cheer.id = 3;
  cEdCmd change = Cmd(1, 1, {1, 3});
  change.flows = {cheer};
  return {count, louder, message, change};
}

template <class T>
std::vector<std::uint8_t> ListBytes(std::vector<T>& list) {
  auto file = cRecordFile::ForWriting(CurrentVersion);
  file->WriteU32(static_cast<std::uint32_t>(list.size()));
  for (T& element : list) element.Save(*file);
  return file->Bytes();
}

template <class T>
bool ReadsBackEqual(std::vector<T> list, bool (*load)(std::vector<T>&, cRecordFile&, int)) {
  std::vector<std::uint8_t> bytes = ListBytes(list);
  auto file = cRecordFile::FromBytes(bytes);
  std::vector<T> loaded;
  return file && load(loaded, *file, 0) && file->Remaining() == 0 && ListBytes(loaded) == bytes;
}

// The flows have no file of their own: the palettes' definitions carry them.
SampleFlows built;

bool WriteFlows(SampleGame&) {
  built = BuildSampleFlows();
  return true;
}

bool CheckFlows(SampleGame&) {
  return ReadsBackEqual(built.hero, LoadFlowList) && ReadsBackEqual(built.slime, LoadFlowList) &&
         ReadsBackEqual(built.coinEvents, LoadCmdList);
}

const SamplePartRegistrar registrar({30, "flows", WriteFlows, CheckFlows});

}  // namespace

SampleFlows BuildSampleFlows() { return {HeroFlows(), SlimeFlows(), CoinEvents()}; }
