// The sample's flow stage: characters whose flows exercise triggers 0 and
// 21, switches and once rules, a key sequence of the hero, distance
// conditions of every shape, every flow operation, the status operation
// with every operator and width, and the code command's expressions. Their
// results land in stage variables; two characters bring their own HP to 0
// at known times.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/event/cond_list.h"
#include "data/event/sub_records.h"
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "make_sample/sample.h"
#include "make_sample/sample_defs.h"
#include "make_sample/sample_chance.h"
#include "make_sample/sample_flows.h"
#include "platform/os/files.h"
#include "platform/os/text.h"

namespace {

constexpr int kWaitKind = 1, kFlowOp = 16, kStatus = 22, kCode = 37;

cEdCmd Cmd(int kind, std::vector<std::int32_t> params, int time = 0, int noWait = 0) {
  cEdCmd c;
  c.kind = static_cast<std::int8_t>(kind);
  c.params = std::move(params);
  c.time = static_cast<std::int16_t>(time);
  c.noWait = static_cast<std::uint8_t>(noWait);
  c.Validate();
  return c;
}

cEdCmd Code(const char* text, int noWait = 0) {
  cEdCmd c = Cmd(kCode, {}, 0, noWait);
  c.text = text;
  return c;
}

// The status operation: store 1 (stage variable) `index` or character
// property `property` (index < 0), operator, constant.
cEdCmd StageVarOp(int index, int op, int value) {
  std::vector<std::int32_t> p(18, 0);
  p[0] = 1;
  p[1] = 1;
  p[2] = index;
  p[5] = op;
  p[7] = value;
  return Cmd(kStatus, p, 0, 1);
}

cEdCmd PropertyOp(int property, int op, int value) {
  std::vector<std::int32_t> p(18, 0);
  p[4] = property;
  p[5] = op;
  p[7] = value;
  return Cmd(kStatus, p, 0, 1);
}

cEdCmd FlowOp(int op, int scope, int id) { return Cmd(kFlowOp, {op, scope, id, 0}, 0, 1); }

// A stage-variable condition.
cEdCond StageVar(int index, int op, int value) {
  cEdCond c;
  c.kind = 2;
  c.varIndex = static_cast<std::int16_t>(index);
  c.op = static_cast<std::int8_t>(op);
  c.value = value;
  return c;
}

enum { kEq = 0, kGe = 2, kLt = 5 };

cEdFlow Flow(int trigger, std::vector<cEdCmd> cmds, std::vector<cEdCond> conds = {}, int id = 0, int sw = 0) {
  cEdFlow f;
  f.trigger = static_cast<std::uint8_t>(trigger);
  f.cmds = std::move(cmds);
  f.conds = std::move(conds);
  f.id = static_cast<std::uint8_t>(id);
  f.switchLetter = static_cast<std::uint8_t>(sw);
  return f;
}

// The calculator: results in stage variables 1..39.
std::vector<cEdFlow> CalculatorFlows() {
  std::vector<cEdFlow> flows;
  // Stage start: instant commands only; the wait and the blocking code never run.
  flows.push_back(Flow(21, {Code("S1 = 100", 1), StageVarOp(2, 0, 7), Cmd(kWaitKind, {}, 5), Code("S39 = 1"),
                            Code("S3 = (2 + 3) * 4 - 10 / 3 % 2", 1)}));
  // Two flows on switch "a": the second runs only once the first stops.
  flows.push_back(Flow(0, {Code("S4 = S4 + 1")}, {StageVar(4, kLt, 30)}, 0, 1));
  flows.push_back(Flow(0, {Code("S5 = S5 + 1")}, {StageVar(5, kLt, 30)}, 0, 1));
  // Checked once: restarts every frame until it stops itself for good at 5.
  cEdCmd stop = FlowOp(5, 0, 0);
  CreateSubRecord(stop.condList);
  stop.condList->use = 1;
  stop.condList->conds = {StageVar(6, kGe, 5)};
  cEdFlow once = Flow(0, {Code("S6 = S6 + 1"), stop}, {StageVar(6, kEq, 0)});
  once.checkOnce = 1;
  flows.push_back(once);
  // A flow only the flow operation starts (ID "B").
  flows.push_back(Flow(22, {Code("S7 = S7 + 1")}, {}, 2));
  flows.push_back(Flow(0, {Code("S8 = 1", 1), FlowOp(0, 2, 2)}, {StageVar(8, kEq, 0)}));
  // A long flow (ID "C") paused, resumed and ended by another, then run again.
  flows.push_back(Flow(0, {Code("S9 = S9 + 1", 1), Cmd(kWaitKind, {}, 2000), Code("S10 = 1")}, {StageVar(9, kLt, 2)}, 3));
  flows.push_back(Flow(0, {Code("S13 = 1", 1), FlowOp(2, 2, 3), FlowOp(3, 2, 3), FlowOp(1, 2, 3)},
                       {StageVar(9, kEq, 1), StageVar(13, kEq, 0)}));
  // Deletes itself.
  flows.push_back(Flow(0, {Code("S14 = S14 + 1", 1), FlowOp(4, 0, 0)}));
  // The status operation: every operator on a stage variable, then the
  // byte-wide ID and the 16-bit emblem number.
  flows.push_back(Flow(21, {StageVarOp(20, 0, 10), StageVarOp(20, 1, 5), StageVarOp(20, 2, 3), StageVarOp(20, 3, 4),
                            StageVarOp(20, 4, 5), StageVarOp(20, 5, 4), StageVarOp(21, 0, 200),
                            StageVarOp(21, 6, 30), StageVarOp(21, 4, 0), PropertyOp(5, 0, 99),
                            PropertyOp(5, 1, 100), PropertyOp(7, 0, 100), PropertyOp(7, 3, 2),
                            Code("S22 = cid S23 = mark", 1)}));
  // Expressions: objects, properties, rand, groups.
  flows.push_back(Flow(21, {Code("S24 = rand(3,3) S25 = rand(1,6)", 1), Code("S26 = pl.mhp S27 = my.v1 + 1", 1),
                            Code("v2 = (S24 * (S24 + 1)) S28 = v2 - 2", 1), Code("S29 = 17 % 5 + 9 / 2 * 3 - 1", 1)}));
  // Distance to the hero, every shape: within 40 half-blocks, all hold.
  for (int shape = 0; shape < 7; ++shape) {
    cEdCond near;
    near.kind = 7;
    near.subject = 0;
    near.value = 40;
    near.shape = static_cast<std::int8_t>(shape);
    near.compared = 1;  // shown
    near.varScope = static_cast<std::int8_t>(shape);
    const std::string text = "S" + std::to_string(30 + shape) + " = 1";
    cEdCmd mark = Code("", 1);
    mark.text = text;
    flows.push_back(Flow(0, {mark}, {near}));
  }
  return flows;
}

// A character that brings its own HP to 0 after `tenths`: by the code
// command or by the status operation.
std::vector<cEdFlow> DoomedFlows(int tenths, bool byCode) {
  cEdCmd end = byCode ? Code("hp = 0") : PropertyOp(1, 0, 0);
  end.noWait = 0;
  return {Flow(0, {Cmd(kWaitKind, {}, tenths), end})};
}

// The hero: down, then right with the first button, within 8 frames.
cEdFlow HeroSequence() {
  cEdFlow f = Flow(0, {Code("S40 = S40 + 1")});
  f.keyConds.resize(2);
  f.keyConds[0].keys[4] = 1;
  f.keyConds[0].anyTime = 1;
  f.keyConds[1].keys[2] = 1;
  f.keyConds[1].keys[11] = 1;
  f.keyConds[1].anyTime = 1;
  f.keyTolerance = 8;
  return f;
}

cStageData FlowStage(const cEdPalette& p) {
  cStageData s;
  s.name = Sjis("フローの実験室");
  s.width = 30;
  s.height = 15;
  s.xMax = 29;
  s.yMax = 14;
  s.timeLimitOn = 0;
  s.music = 0;
  for (int x = 0; x < 30; ++x) {
    cEdBlock floor = p.blocks[1];
    floor.x = static_cast<std::uint16_t>(x);
    floor.y = 14;
    s.placedBlocks.push_back(floor);
  }
  cEdChara hero = PlaceAt(p.charas[1], 3, 12);
  // The lab's hero stays where it stands: the keys of its sequence would walk it.
  if (hero.flows.size() >= kHeroMoveFlows) hero.flows.resize(hero.flows.size() - kHeroMoveFlows);
  hero.flows.push_back(HeroSequence());
  cEdChara calculator = PlaceAt(SampleChara("計算係", 16, 1), 8, 12);
  calculator.flows = CalculatorFlows();
  cEdChara first = PlaceAt(SampleChara("一番目", 31, 1), 12, 12);
  first.flows = DoomedFlows(15, true);
  cEdChara second = PlaceAt(SampleChara("二番目", 31, 1), 15, 12);
  second.flows = DoomedFlows(25, false);
  s.placedCharas = {hero, calculator, first, second, ChanceWalker(22, 12)};
  s.SetHitCheckLevel(1);
  return s;
}

bool WriteFlowStage(SampleGame& game) {
  if (!platform::MakeDirectory("default\\stg4") || game.context.commonPalette == nullptr) return false;
  cStageData stage = FlowStage(*game.context.commonPalette);
  DataContext context = game.context;
  context.liveStage = &stage;
  DataContextScope scope(context);
  return stage.SaveFile("default\\stg4\\flows.stg4_000");
}

const SamplePartRegistrar registrar({45, "flow stage", WriteFlowStage, nullptr});

}  // namespace
