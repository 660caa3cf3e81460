// The sample's flow stage, built by the stage scene and its flows driven for
// 600 frames at 1 and at 4 sub-steps per frame: the stage variables hold the
// values worked out by hand, the same on every run, and the two doomed
// characters reach HP 0 at their frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kit/input.h"
#include "stage/scene_fixture.h"
#include "support/sample_here.h"

namespace {

constexpr int kDown = 8, kRight = 2, kButton1 = 1;

struct FlowStageTest : SceneTest {
  struct Result {
    std::vector<std::int32_t> vars;
    std::int32_t firstHpAt90 = 0, firstHpAt91 = 0, secondHpAt150 = 0, secondHpAt151 = 0;
  };

  // Frames of the stage: the hero's input, the once-per-frame reset, then
  // per sub-step trigger 0 and the flow pass of every character (the play
  // frame's order, without motion and collisions).
  Result Play(int subSteps) {
    EXPECT_TRUE(qmtest::WriteSampleGameHere(QM_MAKE_SAMPLE_PATH));
    EXPECT_EQ(LoadStageFile("default\\stg4\\flows.stg4_000", 0, &StageSnapshot, &HeroDef), 1);
    StageSnapshot.SetHitCheckLevel(subSteps);
    stage.SetHitCheckLevel(subSteps);
    system.m_bStartTrigger = 1;  // the stage-start trigger for every character
    Build();
    // The calculator, the two doomed characters and a walker that chooses by random draws.
    EXPECT_EQ(CharaList.size(), 4u);
    Result r;
    auto hpOf = [&](int index) {
      auto it = CharaList.begin();
      std::advance(it, index);
      return it->hp;
    };
    cInput& input = InputVector[0];
    for (int frame = 1; frame <= 600; ++frame) {
      // Down for three frames, then right with the first button.
      input.m_wDirection = static_cast<WORD>(frame >= 100 && frame < 103 ? kDown : frame == 103 ? kRight : 0);
      input.m_wButtons = static_cast<WORD>(frame == 103 ? kButton1 : 0);
      input.RecordSequences();
      for (cHero& h : HeroVector) h.ResetTriggerOnce();
      for (cCpuChara& c : CharaList) c.ResetTriggerOnce();
      for (int s = 0; s < subSteps; ++s) {
        for (cHero& h : HeroVector) {
          h.FireTrigger(0);
          h.RunFlows(0);
        }
        for (cCpuChara& c : CharaList) {
          c.FireTrigger(0);
          c.RunFlows(0);
        }
      }
      if (frame == 90) r.firstHpAt90 = hpOf(1);
      if (frame == 91) r.firstHpAt91 = hpOf(1);
      if (frame == 150) r.secondHpAt150 = hpOf(2);
      if (frame == 151) r.secondHpAt151 = hpOf(2);
    }
    r.vars = scene->m_vecStageVar;
    return r;
  }
};

TEST_F(FlowStageTest, ResultsAtOneAndFourSubSteps) {
  for (int s : {1, 4}) {
    const Result first = Play(s);
    ASSERT_EQ(first.vars.size(), 1001u);
    const std::vector<std::int32_t>& v = first.vars;
    struct Expect {
      int index, value;
    };
    const Expect expected[] = {
        {1, 100}, {2, 7}, {3, 19}, {39, 0},          // stage start: instant commands only
        {4, 30}, {5, 30},                             // one switch, one flow at a time
        {6, 5},                                       // checked once, stopped for good at 5
        {7, 1}, {8, 1},                               // started by the flow operation
        {9, 2}, {10, 0}, {13, 1},                     // paused, resumed, ended, run again
        {14, 1},                                      // deleted itself
        {20, 1}, {21, 60}, {22, 0}, {23, 119},        // every operator; byte and 16-bit widths
        {24, 3}, {27, 1}, {28, -2}, {29, 13},         // operands read before the assignments
        // Distance shapes: the hero stands in front of the calculator (which faces
        // left) and, with no motion in this harness, three blocks below it.
        {30, 1}, {31, 1}, {32, 0}, {33, 1}, {34, 0}, {35, 1}, {36, 1},
        {40, 1},                                      // the hero's key sequence, once
    };
    for (const Expect& e : expected) EXPECT_EQ(v[static_cast<std::size_t>(e.index)], e.value) << "S" << e.index << " at " << s;
    EXPECT_GE(v[25], 1);
    EXPECT_LE(v[25], 6);
    EXPECT_EQ(v[26], HeroVector[0].def.maxHp);
    EXPECT_GT(first.firstHpAt90, 0);
    EXPECT_EQ(first.firstHpAt91, 0);
    EXPECT_GT(first.secondHpAt150, 0);
    EXPECT_EQ(first.secondHpAt151, 0);
    // The same again, but for the random value: the attempt's seed is the clock.
    Result again = Play(s);
    again.vars[25] = first.vars[25];
    EXPECT_EQ(again.vars, first.vars) << s;
  }
}

}  // namespace
