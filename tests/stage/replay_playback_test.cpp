// A recorded attempt saved, loaded and played back reaches the same state
// frame by frame; a replay made by code plays to the hash lines kept in
// tests/fixtures/replay (QM_UPDATE_GOLDENS=1 writes them again: only when a
// behaviour change is meant, with the reason in the commit).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"
#include "platform/window/virtual_keys.h"
#include "replay_fixture.h"

namespace replaytest {
namespace {

constexpr int kDecide = 1;

// The lines of each attempt: a line with frame 0 starts the next.
std::vector<std::vector<std::string>> Attempts(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> out;
  for (const std::string& line : lines) {
    if (line.rfind("0 ", 0) == 0 || out.empty()) out.emplace_back();
    out.back().push_back(line);
  }
  return out;
}

struct PlaybackTest : ReplayStageTest {
  void SetUp() override {
    ReplayStageTest::SetUp();
    std::filesystem::create_directories("user_data/rpl4");
    platform::SetVirtualClockForTest(true);
    platform::SetVirtualTimeForTest(5000);
    stage.timeLimitOn = 1;
    stage.timeLimit = 3;  // the hero's time runs out: a death and a new attempt
    KeepLoadedCopies();
  }
  void TearDown() override {
    platform::SetVirtualClockForTest(false);
    ReplayStageTest::TearDown();
  }

  // Records `frames` frames of the script in a free stage-file session,
  // pausing once on the way (a paused frame writes no line).
  void Record(int frames) {
    ChooseOnTitle(3);
    Enter();
    for (int f = 0; f < frames; ++f) {
      platform::AdvanceVirtualFrame(60);
      if (f == 150) {
        HoldKeys({VK_SPACE});
        Frame({});
        HoldKeys({});
        ASSERT_EQ(scene->State(), kStagePause);
        Frame({});  // the menu, cursor on "continue"
        Frame({0, kDecide});
        ASSERT_EQ(scene->State(), kStagePlay);
      }
      Frame(ScriptedInput(f));
    }
  }

