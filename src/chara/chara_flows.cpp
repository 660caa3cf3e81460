// A character's flow list: running flows built from its own copy of the
// flow definitions, with their command instances scaled by the character's
// level, and the removal of flows.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/checked_at.h"
#include "base/stage_holdings.h"
#include "chara/chara.h"
#include "chara/chara_world.h"
#include "chara/flow_settings.h"
#include "chara/held_added_flow.h"
#include "chara/loop_expand.h"
#include "chara/run_flow.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/event/command.h"
#include "data/event/flow.h"
#include "data/event/move.h"

namespace {

enum MoveKind { kStraight = 2, kGround = 3, kCircle = 4, kCharge = 5, kHoming = 6, kOnScreen = 7, kJump = 10,
                kSword = 12 };

std::int32_t Wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

std::int32_t Param(const cEdCmd& cmd, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < cmd.params.size() ? cmd.params[static_cast<std::size_t>(i)] : 0;
}

// Moving a flow keeps its lists' storage: the running flows' pointers into
// its commands and key conditions stay good, only pointers to the flow
// itself must follow it.
static_assert(std::is_nothrow_move_constructible_v<cEdFlow> && std::is_nothrow_move_assignable_v<cEdFlow>);

// Room in `list` for `adding` more, growing it by half again at least, so
// that adding one at a time moves the list a bounded number of times.
template <class T>
void ReserveGrowing(std::vector<T>& list, std::size_t adding) {
  const std::size_t need = list.size() + adding;
  if (need > list.capacity()) list.reserve(std::max(need, list.capacity() + list.capacity() / 2));
}

// Frames of an animation's lead-in: the durations before its first held
// frame, in tenths of a second; 0 for an animation outside the list.
std::int64_t AnimeLeadTenths(int anime) {
  const cDatabase* db = CurrentData().database;
  if (!db || anime < 0 || static_cast<std::size_t>(anime) >= db->animes.size()) return 0;
  std::int64_t sum = 0;
  for (const cEdAnimeFrame& frame : db->animes[static_cast<std::size_t>(anime)].frames) {
    if (frame.hold) break;
    sum += frame.duration;
  }
  return sum;
}

std::int32_t ClampTo16(std::int64_t v) {
  if (v > INT16_MAX) return INT16_MAX;
  if (v < INT16_MIN) return INT16_MIN;
  return static_cast<std::int32_t>(v);
}

void BuildAnimSchedule(cRunFlow& flow) {
  flow.vecAnimSched.clear();
  const int S = SubSteps();
  std::int64_t elapsed = 0;
  for (std::size_t i = 0; i < flow.vecCmd.size(); ++i) {
    const cRunCmd& inst = flow.vecCmd[i];
    const cEdCmd& cmd = *inst.lpCmd;
    const bool blocking = cmd.noWait != 1;
    const bool shows = cmd.anime != 0 && (!cmd.move || cmd.move->commandAnime != 0);
    if (shows) {
      const std::int64_t frames = AnimeLeadTenths(cmd.anime) * 6;
      const std::int64_t T = frames * S;
      AnimSchedule rec;
      rec.anime = cmd.anime;
      rec.commandFrames = ClampTo16(std::int64_t{cmd.time} * 6);
      rec.hold = (cmd.MainKind() == kJump || cmd.MainKind() == kSword) ? 0 : 1;
      std::int64_t rest = T;
      bool absorbed = false;
      for (std::size_t j = i; j-- > 0;) {
        if (flow.vecCmd[j].lpCmd->noWait == 1) continue;
        rest -= flow.vecCmd[j].nTime;
        if (rest <= 0) {
          absorbed = true;
          break;
        }
      }
      if (absorbed || T == 0) {
        rec.startTime = Wrap32(elapsed - T);
        rec.startOffset = 0;
        rec.length = ClampTo16(frames);
      } else {
        std::int64_t offset = (T - elapsed) / S;
        if (offset > frames) offset = frames;
        rec.startTime = 0;
        rec.startOffset = ClampTo16(offset);
        rec.length = ClampTo16(frames - offset);
      }
      rec.startTimeCopy = rec.startTime;
      flow.vecAnimSched.push_back(rec);
    }
    if (blocking) elapsed += inst.nTime;
  }
}

}  // namespace

void GetMoveTiming(cRunCmd& inst, int level) {
  if (!inst.lpCmd || !inst.lpCmd->move) return;
  const cEdMove& m = *inst.lpCmd->move;
  std::int64_t d = m.distanceStep != 0 ? std::int64_t{m.distanceStep} * level + m.distance : m.distance;
  if (m.distanceUnit == 0) d *= 16;  // half blocks
  d = Wrap32(d);
  switch (m.timingMode) {
    case 1:
      // A duration of 0 divides by 1.
      inst.dSpeed = static_cast<double>(d) / (inst.nTime != 0 ? inst.nTime : 1);
      break;
    case 2: {
      // A speed of 0 keeps the command's own duration.
      if (inst.dSpeed == 0) break;
      const double t = std::trunc(static_cast<double>(d) / inst.dSpeed);
      std::int64_t time = std::fabs(t) < 2147483647.0 ? static_cast<std::int64_t>(t) : (t < 0 ? INT32_MIN : INT32_MAX);
      if (time < 0 && !NegativeMoveTiming()) time = -time;
      inst.nTime = Wrap32(time);
      break;
    }
    default: break;
  }
}

