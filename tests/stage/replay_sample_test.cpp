// The sample game's stages, recorded with scripted input and played back
// from the saved file: the playback's hash lines equal the recording's,
// frame by frame, whatever the stage holds (shots, items, effects, flows).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/database/database.h"
#include "data/stage/stage_loader.h"
#include "platform/os/clock.h"
#include "platform/window/virtual_keys.h"
#include "replay_fixture.h"
#include "support/sample_here.h"

namespace replaytest {
namespace {

// Each test runs where SetUp writes the sample game, loads its database and System.dat, sets
// m_bReplay in the loaded system data and starts a virtual clock at 7000; TearDown turns the
// virtual clock off before the base fixture's teardown runs.
struct SampleReplayTest : ReplayStageTest {
  PreparedTables prepared;
  void SetUp() override {
    ReplayStageTest::SetUp();
    ASSERT_TRUE(qmtest::WriteSampleGameHere(QM_MAKE_SAMPLE_PATH));
    std::filesystem::create_directories("user_data/rpl4");
    ASSERT_TRUE(db.Load(DataFolder::kDefault));
    // The prepared tables are a fixture member, so the pointer stored in context stays valid for
    // the whole test.
    PrepareDatabaseTables(db, prepared);
    context.prepared = &prepared;
    ASSERT_TRUE(cRecord::LoadFileWhole(system, "default\\System.dat"));
    system.m_bReplay = 1;
    platform::SetVirtualClockForTest(true);
    platform::SetVirtualTimeForTest(7000);
  }
  void TearDown() override {
    platform::SetVirtualClockForTest(false);
    ReplayStageTest::TearDown();
  }
};

// Input that walks, turns, jumps and presses every button now and then.
FrameInput SampleInput(int frame) {
  FrameInput in;
  // The direction repeats every 300 frames: 2 for phases 0 to 119, 1 up to 169, 8 up to 199, 2 up
  // to 259, then 0; frame 425, for example, has phase 125 and so direction 1.
  const int phase = frame % 300;
  in.direction = phase < 120 ? 2 : phase < 170 ? 1 : phase < 200 ? 8 : phase < 260 ? 2 : 0;
  // Button bits come on for short windows: bit 1 when frame % 23 is 0 or 1, bit 2 when frame % 41
  // is below 2, bit 4 when frame % 57 is below 3.
  if (frame % 23 < 2) in.buttons |= 1;
  if (frame % 41 < 2) in.buttons |= 2;
  if (frame % 57 < 3) in.buttons |= 4;
  return in;
}

TEST_F(SampleReplayTest, EveryStagePlaysBackAsRecorded) {
  for (const char* name : {"forest", "field", "shots", "tower", "parade", "flows", "c01-1"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string("default\\stg4\\") + name + ".stg4_000";
    ASSERT_EQ(LoadStageFile(file.c_str(), 0, &StageSnapshot, &HeroDef), 1);
    stage.stagePath = file;
    Progress.Reset();
    Progress.m_nLivesAtStart = Progress.m_nLivesLeft = 3;
    Replay.Clear();
    PrevReplay.Clear();
    ClearHashLines();
    // The old scene is destroyed before the new one is made and published in g_pSceneStage.
    scene.reset();
    scene = std::make_unique<cSceneStage>();
    g_pSceneStage = scene.get();
    ChooseOnTitle(3);
    Enter();
    ASSERT_TRUE(scene->Built());
    int played = 0;
    // Recording stops after 700 frames counted in play or 900 frames in all, whichever comes
    // first, or earlier at the end, game over or retry.
    for (int f = 0; f < 900 && played < 700; ++f) {
      platform::AdvanceVirtualFrame(60);
      if (scene->State() == kStagePlay) ++played;
      // played is raised before this check, so pauses fall on the 150th, 300th, 450th and 600th
      // play frames.
      if (scene->State() == kStagePlay && played % 150 == 0) {
        // A pause of a few frames: frozen frames that playback never sees.
        HoldKeys({VK_SPACE});
        Frame({});
        HoldKeys({});
        for (int i = 0; i < 4; ++i) Frame({});
        Frame({0, 1});  // continue
      }
      Frame(SampleInput(f));
      if (scene->State() == kStageEnd || scene->State() == kStageGameOver || scene->State() == kStageRetry) break;
    }
    const std::vector<std::string> recorded = HashLines();
    ASSERT_FALSE(recorded.empty());
    // The attempt in progress (with the lines of its frames only).
    std::vector<std::string> current;
    // A line starting "0 " is frame 0 of a new attempt, so only the last attempt's lines remain,
    // matching what Replay holds.
    for (const std::string& line : recorded) {
      if (line.rfind("0 ", 0) == 0) current.clear();
      current.push_back(line);
    }
    std::uint32_t length = 0;
    for (std::uint32_t run : Replay.m_vecDirectionRuns) length += run;
    // The sum of the direction runs is the number of recorded frames; paused frames add nothing to
    // either count.
    ASSERT_EQ(length, current.size());
    const std::string path = std::string("user_data\\rpl4\\") + name + ".rpl4_829";
    ASSERT_TRUE(SaveReplayFile(Replay, path, stage, StageSnapshot, StartProgress));

    scene.reset();
    scene = std::make_unique<cSceneStage>();
    g_pSceneStage = scene.get();
    Progress.Reset();
    Replay.Clear();
    ASSERT_TRUE(LoadReplayFile(Replay, path, stage, StageSnapshot, Progress));
    stage.stagePath = path;
    ChooseOnTitle(4);
    ClearHashLines();
    Enter();
    // 80 frames for the banner plus one per recorded frame, all with empty live input.
    for (int f = 0; f < 80 + static_cast<int>(length); ++f) {
      platform::AdvanceVirtualFrame(60);
      Frame({});
    }
    const std::vector<std::string> lines = HashLines();
    std::size_t same = 0;
    while (same < lines.size() && same < current.size() && lines[same] == current[same]) ++same;
    EXPECT_EQ(same, current.size()) << name << ": first difference at line " << same << " of " << current.size();
  }
}

}  // namespace
}  // namespace replaytest