  // Starts playback of the replay file at `path` the way the title does:
  // the file loaded into the live stage, the replay and the progress.
  void StartPlayback(const std::string& path) {
    scene.reset();  // its end detaches the characters' world: before the next one attaches
    scene = std::make_unique<cSceneStage>();
    g_pSceneStage = scene.get();
    Progress.Reset();
    Replay.Clear();
    PrevReplay.Clear();
    ASSERT_TRUE(LoadReplayFile(Replay, path, stage, StageSnapshot, Progress));
    stage.stagePath = path;
    ChooseOnTitle(4);
    ClearHashLines();
    Enter();
  }
  // Plays `frames` frames with live input that playback must ignore.
  void Play(int frames) {
    for (int f = 0; f < frames; ++f) {
      platform::AdvanceVirtualFrame(60);
      Frame({static_cast<std::uint16_t>(f & 15), static_cast<std::uint16_t>(f & 7)});
    }
  }
};

TEST_F(PlaybackTest, TheSavedAttemptPlaysBackFrameByFrameAndAgainAfterItsEnd) {
  Record(420);
  const auto recorded = Attempts(HashLines());
  ASSERT_EQ(recorded.size(), 2u) << "a death and a new attempt";
  ASSERT_GT(recorded[0].size(), 200u);
  EXPECT_EQ(ForeignRandFindings(), 0);

  // F2 after the death: the previous attempt, with its start snapshot.
  ASSERT_FALSE(PrevReplay.m_vecDirection.empty());
  const std::string path = "user_data\\rpl4\\walkers.rpl4_829";
  ASSERT_TRUE(SaveReplayFile(PrevReplay, path, stage, StageSnapshot, PrevStartProgress));

  StartPlayback(path);
  Play(2 * (80 + static_cast<int>(recorded[0].size())) + 10);
  const auto played = Attempts(HashLines());
  ASSERT_GE(played.size(), 2u);
  EXPECT_EQ(played[0], recorded[0]);
  EXPECT_EQ(played[1], recorded[0]) << "its end restarts the stage and plays it again";
}

TEST_F(PlaybackTest, TheAttemptInProgressPlaysBackUpToTheSave) {
  stage.timeLimitOn = 0;
  KeepLoadedCopies();
  Record(300);
  const auto recorded = Attempts(HashLines());
  ASSERT_EQ(recorded.size(), 1u);
  // F1: the current attempt, with its start snapshot.
  const std::string path = "user_data\\rpl4\\current.rpl4_829";
  ASSERT_TRUE(SaveReplayFile(Replay, path, stage, StageSnapshot, StartProgress));

  std::uint32_t length = 0;
  for (std::uint32_t run : Replay.m_vecDirectionRuns) length += run;
  ASSERT_EQ(length, recorded[0].size());

  StartPlayback(path);
  // The replay banner's 80 calls, the recorded frames, then the frame that
  // finds the end: it restarts the stage and writes no line of its own.
  Play(80 + static_cast<int>(length) + 1);
  EXPECT_EQ(HashLines(), recorded[0]);
  EXPECT_EQ(scene->State(), kStageReady);
}

TEST_F(PlaybackTest, TwoRecordingsOfOneScriptGiveTheSameReplayFile) {
  std::string bytes[2];
  for (int run = 0; run < 2; ++run) {
    platform::SetVirtualTimeForTest(5000);
    scene.reset();  // its end detaches the characters' world: before the next one attaches
    scene = std::make_unique<cSceneStage>();
    g_pSceneStage = scene.get();
    Progress.Reset();
    Progress.m_nLivesAtStart = 3;
    Record(260);
    const std::string path = "user_data\\rpl4\\run" + std::to_string(run) + ".rpl4_829";
    ASSERT_TRUE(SaveReplayFile(PrevReplay, path, stage, StageSnapshot, PrevStartProgress));
    std::ifstream in("user_data/rpl4/run" + std::to_string(run) + ".rpl4_829", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    bytes[run] = s.str();
    ASSERT_GT(bytes[run].size(), 100u);
  }
  EXPECT_TRUE(bytes[0] == bytes[1]);
}

// A later part of a chain starts with the finished parts' score and
// tallies in the progress (test play of a stage given at start-up starts
// it from 0); its replay keeps what the part started with, and its
// playback, outside test play, plays as the recording did.
TEST_F(PlaybackTest, ALaterPartOfAChainPlaysBackAsItWasRecorded) {
  stage.timeLimitOn = 0;
  KeepLoadedCopies();
  const std::string stagePath = stage.stagePath;
  for (const bool testPlay : {false, true}) {
    SCOPED_TRACE(testPlay ? "recorded in test play of a stage given at start-up" : "recorded in play");
    scene.reset();  // its end detaches the characters' world: before the next one attaches
    scene = std::make_unique<cSceneStage>();
    g_pSceneStage = scene.get();
    stage.stagePath = stagePath;
    Progress.m_nLivesAtStart = Progress.m_nLivesLeft = 3;
    TestPlay = StartupStage = testPlay ? 1 : 0;
    ChooseOnTitle(3);
    Enter();
    // The first part cleared, the next one loaded in place.
    Progress.m_nStageScore = 200;
    Progress.m_nTimeTally = 12;
    Progress.m_nClearTimeTally = 3456;
    Progress.m_nHpTally = 9;
    Progress.m_nSpTally = 2;
    ClearReplays();
    ClearHashLines();
    scene->SetStage(1, 1);
    scene->SetState(kStageReady);
    for (int f = 0; f < 200; ++f) {
      platform::AdvanceVirtualFrame(60);
      Frame(ScriptedInput(f));
    }
    const std::vector<std::string> recorded = HashLines();
    ASSERT_GT(recorded.size(), 100u);
    const std::string path = "user_data\\rpl4\\part2.rpl4_829";
    ASSERT_TRUE(SaveReplayFile(Replay, path, stage, StageSnapshot, StartProgress));

    TestPlay = StartupStage = 0;
    StartPlayback(path);
    Play(2 * (80 + static_cast<int>(recorded.size())) + 10);
    const auto played = Attempts(HashLines());
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[0], recorded) << "the first pass, entered from the title";
    EXPECT_EQ(played[1], recorded) << "the pass after the restart";
  }
}

// The replay of the fixture: made by code from a seed and the script.
cReplay FixtureReplay() {
  cReplay r;
  r.m_nSeed = 20261212;
  for (int f = 0; f < 330; ++f) {
    const FrameInput in = ScriptedInput(f);
    r.RecordFrame(in.direction, in.buttons);
  }
  return r;
}

std::string FixturePath() {
  const char* source = std::getenv("QM_SOURCE_DIR");
  return std::string(source ? source : ".") + "/tests/fixtures/replay/walkers.hash";
}

TEST_F(PlaybackTest, TheFixtureReplayPlaysToItsKeptHashLines) {
  cReplay fixture = FixtureReplay();
  const std::string path = "user_data\\rpl4\\fixture.rpl4_829";
  Progress.m_nLivesAtStart = Progress.m_nLivesLeft = 3;
  ASSERT_TRUE(SaveReplayFile(fixture, path, stage, StageSnapshot, Progress));
  std::vector<std::string> lines[2];
  for (int run = 0; run < 2; ++run) {
    // The wall clock reads differently in each run: nothing of it may reach play.
    platform::SetVirtualTimeForTest(run == 0 ? 5000 : 987654321);
    StartPlayback(path);
    Play(2 * (80 + 330) + 20);
    lines[run] = HashLines();
  }
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_EQ(ForeignRandFindings(), 0);
  const auto attempts = Attempts(lines[0]);
  ASSERT_GE(attempts.size(), 2u);
  EXPECT_EQ(attempts[0], attempts[1]);

  std::string expected;
  for (const std::string& line : attempts[0]) expected += line + "\n";
  if (std::getenv("QM_UPDATE_GOLDENS") != nullptr) {
    std::ofstream(FixturePath(), std::ios::binary) << expected;
  }
  std::ifstream in(FixturePath(), std::ios::binary);
  ASSERT_TRUE(in) << FixturePath() << " is missing (QM_UPDATE_GOLDENS=1 writes it)";
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_TRUE(kept.str() == expected) << "the playback's hash lines differ from " << FixturePath();
}

}  // namespace
}  // namespace replaytest