namespace {

void SetupCircle(cRunCmd& inst, const cEdMove& m, int level, int facing, int S) {
  int offset = 0;
  if (facing == 1) {
    if (m.mirrorTargetX) {
      offset = 180;
      if (inst.nDirection == 0 || inst.nDirection == 1) inst.nDirection ^= 1;
    }
    if (m.mirrorTargetY && (inst.nDirection == 0 || inst.nDirection == 1)) inst.nDirection ^= 1;
  }
  std::int64_t radius = std::int64_t{m.homingStep} * level + m.homing;
  if (radius < 0) radius = 0;
  if (radius > 20) radius = 20;
  inst.nRadius = Wrap32(radius * 16 * S);
  // The circle's start and end angles: the per-level parts are the angle
  // step and the distance step of the movement record.
  inst.nStartAngle = Wrap32((offset + std::int64_t{m.angleStep} * level + m.angle) * S);
  inst.nEndAngle = Wrap32((offset + std::int64_t{m.distanceStep} * level + m.distance) * S);
  const std::int64_t sweep = m.distance > m.angle ? std::int64_t{inst.nEndAngle} - inst.nStartAngle
                                                  : std::int64_t{inst.nStartAngle} - inst.nEndAngle;
  if (m.timingMode == 0) {
    const std::int64_t duration = inst.nTime != 0 ? inst.nTime : 1;
    inst.dSpeed = static_cast<double>(sweep) / static_cast<double>(duration) / S;
  } else if (m.timingMode == 1 && inst.dSpeed != 0) {
    const double t = std::trunc(static_cast<double>(sweep) / inst.dSpeed / S);
    inst.nTime = std::fabs(t) < 2147483647.0 ? static_cast<std::int32_t>(std::fabs(t)) : INT32_MAX;
  }
}

}  // namespace

int cChara::AddFlows(std::vector<cEdFlow>& list, int insert, int index) {
  const int given = static_cast<int>(list.size());
  // Flows added during play stay within the stage's bounds: the
  // character's count of flows, asked before any unrolling, then what the
  // added flows hold. A refused change adds none of its flows.
  if (insert && !RoomToHold(Held::kCharaFlows, runFlows.size(), list.size())) return 0;
  std::vector<HeldExpansion> held;
  held.reserve(list.size());
  for (cEdFlow& flow : list) held.push_back(ExpandLoops(flow.cmds));
  std::vector<std::size_t> addedBytes;
  if (insert) {
    std::size_t adding = 0;
    for (const cEdFlow& flow : list) adding += addedBytes.emplace_back(AddedFlowBytes(flow));
    if (!RoomToHold(Held::kAddedFlowBytes, AddedFlowBytesHeld(), adding)) return 0;
  }
  int base = 0;
  std::vector<cEdFlow>* defs = &def.flows;
  const cEdFlow* storage = def.flows.data();
  if (insert) {
    const int count = static_cast<int>(def.flows.size());
    ReserveGrowing(def.flows, list.size());
    ReserveGrowing(runFlows, list.size());
    if (index >= 0 && index < count) {
      def.flows.insert(def.flows.begin() + index, list.begin(), list.end());
      runFlows.insert(runFlows.begin() + index, static_cast<std::size_t>(given), cRunFlow());
      base = index;
    } else {
      def.flows.insert(def.flows.end(), list.begin(), list.end());
      runFlows.resize(def.flows.size());
      base = count;
    }
  } else {
    if (&list != &def.flows) def.flows = list;
    runFlows.clear();
    runFlows.resize(def.flows.size());
  }

  const int S = SubSteps();
  for (int j = 0; j < given; ++j) {
    cRunFlow& run = runFlows[static_cast<std::size_t>(base + j)];
    cEdFlow& flow = (*defs)[static_cast<std::size_t>(base + j)];
    run.nIndex = base + j;
    run.lpFlow = &flow;
    run.nTrigger = flow.trigger;
    run.nKey = flowSerial++;
    run.held = std::move(held[static_cast<std::size_t>(j)]);
    if (insert) run.added = HeldAddedFlow(addedBytes[static_cast<std::size_t>(j)]);
    run.vecKeyCond.clear();
    for (cEdKeyCond& key : flow.keyConds) run.vecKeyCond.push_back(&key);
    run.vecCmd.assign(flow.cmds.size(), cRunCmd());
    for (std::size_t c = 0; c < flow.cmds.size(); ++c) {
      cEdCmd& cmd = flow.cmds[c];
      cRunCmd& inst = run.vecCmd[c];
      inst.Bind(&cmd);
      inst.nTime = Wrap32((std::int64_t{cmd.timeStep} * level + cmd.time) * 6 * S);
      if (cmd.move) {
        const cEdMove& m = *cmd.move;
        inst.dSpeed = static_cast<double>(std::int64_t{m.speedStep} * level + m.speed) * 0.1 / S;
        if (m.inertial) inst.dMaxSpeed = m.inertialLimit * 0.1 / S;
        inst.nDirection = m.direction;
      }
      switch (cmd.kind) {
        case kStraight:
        case kGround:
        case kCharge:
        case kOnScreen:
          if (cmd.move && cmd.move->timingMode != 0) GetMoveTiming(inst, level);
          break;
        case kHoming:
          if (cmd.move) {
            inst.nRadius = Wrap32((std::int64_t{cmd.move->homingStep} * level + cmd.move->homing) * S);
            if (cmd.move->timingMode != 0) GetMoveTiming(inst, level);
          }
          break;
        case kCircle:
          if (cmd.move) SetupCircle(inst, *cmd.move, level, def.facing, S);
          break;
        case kJump: {
          const std::int8_t h = static_cast<std::int8_t>(Param(cmd, 2));
          inst.dSpeed = JumpSpeedFromHeight(h);
          inst.dJumpSpeed = inst.dSpeed;
          cmd.time = static_cast<std::int16_t>(RiseTime(h));
          inst.nTime = Wrap32(std::int64_t{cmd.time} * S * 6);
          break;
        }
        default: break;
      }
    }
    // A once-per-press flow added while its keys already match waits for a
    // new press: it starts as if they had been held since the last test
    // (the held flag is what its test reads). A continuous one fires while
    // they match.
    if (insert && !flow.keyMode) run.bKeyLatch = 1;
  }
  if (insert) {
    // Only what the insertion moved is bound again, so that an add costs
    // what it adds: the flows after it shifted; the ones before it moved
    // only when the list did.
    const std::size_t paired = std::min(runFlows.size(), def.flows.size());
    const std::size_t first = static_cast<std::size_t>(base), after = first + static_cast<std::size_t>(given);
    if (def.flows.data() != storage)
      for (std::size_t i = 0; i < first && i < paired; ++i) runFlows[i].lpFlow = &def.flows[i];
    for (std::size_t i = after; i < paired; ++i) RebindFlow(i);
    for (std::size_t i = first; i < after; ++i) flowTriggers |= FlowTriggerBit(runFlows[i].nTrigger);
  } else {
    NoteFlowTriggers();
  }
  for (int j = 0; j < given; ++j) BuildAnimSchedule(runFlows[static_cast<std::size_t>(base + j)]);
  return given;
}

