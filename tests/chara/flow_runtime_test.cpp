// Flows on characters: building the running flows, firing, stepping,
// switches, the once rules, the flow operation and the flow change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/input.h"
#include "base/attempt_notices.h"
#include "base/log.h"
#include "chara/code_cmd.h"
#include "chara/cmd_dispatch.h"
#include "chara/flow_context.h"
#include "chara/loop_expand.h"
#include "chara/run_flow.h"
#include "data/event/cond_list.h"
#include "flow_fixture.h"
#include "support/game_log.h"
#include "support/temp_dir.h"

namespace {

using namespace flowtest;

constexpr int kWait = 1, kJump = 10, kFlowOp = 16, kLoop = 39;

// A stage-variable condition: S[index] == value.
cEdCond StageVarIs(int index, int value) {
  cEdCond c;
  c.kind = 2;
  c.varIndex = static_cast<std::int16_t>(index);
  c.value = value;
  c.op = 0;
  return c;
}

// The flow operation: operation, scope, flow ID, subject.
cEdCmd FlowOp(int op, int scope, int id = 0, int subject = 0) { return Cmd(kFlowOp, {op, scope, id, subject}, 0, 1); }

struct FlowRuntimeTest : FlowWorld {
  // `links` characters with a stage-start flow that adds 1 to S6 and starts
  // the next one's twice: a run that doubles at every link.
  std::vector<cCpuChara*> DoublingStageStartChain(int links) {
    std::vector<cCpuChara*> chain;
    for (int i = 0; i < links; ++i) chain.push_back(&AddCpu());
    for (int i = 0; i < links; ++i) {
      cCpuChara& link = *chain[static_cast<std::size_t>(i)];
      if (i + 1 < links) link.targets[0] = chain[static_cast<std::size_t>(i + 1)];
      Install(link, {Flow(21, {Code("S6 = S6 + 1"), FlowOp(0, 2, 1, 1), FlowOp(0, 2, 1, 1)}, 1)});
    }
    return chain;
  }
  // One frame: the once-per-frame reset, then per sub-step trigger 0 and the
  // flow pass of every character.
  void Frame() {
    Hero().ResetTriggerOnce();
    for (cCpuChara& c : charas) c.ResetTriggerOnce();
    for (int s = 0; s < stage.subSteps; ++s) {
      Hero().FireTrigger(0);
      Hero().RunFlows(0);
      for (cCpuChara& c : charas) {
        c.FireTrigger(0);
        c.RunFlows(0);
      }
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
};

TEST_F(FlowRuntimeTest, BuildsInstancesScaledBySubStepsAndLevel) {
  SubSteps(4);
  cCpuChara& c = AddCpu();
  c.level = 2;
  cEdCmd wait = Cmd(kWait, {}, 3);
  wait.timeStep = 1;
  cEdCmd jump = Cmd(kJump, {0, 0, 0, 0, 0});
  Install(c, {Flow(22, {wait, jump}), Flow(22, {Cmd(kWait)}), Flow(22, {})});
  ASSERT_EQ(c.runFlows.size(), 3u);
  EXPECT_EQ(c.runFlows[0].vecCmd[0].nTime, (1 * 2 + 3) * 6 * 4);
  // A jump of height 0 still lasts its rise time.
  EXPECT_EQ(c.runFlows[0].vecCmd[1].nTime, c.RiseTime(0) * 6 * 4);
  EXPECT_EQ(c.runFlows[0].nKey, 0);
  EXPECT_EQ(c.runFlows[2].nKey, 2);
  // Added at index 0: it becomes flow 0 with a later serial; the others follow.
  std::vector<cEdFlow> added = {Flow(22, {Cmd(kWait)}, 5)};
  EXPECT_EQ(c.AddFlows(added, 1, 0), 1);
  ASSERT_EQ(c.runFlows.size(), 4u);
  EXPECT_EQ(c.runFlows[0].nKey, 3);
  EXPECT_EQ(c.runFlows[0].lpFlow, &c.def.flows[0]);
  EXPECT_EQ(c.runFlows[1].nIndex, 1);
  EXPECT_EQ(c.runFlows[1].vecCmd[0].lpCmd, &c.def.flows[1].cmds[0]);
  EXPECT_EQ(c.RemoveFlowsById(9), -1);
  EXPECT_EQ(c.runFlows.size(), 4u);
  EXPECT_EQ(c.RemoveFlowsById(5), 0);
  EXPECT_EQ(c.runFlows.size(), 3u);
}

TEST_F(FlowRuntimeTest, StepTimesAndBlocking) {
  struct Case {
    const char* name;
    std::vector<cEdCmd> cmds;
    int steps;    // sub-steps until the flow has finished
    int counter;  // S1 then
  };
  cEdCmd countBlocking = Code("S1 = S1 + 1", 0);
  countBlocking.time = 2;
  cEdCmd countAside = Code("S1 = S1 + 1", 1);
  countAside.time = 3;
  const Case cases[] = {
      {"time 0", {Code("S1 = S1 + 1", 0)}, 1, 1},
      {"2 tenths blocking", {countBlocking}, 12, 12},
      {"aside while a wait runs", {countAside, Cmd(kWait, {}, 1)}, 6, 6},
      {"two in a row", {Code("S1 = S1 + 1", 0), Code("S1 = S1 + 10", 0)}, 2, 11},
      {"instant ones together", {Code("S1 = S1 + 1"), Code("S1 = S1 + 10")}, 1, 11},
  };
  for (const Case& c : cases) {
    stageVars[1] = 0;
    cCpuChara& chara = AddCpu();
    Install(chara, {Flow(22, c.cmds)});
    {
      FlowContextSave keep;
      CurChara() = &chara;
      chara.runFlows[0].Start(chara);
    }
    int steps = 0;
    while (chara.runFlows[0].bRun && steps < 100) {
      chara.RunFlows(0);
      ++steps;
    }
    EXPECT_EQ(steps, c.steps) << c.name;
    EXPECT_EQ(stageVars[1], c.counter) << c.name;
    charas.clear();
  }
}

TEST_F(FlowRuntimeTest, TriggerZeroRestartsAtMostOncePerFrame) {
  SubSteps(3);
  Install(Hero(), {Flow(0, {Code("S1 = S1 + 1", 0)})});
  Frames(5);
  EXPECT_EQ(stageVars[1], 5);
  // Without the once rule a flow still starts once a frame (it was started
  // in this frame), but a firing that failed its conditions on one sub-step
  // no longer keeps it from starting on the next.
  stageVars[1] = 0;
  cEdFlow late = Flow(0, {Code("S2 = S2 + 1", 0)});
  late.conds = {StageVarIs(9, 1)};
  Install(Hero(), {Flow(0, {Code("S1 = S1 + 1", 0)}), late});
  auto frameWithLateCondition = [&] {
    Hero().ResetTriggerOnce();
    for (int s = 0; s < stage.subSteps; ++s) {
      stageVars[9] = s == 0 ? 0 : 1;  // the condition holds from the second sub-step
      Hero().FireTrigger(0);
      Hero().RunFlows(0);
    }
  };
  for (int i = 0; i < 4; ++i) frameWithLateCondition();
  EXPECT_EQ(stageVars[1], 4);
  EXPECT_EQ(stageVars[2], 0);
  system.m_bTriggerRepeat = 1;  // old projects: no once rule
  for (int i = 0; i < 4; ++i) frameWithLateCondition();
  EXPECT_EQ(stageVars[1], 8);
  EXPECT_EQ(stageVars[2], 4);
  system.m_bTriggerRepeat = 0;
  system.m_bRule744 = 1;  // the early form: marked fired before the run test
  for (int i = 0; i < 4; ++i) frameWithLateCondition();
  EXPECT_EQ(stageVars[1], 12);
  EXPECT_EQ(stageVars[2], 4);
}

TEST_F(FlowRuntimeTest, SwitchesLetOneFlowOfANumberRun) {
  cEdFlow first = Flow(0, {Code("S1 = S1 + 1", 0), Cmd(kWait, {}, 1)}, 0, 1);
  first.conds = {StageVarIs(9, 0)};
  cEdFlow second = Flow(0, {Code("S2 = S2 + 1", 0)}, 0, 1);
  Install(Hero(), {first, second});
  Frames(20);
  EXPECT_GT(stageVars[1], 1);
  EXPECT_EQ(stageVars[2], 0);
  stageVars[9] = 1;  // the first no longer starts: the second takes over
  Frames(20);
  EXPECT_GT(stageVars[2], 0);
}

TEST_F(FlowRuntimeTest, KeysSelectFlowIds) {
  cCpuChara& c = AddCpu();
  Install(c, {Flow(1, {Code("S1 = S1 + 1")}, 3), Flow(1, {Code("S2 = S2 + 1")}, 4),
              Flow(1, {Code("S3 = S3 + 1")}, 0)});
  c.FireTriggerWith(1, nullptr, 3);
  c.RunFlows(0);
  EXPECT_EQ(stageVars[1] * 100 + stageVars[2] * 10 + stageVars[3], 100);
  c.ResetTriggerOnce();
  c.FireTriggerWith(1, nullptr, 0);
  c.RunFlows(0);
  EXPECT_EQ(stageVars[1] * 100 + stageVars[2] * 10 + stageVars[3], 211);
  EXPECT_EQ(CurChara(), nullptr);  // the context is put back
}

TEST_F(FlowRuntimeTest, TakeOtherObjectRestoresTheSlotWhenConditionsFail) {
  cCpuChara& c = AddCpu();
  cCpuChara& other = AddCpu();
  cCpuChara& before = AddCpu();
  cEdFlow f = Flow(4, {Code("S1 = S1 + 1")});
  f.takeOther = 1;
  f.targetSlot = 2;
  f.conds = {StageVarIs(9, 1)};
  Install(c, {f});
  c.SetTargetSlot(2, &before, 1);
  c.FireTriggerWith(4, &other, 0);
  EXPECT_EQ(c.targets[2], &before);
  EXPECT_EQ(stageVars[1], 0);
  c.SetTargetSlot(2, nullptr, 1);
  c.ResetTriggerOnce();
  c.FireTriggerWith(4, &other, 0);
  EXPECT_EQ(c.targets[2], nullptr);  // an empty slot stays empty
  stageVars[9] = 1;
  c.ResetTriggerOnce();
  c.FireTriggerWith(4, &other, 0);
  c.RunFlows(0);
  EXPECT_EQ(c.targets[2], &other);
  EXPECT_EQ(stageVars[1], 1);
}

TEST_F(FlowRuntimeTest, StageStartFlowsRunTheirInstantCommandsAtOnce) {
  cCpuChara& c = AddCpu();
  cEdCmd blocking = Code("S2 = 1", 0);
  Install(c, {Flow(21, {Code("S1 = S1 + 1"), Cmd(kWait, {}, 5), blocking, Code("S1 = S1 + 10")})});
  c.FireTrigger(21);
  EXPECT_EQ(stageVars[1], 11);
  EXPECT_EQ(stageVars[2], 0);
  EXPECT_FALSE(c.runFlows[0].bRun);
}

TEST_F(FlowRuntimeTest, SelfAndMutuallyRestartingStageStartFlowsEnd) {
  cCpuChara& a = AddCpu();
  cCpuChara& b = AddCpu();
  a.SetTargetSlot(0, &b, 1);
  b.SetTargetSlot(0, &a, 1);
  // a restarts itself and b's flow 2; b restarts a's flow 1.
  Install(a, {Flow(21, {Code("S1 = S1 + 1"), FlowOp(0, 0), FlowOp(0, 2, 2, 1)}, 1)});
  Install(b, {Flow(21, {Code("S2 = S2 + 1"), FlowOp(0, 2, 1, 1)}, 2)});
  a.FireTrigger(21);
  b.FireTrigger(21);
  EXPECT_GT(stageVars[1], 0);
  EXPECT_LT(stageVars[1], 200);
  Frames(3);
  // Two flows that start each other, neither restarting itself.
  cCpuChara& c = AddCpu();
  cCpuChara& d = AddCpu();
  c.SetTargetSlot(0, &d, 1);
  d.SetTargetSlot(0, &c, 1);
  Install(c, {Flow(21, {Code("S3 = S3 + 1"), FlowOp(0, 2, 2, 1), Code("S4 = S4 + 1")}, 1)});
  Install(d, {Flow(21, {Code("S5 = S5 + 1"), FlowOp(0, 2, 1, 1)}, 2)});
  c.FireTrigger(21);
  EXPECT_LT(stageVars[3], 200);
  // Each starting the next one twice: the whole run stays bounded.
  const std::vector<cCpuChara*> chain = DoublingStageStartChain(40);
  chain[0]->FireTrigger(21);
  EXPECT_GT(stageVars[6], 40);
  EXPECT_LE(stageVars[6], 100000);
}

// A flow can start such a run again on every frame: its stop is logged
// once an attempt, and the attempt's end counts the rest.
TEST_F(FlowRuntimeTest, AStageStartRunStoppedOnEveryFrameIsLoggedOnceWithItsCount) {
  qmtest::TempDir dir;
  ASSERT_TRUE(qmtest::CreateFreshGameLog("Report_Game.txt"));
  const std::vector<cCpuChara*> chain = DoublingStageStartChain(40);
  for (int frame = 0; frame < 5; ++frame) {
    chain[0]->FireTrigger(21);
    Frame();
  }
  EndAttemptNotices();
  const std::string stopped = "stage-start flows ran 100000 commands: the run stops";
  EXPECT_EQ(dir.Read("Report_Game.txt"), stopped + "\n" + stopped + ": 4 more times this attempt\n");
}

TEST_F(FlowRuntimeTest, PauseStopsAFlowUntilResumed) {
  cCpuChara& c = AddCpu();
  Install(c, {Flow(0, {Code("S1 = S1 + 1", 0), FlowOp(2, 0), Code("S2 = S2 + 1", 0)}, 1),
              Flow(22, {FlowOp(3, 2, 1)})});
  Frames(5);
  EXPECT_EQ(stageVars[1], 1);
  EXPECT_EQ(stageVars[2], 0);
  EXPECT_TRUE(c.runFlows[0].bPause);
  {
    FlowContextSave keep;
    CurChara() = &c;
    c.runFlows[1].Start(c);
  }
  Frames(2);  // resumed in one pass, stepped in the next
  EXPECT_EQ(stageVars[2], 1);
}

TEST_F(FlowRuntimeTest, FlowOperationByOperationAndSelector) {
  // Flows 0 (ID 1) and 1 (ID 2) wait; flow 2 runs the operation once.
  struct Case {
    int op, scope, id;
    // Per flow 0, 1, 2: running, paused, stopped for good; and the flows left.
    int run[3], pause[3], stopped[3];
    std::size_t left;
  };
  const Case cases[] = {
      {1, 1, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 3},  // end the others (flow 2 ends after its command)
      {1, 0, 0, {1, 1, 0}, {0, 0, 0}, {0, 0, 0}, 3},  // end this one
      {2, 2, 1, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}, 3},  // pause ID 1
      {2, 2, 0, {1, 1, 0}, {0, 0, 0}, {0, 0, 0}, 3},  // ID 0 matches nothing
      {5, 1, 0, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, 3},  // stop the others for good
      {4, 2, 2, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, 2},  // delete ID 2: removed at the pass end
      {0, 2, 2, {1, 1, 0}, {0, 0, 0}, {0, 0, 0}, 3},  // restart ID 2
      {9, 1, 0, {1, 1, 0}, {0, 0, 0}, {0, 0, 0}, 3},  // unknown operation
      {1, 7, 0, {1, 1, 0}, {0, 0, 0}, {0, 0, 0}, 3},  // unknown selector
  };
  for (const Case& c : cases) {
    charas.clear();
    cCpuChara& chara = AddCpu();
    Install(chara, {Flow(22, {Cmd(kWait, {}, 50)}, 1), Flow(22, {Cmd(kWait, {}, 50)}, 2),
                    Flow(22, {FlowOp(c.op, c.scope, c.id)})});
    {
      FlowContextSave keep;
      CurChara() = &chara;
      for (cRunFlow& f : chara.runFlows) f.Start(chara);
    }
    chara.RunFlows(0);
    ASSERT_EQ(chara.runFlows.size(), c.left) << c.op << " " << c.scope;
    for (std::size_t i = 0; i < c.left; ++i) {
      const std::size_t def = c.left == 3 ? i : (i == 0 ? 0 : 2);
      EXPECT_EQ(chara.runFlows[i].bRun, c.run[def]) << c.op << " " << c.scope << " flow " << def;
      EXPECT_EQ(chara.runFlows[i].bPause, c.pause[def]) << c.op << " " << c.scope << " flow " << def;
      EXPECT_EQ(chara.runFlows[i].bDelete, c.stopped[def]) << c.op << " " << c.scope << " flow " << def;
    }
  }
}

// A flow operation with its condition list in use acts only while the
// conditions hold; a list not in use is not tested.
TEST_F(FlowRuntimeTest, FlowOperationTestsItsConditionListWhenInUse) {
  struct Case {
    int use, s1;
    int paused;
  };
  const Case cases[] = {{1, 0, 0}, {1, 1, 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    charas.clear();
    stageVars[1] = c.s1;
    cEdCmd pause = FlowOp(2, 2, 1);
    CreateSubRecord(pause.condList);
    pause.condList->use = static_cast<std::uint8_t>(c.use);
    pause.condList->conds = {StageVarIs(1, 1)};
    cCpuChara& chara = AddCpu();
    Install(chara, {Flow(22, {Cmd(kWait, {}, 50)}, 1), Flow(22, {pause})});
    {
      FlowContextSave keep;
      CurChara() = &chara;
      for (cRunFlow& f : chara.runFlows) f.Start(chara);
    }
    chara.RunFlows(0);
    EXPECT_EQ(chara.runFlows[0].bPause, c.paused) << c.use << " " << c.s1;
  }
}

TEST_F(FlowRuntimeTest, DeletingRemovesAtThePassEndAndReleasesTheSwitch) {
  cCpuChara& c = AddCpu();
  Install(c, {Flow(0, {Code("S1 = S1 + 1", 0), FlowOp(4, 0)}, 0, 3), Flow(0, {Code("S2 = S2 + 1", 0)}, 0, 3)});
  Frame();
  EXPECT_EQ(c.runFlows.size(), 2u);
  Frame();  // the delete runs on the flow's second sub-step
  EXPECT_EQ(c.runFlows.size(), 1u);
  EXPECT_EQ(c.vecSwitchRun[3], 0);
  Frame();
  EXPECT_EQ(stageVars[2], 1);
}

TEST_F(FlowRuntimeTest, DeletingByIdOfATargetRemovesEveryMatchAtOnce) {
  cCpuChara& c = AddCpu();
  cCpuChara& t = AddCpu();
  c.SetTargetSlot(1, &t, 1);
  Install(t, {Flow(22, {Cmd(kWait)}, 2), Flow(22, {Cmd(kWait)}, 2), Flow(22, {Cmd(kWait)}, 1)});
  Install(c, {Flow(0, {FlowOp(4, 2, 2, 2), FlowOp(4, 2, 2, 3)})});
  Frame();
  ASSERT_EQ(t.runFlows.size(), 1u);
  EXPECT_EQ(t.runFlows[0].lpFlow->id, 1);
}

TEST_F(FlowRuntimeTest, StartingATargetsFlowTakesAndReleasesTheSwitchOnTheTarget) {
  cCpuChara& c = AddCpu();
  cCpuChara& t = AddCpu();
  c.SetTargetSlot(0, &t, 1);
  Install(t, {Flow(0, {Code("S1 = S1 + 1", 0)}, 4, 5)});
  t.runFlows[0].bDelete = 0;
  Install(c, {Flow(22, {FlowOp(0, 2, 4, 1)})});
  {
    FlowContextSave keep;
    CurChara() = &c;
    c.runFlows[0].Start(c);
  }
  c.RunFlows(0);
  EXPECT_EQ(c.vecSwitchRun[5], 0);
  EXPECT_EQ(t.vecSwitchRun[5], 1);
  t.RunFlows(0);
  EXPECT_EQ(t.vecSwitchRun[5], 0);
}

TEST_F(FlowRuntimeTest, HerosFlowChangesWaitForTheEndOfItsPass) {
  cEdCmd change = Cmd(1, {0, 0});
  change.family = cEdCmd::kEventFamily;
  change.flows = {Flow(0, {Code("S3 = S3 + 1", 0)})};
  Install(Hero(), {Flow(22, {Cmd(kWait)})});
  // Outside the hero's pass: at once.
  DispatchEventCmd({Hero(), nullptr, change});
  EXPECT_EQ(Hero().runFlows.size(), 2u);
  // Inside it: queued, then done after the pass.
  {
    FlowContextSave keep;
    CurChara() = &Hero();
    ChangeFlowCmd(Hero(), change, false);
  }
  EXPECT_EQ(Hero().runFlows.size(), 2u);
  EXPECT_EQ(Hero().pendingFlowChanges.size(), 1u);
  Hero().RunFlows(0);
  EXPECT_EQ(Hero().runFlows.size(), 3u);
  // "変更" with ID 0 replaces every flow.
  cEdCmd replace = change;
  replace.params = {1, 0};
  ChangeFlowCmd(Hero(), replace, true);
  EXPECT_EQ(Hero().runFlows.size(), 1u);
}

// Flows added one at a time at the end (the list moving as it grows) and in
// place of others (the flows after them shifting): every running flow
// stays bound to its own definition, its commands and key conditions, and
// the trigger filter answers every trigger some flow has.
TEST_F(FlowRuntimeTest, AddedFlowsLeaveEveryFlowBoundToItsDefinition) {
  auto flowWith = [](int trigger, int id, int commands) {
    std::vector<cEdCmd> cmds;
    for (int c = 0; c < commands; ++c) cmds.push_back(Cmd(kWait, {}, c + 1));
    cEdFlow flow = Flow(trigger, cmds, id);
    flow.keyConds.resize(static_cast<std::size_t>(commands % 3));
    return flow;
  };
  auto change = [](int op, int id, std::vector<cEdFlow> flows) {
    cEdCmd c = Cmd(1, {op, id});
    c.family = cEdCmd::kEventFamily;
    c.flows = std::move(flows);
    return c;
  };
  auto expectBound = [](const cChara& c, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(c.runFlows.size(), c.def.flows.size());
    std::uint64_t triggers = 0;
    for (std::size_t i = 0; i < c.runFlows.size(); ++i) {
      const cRunFlow& run = c.runFlows[i];
      const cEdFlow& flow = c.def.flows[i];
      ASSERT_EQ(run.lpFlow, &flow) << i;
      EXPECT_EQ(run.nIndex, static_cast<std::int32_t>(i));
      EXPECT_EQ(run.nTrigger, flow.trigger) << i;
      ASSERT_EQ(run.vecKeyCond.size(), flow.keyConds.size()) << i;
      for (std::size_t k = 0; k < flow.keyConds.size(); ++k) EXPECT_EQ(run.vecKeyCond[k], &flow.keyConds[k]) << i;
      ASSERT_EQ(run.vecCmd.size(), flow.cmds.size()) << i;
      for (std::size_t j = 0; j < flow.cmds.size(); ++j) EXPECT_EQ(run.vecCmd[j].lpCmd, &flow.cmds[j]) << i;
      triggers |= FlowTriggerBit(run.nTrigger);
    }
    EXPECT_EQ(c.flowTriggers, triggers);
  };
  Install(Hero(), {flowWith(22, 1, 2), flowWith(22, 2, 1), flowWith(22, 3, 4)});
  for (int i = 0; i < 40; ++i) {
    cEdCmd add = change(0, 0, {flowWith(i % 5 == 0 ? 30 + i / 5 : 22, 4 + i % 3, 1 + i % 4)});
    ChangeFlowCmd(Hero(), add, true);
  }
  expectBound(Hero(), "appended");
  cEdCmd replace = change(1, 2, {flowWith(40, 9, 3), flowWith(22, 9, 2), flowWith(41, 9, 5)});
  ChangeFlowCmd(Hero(), replace, true);
  ASSERT_EQ(Hero().runFlows.size(), 45u);
  EXPECT_EQ(Hero().runFlows[1].lpFlow->id, 9);
  EXPECT_EQ(Hero().runFlows[4].lpFlow->id, 3);
  expectBound(Hero(), "replaced in the middle");
}

// A flow that the flow change adds while its keys are already held: one
// that fires once per press waits for a new press; a continuous one fires
// at once, as it would have kept firing.
TEST_F(FlowRuntimeTest, AddedKeyFlowsWaitForANewPressUnlessContinuous) {
  constexpr int kButton1 = 11;
  const std::vector<cInput> savedInput = InputVector;
  auto feed = [](int buttons, int frames) {
    for (int i = 0; i < frames; ++i) {
      InputVector[0].m_wDirection = 0;
      InputVector[0].m_wButtons = static_cast<WORD>(buttons);
      InputVector[0].RecordSequences();
    }
  };
  for (const int continuous : {0, 1}) {
    SCOPED_TRACE(continuous ? "continuous" : "once per press");
    InputVector.assign(1, cInput());
    feed(1, 3);  // button 1 held
    Install(Hero(), {Flow(22, {Cmd(kWait)})});
    cEdFlow keyed = Flow(0, {Cmd(kWait)});
    keyed.keyConds.resize(1);
    keyed.keyConds[0].keys[kButton1] = 1;
    keyed.keyConds[0].anyTime = 1;
    keyed.keyMode = static_cast<std::uint8_t>(continuous);
    cEdCmd add = Cmd(1, {0, 0});
    add.family = cEdCmd::kEventFamily;
    add.flows = {keyed};
    ChangeFlowCmd(Hero(), add, true);
    cRunFlow& added = Hero().runFlows.back();
    EXPECT_EQ(Hero().TestKeyConds(added), continuous);
    EXPECT_EQ(Hero().TestKeyConds(added), continuous);  // still held
    feed(0, 1);
    EXPECT_EQ(Hero().TestKeyConds(added), 0);
    feed(1, 1);
    EXPECT_EQ(Hero().TestKeyConds(added), 1);  // pressed anew
  }
  InputVector = savedInput;
}

// Characters that come and go give back the commands their loops added:
// the stage's bound counts what is held, not what was ever unrolled. What
// would pass it is refused (each block once) with one log line.
TEST_F(FlowRuntimeTest, RemovedCharactersGiveBackTheirUnrolledCommands) {
  qmtest::TempDir dir;
  CreateGameLog("Report_Game.txt");
  ResetStageExpansion(kMaxStageExpandedCmds - 150);  // room for one at a time
  const cEdFlow counting = Flow(0, {Cmd(kLoop, {100, 1}), Code("S1 = S1 + 1")});
  for (int i = 0; i < 40; ++i) {
    Install(AddCpu(), {counting});
    Frame();
    charas.pop_back();
  }
  EXPECT_EQ(stageVars[1], 4000);
  EXPECT_EQ(StageExpandedCmds(), kMaxStageExpandedCmds - 150);

  stageVars[1] = 0;
  for (int i = 0; i < 4; ++i) Install(AddCpu(), {counting});
  Frame();
  EXPECT_EQ(stageVars[1], 100 + 3);
  const std::string log = dir.Read("Report_Game.txt");
  std::size_t refusals = 0;
  for (std::size_t at = log.find("not unrolled"); at != std::string::npos; at = log.find("not unrolled", at + 1))
    ++refusals;
  EXPECT_EQ(refusals, 1u);
  charas.clear();
  EXPECT_EQ(StageExpandedCmds(), kMaxStageExpandedCmds - 150);
  ResetStageExpansion();
}

// A code text refused on every frame, as a loop repeats it: the log names
// the refusal once and counts the rest when the attempt ends, a few lines
// in all; the flow goes on.
TEST_F(FlowRuntimeTest, ARefusalRepeatedEveryFrameLeavesAFewLinesInTheLog) {
  qmtest::TempDir dir;
  ASSERT_TRUE(CreateGameLog("Report_Game.txt"));
  EndAttemptNotices();
  ASSERT_TRUE(CreateGameLog("Report_Game.txt"));
  const std::string deep = std::string(kMaxCodeNesting + 1, '(') + "1" + std::string(kMaxCodeNesting + 1, ')');
  Install(Hero(), {Flow(0, {Cmd(kLoop, {10, 2}), Code("S1 = " + deep), Code("S2 = S2 + 1")})});
  Frames(600);
  EndAttemptNotices();
  const std::string log = dir.Read("Report_Game.txt");
  EXPECT_LT(log.size(), 1024u) << log;
  EXPECT_NE(log.find("code text refused: nested too deep\n"), std::string::npos) << log;
  const std::string repeats = std::to_string(stageVars[2] - 1) + " more times this attempt";
  EXPECT_NE(log.find(repeats), std::string::npos) << log;
  EXPECT_EQ(stageVars[2], 600 * 10);
}

// Copies of a character run the same code texts, parsed once; a copy whose
// text is changed runs its own, and the others keep theirs.
TEST_F(FlowRuntimeTest, CopiedCharactersRunTheirOwnCodeTexts) {
  cCpuChara& original = AddCpu();
  Install(original, {Flow(0, {Code("S1 = S1 + 1"), Code("S2 = S2 + 1")})});
  Frame();
  charas.push_back(original);
  charas.back().def.flows[0].cmds[1].text = "S2 = S2 + 10";
  Frames(2);
  EXPECT_EQ(stageVars[1], 5);
  EXPECT_EQ(stageVars[2], 23);
  original.def.flows[0].cmds[0].text = "S1 = S1 * 2";
  Frame();
  EXPECT_EQ(stageVars[1], 11);  // doubled by the original, then one added by the copy
  EXPECT_EQ(stageVars[2], 34);
}

// The instances keep their definition's kind, wait flag and flow-operation
// parameters: bound to other definitions, they take those definitions' own.
TEST_F(FlowRuntimeTest, InstancesBoundToOtherDefinitionsFollowThem) {
  cCpuChara& from = AddCpu();
  Install(from, {Flow(22, {Code("S1 = S1 + 1"), Code("S1 = S1 + 10")}), Flow(22, {Cmd(kWait, {}, 50)}, 1),
                 Flow(22, {FlowOp(2, 2, 1)})});
  cCpuChara& to = AddCpu();
  Install(to, {Flow(22, {Code("S1 = S1 + 1", 0), Code("S1 = S1 + 10", 0)}), Flow(22, {Cmd(kWait, {}, 50)}, 1),
               Flow(22, {FlowOp(1, 2, 1)})});
  to.SetFlowList(from.runFlows);
  {
    FlowContextSave keep;
    CurChara() = &to;
    for (cRunFlow& f : to.runFlows) f.Start(to);
  }
  to.RunFlows(0);
  // Blocking code commands: one a sub-step, not both at once.
  EXPECT_EQ(stageVars[1], 1);
  // The operation ends flow ID 1, it does not pause it.
  EXPECT_EQ(to.runFlows[1].bRun, 0);
  EXPECT_EQ(to.runFlows[1].bPause, 0);
}

// An unrolled loop's repetitions are commands of their own: a change that
// reaches one repetition's command leaves the others' as they were.
TEST_F(FlowRuntimeTest, ChangesReachOneRepetitionOfAnUnrolledCommand) {
  cCpuChara& chara = AddCpu();
  cCpuChara& sibling = AddCpu();
  const cEdFlow flow = Flow(22, {Cmd(kLoop, {3, 1}), Code("S1 = S1 + 1")});
  Install(chara, {flow});
  Install(sibling, {flow});
  ASSERT_EQ(chara.def.flows[0].cmds.size(), 3u);
  chara.def.flows[0].cmds[1].text = "S1 = S1 + 100";
  {
    FlowContextSave keep;
    CurChara() = &chara;
    chara.runFlows[0].Start(chara);
    CurChara() = &sibling;
    sibling.runFlows[0].Start(sibling);
  }
  chara.RunFlows(0);
  EXPECT_EQ(stageVars[1], 102);
  sibling.RunFlows(0);
  EXPECT_EQ(stageVars[1], 105);
  EXPECT_EQ(chara.def.flows[0].cmds[2].text, "S1 = S1 + 1");
}

TEST_F(FlowRuntimeTest, EventListsStopOnStageClearAndOnDefeat) {
  std::vector<cEdCmd> list = {Cmd(22 - 15, std::vector<std::int32_t>(18, 0)), Cmd(2), Cmd(22 - 15)};
  for (cEdCmd& c : list) c.family = cEdCmd::kEventFamily;
  // The first sets stage variable 1 to 5; the stage clear ends the list.
  list[0].params[0] = 1;
  list[0].params[1] = 1;
  list[0].params[2] = 1;
  list[0].params[7] = 5;
  list[2].params = list[0].params;
  list[2].params[7] = 9;
  EXPECT_EQ(Hero().RunEventCmds(list), 1);
  EXPECT_EQ(stageVars[1], 5);
  // HP set to 0 by a status operation: 2.
  std::vector<cEdCmd> kill = {Cmd(22 - 15, std::vector<std::int32_t>(18, 0))};
  kill[0].family = cEdCmd::kEventFamily;
  kill[0].params[4] = 1;  // HP, assign 0
  EXPECT_EQ(Hero().RunEventCmds(kill), 2);
  EXPECT_EQ(Hero().hp, 0);
}

}  // namespace
