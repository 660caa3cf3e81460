// The animations a character's flows play over its basic set: a flow that
// plays one every frame, by the animation command or by a command's own
// animation, stops at the character's bound with one notice and plays on,
// and every entry shares the prepared pattern instead of copying it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "base/stage_holdings.h"
#include "chara/cpu_chara.h"
#include "data/database/database.h"
#include "scene_fixture.h"
#include "stage/scene_stage.h"

namespace {

constexpr int kWait = 1;
constexpr int kPlayAnime = 28;
constexpr std::size_t kBound = 8;
constexpr int kWalkers = 4;

struct FlowAnimeCase {
  const char* name;
  int kind;    // the flow's one instant command, repeated every frame
  int param0;  // the animation the command plays, if it is the animation command
  int anime;   // the command's own animation (0 none)
  friend void PrintTo(const FlowAnimeCase& c, std::ostream* os) { *os << c.name; }
};

struct FlowAnimeBoundTest : SceneTest, ::testing::WithParamInterface<FlowAnimeCase> {
  PreparedTables prepared;

  void TearDown() override {
    ResetHeldBoundsForTest();
    SceneTest::TearDown();
  }

  static std::size_t Notices(const std::string& log, const char* line) {
    std::size_t count = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
    return count;
  }
};

// Animation 0 loops for ever; animation 1 lasts far longer than the test.
TEST_P(FlowAnimeBoundTest, AFlowPlayingEveryFrameStopsAtTheBoundAndPlaysOn) {
  const FlowAnimeCase& c = GetParam();
  db.animes.assign(2, cEdAnime());
  db.animes[0].frames.assign(3, cEdAnimeFrame());
  db.animes[1].frames.assign(5000, cEdAnimeFrame());
  for (cEdAnimeFrame& f : db.animes[1].frames) f.duration = 100;
  BuildAnimeTables(db.animes, prepared.animePatterns);
  context.prepared = &prepared;
  cEdCmd cmd;
  cmd.kind = static_cast<std::int8_t>(c.kind);
  cmd.Validate();
  cmd.noWait = 1;
  cmd.anime = static_cast<std::int16_t>(c.anime);
  if (!cmd.params.empty()) cmd.params[0] = c.param0;
  cEdFlow flow;
  flow.cmds = {cmd};
  for (int i = 0; i < kWalkers; ++i) {
    cEdChara walker = CpuEntry(6 + i * 3);
    walker.flows = {flow};
    stage.placedCharas.push_back(walker);
  }
  KeepLoadedCopies();
  Build();
  ASSERT_TRUE(scene->Built());
  SetHeldBoundForTest(Held::kFlowAnimes, kBound);
  scene->SetState(kStagePlay);
  for (int frame = 0; frame < 30; ++frame) {
    scene->StatePlay();
    for (const cCpuChara& chara : CharaList) ASSERT_LE(chara.flowAnimes.size(), kBound) << "frame " << frame;
  }
  ASSERT_EQ(CharaList.size(), static_cast<std::size_t>(kWalkers));
  const AnimPatternSteps& played = prepared.animePatterns[static_cast<std::size_t>(c.kind == kPlayAnime ? c.param0 : c.anime)];
  const std::vector<AnimPatternSteps>* shared = &CharaList.front().flowAnimes.front().player.Patterns();
  for (const cCpuChara& chara : CharaList) {
    EXPECT_EQ(chara.flowAnimes.size(), kBound);  // the flow did reach it
    for (const FlowAnime& e : chara.flowAnimes) {
      ASSERT_EQ(&e.player.Patterns(), shared);
      EXPECT_EQ(e.timed, c.anime != 0 ? 1 : 0);
    }
  }
  ASSERT_EQ(shared->size(), 1u);
  EXPECT_EQ(shared->front().size(), played.size());
  EXPECT_EQ(scene->State(), kStagePlay);
  const std::string log = dir.Read("Report_Game.txt");
  EXPECT_EQ(Notices(log, "animation refused: a character plays 8 animations, its most"), 1u) << log;
}

INSTANTIATE_TEST_SUITE_P(Rows, FlowAnimeBoundTest,
                         ::testing::Values(FlowAnimeCase{"AnimationCommand", kPlayAnime, 1, 0},
                                           FlowAnimeCase{"AnimationCommandLooping", kPlayAnime, 0, 0},
                                           FlowAnimeCase{"CommandsOwnAnimation", kWait, 0, 1}),
                         [](const ::testing::TestParamInfo<FlowAnimeCase>& info) { return info.param.name; });

}  // namespace
