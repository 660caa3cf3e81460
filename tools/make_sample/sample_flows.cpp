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

// A flow that starts again and again while the direction key (1 left,
// 2 right) is held.
cEdFlow HeldKeyFlow(int key, const cEdCmd& cmd) {
  cEdFlow flow = Flow(0, {cmd});
  flow.keyMode = 1;
  flow.keyConds.resize(1);
  flow.keyConds[0].keys[static_cast<std::size_t>(key)] = 1;
  flow.keyConds[0].anyTime = 1;
  return flow;
}

std::vector<cEdFlow> HeroFlows() {
  // Attack: a fan of three shots, the next one faster by the arrange command.
  cEdCmd faster = Cmd(0, 38, {11, 18, 1, 2, 0});  // speed + character variable 0
  cEdFlow attack = Flow(0, {faster, Shot(2, 60), Cmd(0, 1)});
  attack.id = 1;
  attack.keyConds.resize(1);
  attack.keyConds[0].keys[10] = 1;  // the first button pressed
  attack.keyConds[0].maxFrames = 1;

  cEdCmd sword = Cmd(0, 12);
  CreateSubRecord(sword.shot);
  sword.shot->nMotion = 1;  // the short sword
  sword.shot->nPower = 20;
  cEdFlow slash = Flow(0, {sword});
  slash.id = 2;
  slash.keyConds.resize(1);
  slash.keyConds[0].keys[11] = 1;

  cEdCmd hurt = Cmd(0, 30, {1, 0, 0});  // blink
  hurt.sound = 2;
  cEdFlow damaged = Flow(1, {hurt, Cmd(0, 29, {1, 0, 0, 0, 0, 100})});

  // Talk to the sign post once the common variable 1 is set.
  cEdCmd talk = Cmd(0, 19, {0, 2, 3, 0, 0});
  talk.text = Sjis("ようこそ、ほしのかけらの森へ！\nほしを３つ集めよう。");
  cEdFlow sign = Flow(0, {talk, Cmd(0, 35, {1})});
  sign.conds = {Cond(1, 1, 0, 1)};
  sign.checkOnce = 1;
  sign.testPlayOnly = 0;
  // Walking while a side is held (the flow restarts as long as it is), and
  // a jump when the second button is pressed.
  cEdFlow left = HeldKeyFlow(1, Walk(2, 30, 1));
  cEdFlow right = HeldKeyFlow(2, Walk(3, 30, 1));
  cEdFlow jump = Flow(0, {Cmd(0, 10, {0, 0, 5, 0, 0})});  // 2.5 blocks high
  jump.keyConds.resize(1);
  jump.keyConds[0].keys[12] = 1;
  jump.keyConds[0].maxFrames = 1;  // pressed this frame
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

  cEdCmd vanish = Cmd(0, 24, {0, 0, 0});
  vanish.anime = 2;
  cEdCmd drop = Cmd(0, 15);
  CreateSubRecord(drop.shot);
  drop.shot->nShotCount = 1;
  drop.shot->nSummonPalette = 0;
  drop.shot->nSummonIndex = 1;
  cEdCmd wake = Cmd(0, 16, {1, 1, 0, 0});
  CreateSubRecord(wake.condList);
  wake.condList->use = 1;
  wake.condList->conds = {Cond(2, 1, 4, 0)};
  cEdFlow defeated = Flow(4, {drop, wake, vanish});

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
  // Changes the hero's flows: adds a celebration flow with letter C.
  cEdCmd change = Cmd(1, 1, {0, 0});
  cEdFlow cheer = Flow(0, {Cmd(0, 28, {2}), Cmd(0, 33, {255, 255, 0, 30, 0, 0, 0, 0})});
  cheer.id = 3;
  change.flows = {cheer};
  cEdCmd message = Cmd(1, 4, {0, 5, 5, 0, 0});
  message.text = Sjis("ほしを手に入れた！");
  cEdCmd louder = Cmd(1, 23, {19, 3, 1, 0, 1});  // shift the next message by common 1
  return {Cmd(1, 10, {0, 1}), louder, message, change, Cmd(1, 21, {1, 1}), Cmd(1, 20, {2})};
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