void cChara::RebindFlows() {
  const std::size_t count = runFlows.size() < def.flows.size() ? runFlows.size() : def.flows.size();
  for (std::size_t i = 0; i < count; ++i) RebindFlow(i);
  NoteFlowTriggers();
}

void cChara::RebindFlow(std::size_t index) {
  cRunFlow& run = runFlows[index];
  cEdFlow& flow = def.flows[index];
  run.nIndex = static_cast<std::int32_t>(index);
  run.lpFlow = &flow;
  run.nTrigger = flow.trigger;
  run.vecKeyCond.resize(flow.keyConds.size());
  for (std::size_t j = 0; j < flow.keyConds.size(); ++j) run.vecKeyCond[j] = &flow.keyConds[j];
  for (std::size_t j = 0; j < run.vecCmd.size(); ++j)
    run.vecCmd[j].Bind(j < flow.cmds.size() ? &flow.cmds[j] : nullptr);
}

void cChara::NoteFlowTriggers() {
  flowTriggers = 0;
  for (const cRunFlow& run : runFlows)
    if (run.lpFlow) flowTriggers |= FlowTriggerBit(run.nTrigger);
}

void cChara::SetFlowList(const std::vector<cRunFlow>& flows) {
  runFlows = flows;
  RebindFlows();
}

void cChara::RemoveFlow(int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= runFlows.size()) return;
  cRunFlow& flow = runFlows[static_cast<std::size_t>(i)];
  flow.End(*this);
  RemoveFlowAnimes(flow.nKey);
  runFlows.erase(runFlows.begin() + i);
  if (static_cast<std::size_t>(i) < def.flows.size()) def.flows.erase(def.flows.begin() + i);
  RebindFlows();
}

int cChara::RemoveFlowsById(int letter) {
  if (letter == 0) {
    for (cRunFlow& flow : runFlows) flow.End(*this);
    runFlows.clear();
    def.flows.clear();
    flowAnimes.clear();
    RebindFlows();
    return 0;
  }
  int first = -1;
  for (std::size_t i = 0; i < runFlows.size();) {
    const cEdFlow* flow = runFlows[i].lpFlow;
    if (flow && flow->id != 0 && flow->id == letter) {
      if (first < 0) first = static_cast<int>(i);
      RemoveFlow(static_cast<int>(i));
      continue;
    }
    ++i;
  }
  return first;
}
