// What a running flow remembers of its command instances between sub-steps:
// which ones finished in the current run (cleared by a restart and by
// nothing else) and the per-kind state a restarted command starts without.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chara/flow_context.h"
#include "chara/run_flow.h"
#include "data/event/move.h"
#include "flow_fixture.h"
#include "stage/state_hash.h"

namespace {

using namespace flowtest;

constexpr int kWait = 1, kStraight = 2, kJump = 10, kManual = 22, kFlowOp = 16;

struct RunFlowStateTest : FlowWorld {
  static std::vector<bool> Done(const cRunFlow& flow) {
    std::vector<bool> done;
    for (const cRunCmd& cmd : flow.vecCmd) done.push_back(flow.IsDone(cmd));
    return done;
  }
  static std::uint64_t Hash(const cRunFlow& flow) {
    cStateHasher h;
    HashState(h, flow);
    return h.Value();
  }
  static void Start(cChara& chara, cRunFlow& flow) {
    FlowContextSave keep;
    CurChara() = &chara;
    flow.Start(chara);
  }
};

// An instant code command, a blocking one of no time, a wait of one tenth
// and a last code command: one sub-step finishes the first two, and six
// more the wait (one sub-step a frame).
std::vector<cEdCmd> CountingFlow() {
  return {Code("S1 = S1 + 1"), Code("S2 = S2 + 1", 0), Cmd(kWait, {}, 1), Code("S3 = S3 + 1", 0)};
}

TEST_F(RunFlowStateTest, OnlyARestartClearsWhatTheRunFinished) {
  struct Case {
    const char* name;
    std::function<void(cChara&, cRunFlow&)> act;
    std::vector<bool> doneAfter;   // right after the act
    int s1AfterNextStep;           // S1 once the flow has stepped again
  };
  const std::vector<bool> firstTwo = {true, true, false, false};
  const std::vector<bool> none = {false, false, false, false};
  const Case cases[] = {
      {"restart", [](cChara& c, cRunFlow& f) { Start(c, f); }, none, 2},
      {"end, then start", [](cChara& c, cRunFlow& f) { f.End(c); Start(c, f); }, none, 2},
      {"end", [](cChara& c, cRunFlow& f) { f.End(c); }, firstTwo, 1},
      {"delete", [](cChara& c, cRunFlow& f) { f.Delete(c); }, firstTwo, 1},
      {"pause and resume", [](cChara&, cRunFlow& f) { f.Pause(); f.Resume(); }, firstTwo, 1},
      {"pause", [](cChara&, cRunFlow& f) { f.Pause(); }, firstTwo, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stageVars.assign(stageVars.size(), 0);
    cCpuChara& chara = AddCpu();
    Install(chara, {Flow(kManual, CountingFlow())});
    cRunFlow& flow = chara.runFlows[0];
    Start(chara, flow);
    EXPECT_EQ(Done(flow), none);
    chara.RunFlows(0);
    chara.RunFlows(0);
    ASSERT_EQ(Done(flow), firstTwo);
    c.act(chara, flow);
    EXPECT_EQ(Done(flow), c.doneAfter);
    chara.RunFlows(0);
    EXPECT_EQ(stageVars[1], c.s1AfterNextStep);
    charas.clear();
  }
}

// The done state is part of the flow's hashed state: a flow that ran to its
// end and started again hashes as a fresh one started.
TEST_F(RunFlowStateTest, TheHashSeesWhatIsDone) {
  cCpuChara& fresh = AddCpu();
  cCpuChara& rerun = AddCpu();
  Install(fresh, {Flow(kManual, CountingFlow())});
  Install(rerun, {Flow(kManual, CountingFlow())});
  Start(fresh, fresh.runFlows[0]);
  Start(rerun, rerun.runFlows[0]);
  const std::uint64_t started = Hash(fresh.runFlows[0]);
  EXPECT_EQ(Hash(rerun.runFlows[0]), started);
  rerun.RunFlows(0);
  EXPECT_NE(Hash(rerun.runFlows[0]), started);
  for (int i = 0; i < 7; ++i) rerun.RunFlows(0);
  ASSERT_FALSE(rerun.runFlows[0].bRun);
  Start(rerun, rerun.runFlows[0]);
  EXPECT_EQ(Hash(rerun.runFlows[0]), started);
  // Done, then restarted from inside its run: the instance that restarted it
  // is done in the new run, the ones before it are not.
  cCpuChara& self = AddCpu();
  Install(self, {Flow(kManual, {Code("S1 = S1 + 1"), Cmd(kFlowOp, {0, 0, 0, 0}, 0, 0), Code("S2 = S2 + 1", 0)})});
  Start(self, self.runFlows[0]);
  self.RunFlows(0);
  EXPECT_EQ(Done(self.runFlows[0]), (std::vector<bool>{false, true, false}));
}

// However many restarts pass, an instance finished long ago does not count
// as finished in the current run.
TEST_F(RunFlowStateTest, ManyRestartsLeaveNothingDone) {
  cCpuChara& c = AddCpu();
  Install(c, {Flow(kManual, CountingFlow())});
  cRunFlow& flow = c.runFlows[0];
  Start(c, flow);
  c.RunFlows(0);
  ASSERT_EQ(Done(flow), (std::vector<bool>{true, true, false, false}));
  for (int restarts : {1, 65534, 1, 65535, 65536, 3 * 65536 + 7}) {
    for (int i = 0; i < restarts; ++i) Start(c, flow);
    EXPECT_EQ(Done(flow), (std::vector<bool>{false, false, false, false})) << restarts;
    stageVars[1] = 0;
    c.RunFlows(0);
    EXPECT_EQ(stageVars[1], 1) << restarts;
    EXPECT_EQ(Done(flow), (std::vector<bool>{true, true, false, false})) << restarts;
  }
}

// A copy taken in the middle of a run goes on where the original is, with
// the same instances finished, whatever either does next.
TEST_F(RunFlowStateTest, ACopyMidRunGoesOnFromTheSamePoint) {
  cCpuChara& original = AddCpu();
  Install(original, {Flow(kManual, CountingFlow())});
  Start(original, original.runFlows[0]);
  original.RunFlows(0);
  original.RunFlows(0);
  charas.push_back(original);
  cCpuChara& copy = charas.back();
  EXPECT_EQ(Done(copy.runFlows[0]), Done(original.runFlows[0]));
  EXPECT_EQ(Hash(copy.runFlows[0]), Hash(original.runFlows[0]));
  Start(original, original.runFlows[0]);
  EXPECT_EQ(Done(copy.runFlows[0]), (std::vector<bool>{true, true, false, false}));
  for (int i = 0; i < 6; ++i) copy.RunFlows(0);
  EXPECT_EQ(stageVars[3], 1);
  EXPECT_FALSE(copy.runFlows[0].bRun);
  EXPECT_EQ(stageVars[1], 1);  // the copy ran none of its first commands again
}

// A stage-start run marks the instant commands it ran; a later start of
// the flow runs them again.
TEST_F(RunFlowStateTest, AStageStartRunsMarksAreClearedByTheNextStart) {
  cCpuChara& c = AddCpu();
  Install(c, {Flow(21, {Code("S1 = S1 + 1"), Cmd(kWait, {}, 5), Code("S1 = S1 + 10")})});
  c.FireTrigger(21);
  EXPECT_EQ(Done(c.runFlows[0]), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(stageVars[1], 11);
  Start(c, c.runFlows[0]);
  EXPECT_EQ(Done(c.runFlows[0]), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(stageVars[1], 22);
}

// The movement, turn, jump, shot and sword state is zeroed by a reset
// whatever kind the instance was bound to when it was written: a rebind to
// another kind, a copy, a parameter change leave none of it behind.
TEST_F(RunFlowStateTest, AResetZeroesPerKindStateAcrossRebinds) {
  const auto moving = [] {
    cEdCmd c = Cmd(kStraight, {}, 5);
    c.move = MoveRef(new cEdMove());
    return c;
  };
  const cEdCmd code = Code("S1 = S1 + 1");
  const cEdCmd jump = Cmd(kJump, {0, 0, 0, 0, 0});
  struct Case {
    const char* name;
    cEdCmd first, second;
  };
  const Case cases[] = {
      {"code, then movement", code, moving()},
      {"movement, then code", moving(), code},
      {"code, then jump", code, jump},
      {"movement throughout", moving(), moving()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cEdCmd first = c.first, second = c.second;
    cRunCmd inst;
    inst.Bind(&first);
    inst.Reset();
    inst.Bind(&second);
    // What the second kind's handler would leave.
    inst.bStarted = 1;
    inst.nOffsetX = 3;
    inst.nOffsetY = -4;
    inst.nAngle = 90;
    inst.dVx = 1.5;
    inst.dVy = -2;
    inst.nFaceResult = 2;
    inst.dAngleAcc[1] = 0.25;
    inst.nPrevFacing = 1;
    inst.trail.push_back({1, 2});
    cRunCmd copied = inst;
    for (cRunCmd* r : {&inst, &copied}) {
      r->Reset();
      EXPECT_EQ(r->bStarted, 0);
      EXPECT_EQ(r->nOffsetX, 0);
      EXPECT_EQ(r->nOffsetY, 0);
      EXPECT_EQ(r->nAngle, 0);
      EXPECT_EQ(r->dVx, 0);
      EXPECT_EQ(r->dVy, 0);
      EXPECT_EQ(r->nFaceResult, 0);
      EXPECT_EQ(r->dAngleAcc[1], 0);
      EXPECT_EQ(r->nPrevFacing, 0);
      EXPECT_TRUE(r->trail.empty());
      cStateHasher once, again;
      HashState(once, *r);
      r->Reset();
      HashState(again, *r);
      EXPECT_EQ(once.Value(), again.Value());
    }
  }
}

}  // namespace
