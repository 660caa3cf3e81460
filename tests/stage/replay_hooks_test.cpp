// The replay steps of stage play, each at its place: the save keys in every
// state and in the wait loop, the replays cleared on entry, the attempt
// start in playback, the scores of a played-back attempt, the play frame's
// input, the restart after a defeat or at the replay's end, the stage end.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/record_file.h"
#include "base/thread.h"
#include "chara/flow_settings.h"
#include "data/data_hooks.h"
#include "data/tables/cmd_tables.h"
#include "records/ranking.h"
#include "records/shell_queries.h"
#include "records/user_files.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"
#include "platform/window/virtual_keys.h"
#include "replay_fixture.h"

namespace replaytest {
namespace {

constexpr int kDecide = 1;
constexpr const char* kReplayPath = "user_data\\rpl4\\hooks.rpl4_829";

// A file of the current folder (the graphics set-up's).
std::string ReadHere(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct HooksTest : ReplayStageTest {
  void SetUp() override {
    ReplayStageTest::SetUp();
    std::filesystem::create_directories("user_data/rpl4");
    std::filesystem::create_directories("data/stg4");
  }
  void TearDown() override {
    HoldKeys({});
    ReplayStageTest::TearDown();
  }
  int SaveRequests() const {
    int n = 0;
    for (UINT msg : DialogRequests()) n += msg == WM_GAME_SAVEREPLAY;
    return n;
  }
  // A replay file of `frames` frames of the script, seed `seed`, with the
  // current progress; the stage path names it, as the title leaves it.
  void WriteReplay(int frames, std::int32_t seed) {
    cReplay r;
    r.m_nSeed = seed;
    for (int f = 0; f < frames; ++f) r.RecordFrame(ScriptedInput(f).direction, ScriptedInput(f).buttons);
    ASSERT_TRUE(SaveReplayFile(r, kReplayPath, stage, StageSnapshot, Progress));
    stage.stagePath = kReplayPath;
  }
  void EnterPlayback() {
    ASSERT_TRUE(LoadReplayFile(Replay, kReplayPath, stage, StageSnapshot, Progress));
    stage.stagePath = kReplayPath;
    ChooseOnTitle(4);
    Enter();
  }
  void ToPlay() {
    for (int i = 0; i < 200 && scene->State() != kStagePlay; ++i) Frame({});
    ASSERT_EQ(scene->State(), kStagePlay);
  }
};

TEST_F(HooksTest, EveryStateAsksForTheSaveKeysAndTheRequestEndsItsTurn) {
  Game.m_nPlayMode = 0;
  Progress.m_nClearNumber = 0;
  Enter();
  ToPlay();
  Frame({2, 0});  // one recorded frame: something to save
  struct Case {
    int state;
    bool turnEnds;  // nothing else of the state runs
  } cases[] = {{kStagePlay, true}, {kStagePause, true}, {kStageRetry, true}, {kStageGameOver, true},
               {kStageEnd, false}};
  for (const Case& c : cases) {
    scene->SetState(c.state);
    scene->SetSubStep(1);
    ResetReplaySaveKeysForTest();
    DialogRequests().clear();
    const int frames = scene->FrameCount();
    const std::size_t recorded = Replay.m_vecDirectionRuns.back();
    scene->m_nBanner = 0;
    HoldKeys({VK_F1});
    Frame({0, kDecide});  // a decide press the state would act on
    HoldKeys({});
    EXPECT_EQ(SaveRequests(), 1) << "state " << c.state;
    if (c.turnEnds) EXPECT_EQ(scene->State(), c.state) << "state " << c.state;
    if (c.state == kStagePlay) {
      EXPECT_EQ(scene->FrameCount(), frames) << "the frame ended before it was counted";
      EXPECT_EQ(Replay.m_vecDirectionRuns.back(), recorded) << "and recorded nothing";
    }
    if (c.state == kStageEnd) EXPECT_NE(scene->m_nBanner, 0) << "the result goes on";
  }
}

TEST_F(HooksTest, TheWaitLoopAsksForTheSaveKeysAndStillEnds) {
  Enter();
  ToPlay();
  Frame({2, 0});
  platform::SetVirtualClockForTest(true);
  HoldKeys({VK_F1});
  scene->SetWait(kWaitGame, 0, 5, 0);
  ASSERT_EQ(thPause.Start(PauseLoopProc, scene.get()), 1);
  ASSERT_TRUE(thPause.PingUntilAccepted());
  for (int i = 0; i < 2000 && !thPause.HasEnded(); ++i) platform::WaitHandlingSends(1);
  thPause.Wait();
  HoldKeys({});
  platform::SetVirtualClockForTest(false);
  EXPECT_EQ(SaveRequests(), 1) << "once per press";
}

TEST_F(HooksTest, EntryFromAnotherSceneClearsBothReplaysExceptInPlayback) {
  for (int titleItem : {0, 3, 4}) {
    ChooseOnTitle(titleItem);
    Replay.RecordFrame(1, 0);
    PrevReplay.RecordFrame(2, 0);
    scene->ResetStageCounters();
    const bool playback = titleItem == 4;
    EXPECT_EQ(Replay.m_vecDirection.empty(), !playback) << titleItem;
    EXPECT_EQ(PrevReplay.m_vecDirection.empty(), !playback) << titleItem;
  }
}

TEST_F(HooksTest, PlaybackEntryKeepsTheLivesOfTheReplayedAttempt) {
  // The second attempt of a recording: one life spent before it, one taken by it.
  Progress.m_nLivesAtStart = 3;
  Progress.m_nLivesLeft = 1;
  WriteReplay(10, 7);
  Progress.m_nLivesLeft = 3;
  EnterPlayback();
  EXPECT_EQ(Progress.m_nLivesLeft, 1);
  // Outside playback an entry starts from the lives at start and takes one.
  ChooseOnTitle(0);
  Game.m_nPlayMode = 0;
  Enter();
  EXPECT_EQ(Progress.m_nLivesLeft, 2);
}

TEST_F(HooksTest, AnAttemptStartInPlaybackReadsTheFileAgainAndSeedsWithItsSeed) {
  WriteReplay(30, 4321);
  EnterPlayback();
  EXPECT_EQ(scene->m_nSeed, 4321);
  EXPECT_EQ(platform::RandState(), 4321u) << "srand(seed); nothing drawn yet";
  // Entry from the title: the replay loaded there is used as it is.
  Replay.m_vecDirection.assign(1, 99);
  Replay.m_vecDirectionRuns.assign(1, 1);
  scene->SetStage(0, 1);
  EXPECT_EQ(Replay.m_vecDirection, std::vector<std::uint16_t>{99});
  // A restart loads the stage: the file is read again, the position rewound.
  Replay.m_nDirectionIndex = 1;
  scene->SetStage(1, 1);
  ASSERT_TRUE(scene->Built());
  EXPECT_NE(Replay.m_vecDirection, std::vector<std::uint16_t>{99});
  EXPECT_EQ(Replay.m_nDirectionIndex, 0u);
  EXPECT_EQ(Replay.m_nFileVersion, kDataVersion);
  EXPECT_EQ(platform::RandState(), 4321u);
  EXPECT_EQ(stage.stagePath, kReplayPath) << "the next restart reads the same file";
}

// A played-back attempt starts from the stage score and tallies its replay
// holds (the finished parts of a chain), on entry from the title and at each
// restart; only the editor's test play of a stage file starts from nothing.
TEST_F(HooksTest, AnAttemptStartKeepsTheStageScoreAndTalliesExceptInTestPlay) {
  Progress.m_nStageScore = 300;
  Progress.m_nTimeTally = Progress.m_nClearTimeTally = Progress.m_nHpTally = Progress.m_nSpTally = 4;
  WriteReplay(10, 1);
  struct Case {
    const char* what;
    int titleItem;
    bool testPlay;
    bool enter;  // from the title (else a restart that loads the stage)
    int stageScore, tally;
  } cases[] = {
      {"live play", 0, false, false, 500, 9},
      {"playback entered from the title", 4, false, true, 300, 4},
      {"playback restarted", 4, false, false, 300, 4},
      {"test play of a stage file", 3, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    TestPlay = StartupStage = c.testPlay ? 1 : 0;
    ChooseOnTitle(c.titleItem);
    Progress.m_nPartScore = 7;
    if (c.enter) {
      // The title's replay item has loaded the file's progress.
      ASSERT_TRUE(LoadReplayFile(Replay, kReplayPath, stage, StageSnapshot, Progress));
      Enter();
    } else {
      Progress.m_nStageScore = 500;
      Progress.m_nTimeTally = Progress.m_nClearTimeTally = Progress.m_nHpTally = Progress.m_nSpTally = 9;
      scene->SetStage(1, 0);
    }
    EXPECT_EQ(Progress.m_nPartScore, 0) << c.what;
    EXPECT_EQ(Progress.m_nStageScore, c.stageScore) << c.what;
    EXPECT_EQ(Progress.m_nTimeTally, c.tally) << c.what;
    EXPECT_EQ(Progress.m_nClearTimeTally, c.tally) << c.what;
    EXPECT_EQ(Progress.m_nHpTally, c.tally) << c.what;
    EXPECT_EQ(Progress.m_nSpTally, c.tally) << c.what;
  }
  TestPlay = StartupStage = 0;
}

TEST_F(HooksTest, PlaybackTakesTheReplayedWordsAndRestartsAtItsEnd) {
  Progress.m_vecVariable[5] = 1;
  WriteReplay(3, 11);
  EnterPlayback();
  ToPlay();
  ClearHashLines();
  Progress.m_vecVariable[5] = 77;  // what the attempt changed; the saved copy has 1
  for (int f = 0; f < 3; ++f) {
    Frame({15, 15});  // live input: replaced by the replay's
    const cInput& input = InputVector[0];
    EXPECT_EQ(input.m_wDirection, ScriptedInput(f).direction) << f;
    EXPECT_EQ(input.m_wButtons, ScriptedInput(f).buttons) << f;
    EXPECT_EQ(input.m_nKeypad, KeyBitsToKeypad(ScriptedInput(f).direction)) << f;
  }
  EXPECT_EQ(HashLines().size(), 3u);
  Frame({});  // the end: variables restored, the stage set up again, ready
  EXPECT_EQ(scene->State(), kStageReady);
  EXPECT_EQ(Progress.m_vecVariable[5], 1);
  EXPECT_EQ(scene->FrameCount(), 0);
  EXPECT_EQ(Replay.m_nDirectionIndex, 0u);
  EXPECT_EQ(HashLines().size(), 3u) << "the frame that found the end wrote no line";
}

TEST_F(HooksTest, AnEmptyReplayRestartsAtOnceAndThePauseMenuStillLeaves) {
  WriteReplay(0, 3);
  EnterPlayback();
  for (int round = 0; round < 3; ++round) {
    ToPlay();
    Frame({});
    EXPECT_EQ(scene->State(), kStageReady) << round;
  }
  ToPlay();
  HoldKeys({VK_SPACE});
  Frame({});
  HoldKeys({});
  ASSERT_EQ(scene->State(), kStagePause);
  Frame({});
  Frame({0, kDecide});  // continue
  EXPECT_EQ(scene->State(), kStagePlay);
}

TEST_F(HooksTest, LivePlayClearsTheResumedFlagFirstThenRecords) {
  ChooseOnTitle(3);
  Enter();
  ToPlay();
  struct Case {
    int gate;
    std::uint16_t buttons;
    std::uint16_t recorded;
    int gateAfter;
  } cases[] = {{1, 1, 0, 1}, {1, 0, 0, 0}, {0, 1, 1, 0}};
  for (const Case& c : cases) {
    scene->m_bButtonGate = c.gate;
    Frame({2, c.buttons});
    EXPECT_EQ(Replay.m_vecButtons.back(), c.recorded) << c.gate << c.buttons;
    EXPECT_EQ(Replay.m_vecDirection.back(), 2);
    EXPECT_EQ(scene->m_bButtonGate.load(), c.gateAfter);
  }
  // With the recording setting off nothing is recorded.
  system.m_bReplay = 0;
  const std::uint32_t runs = Replay.m_vecDirectionRuns.back();
  Frame({2, 0});
  EXPECT_EQ(Replay.m_vecDirectionRuns.back(), runs);
}

TEST_F(HooksTest, ADefeatInPlaybackRestartsTheReplayWithoutTakingALife) {
  Progress.m_nLivesAtStart = Progress.m_nLivesLeft = 3;
  WriteReplay(50, 5);
  EnterPlayback();
  ToPlay();
  for (int f = 0; f < 5; ++f) Frame({});
  const int lives = Progress.m_nLivesLeft;
  Progress.m_vecVariable[9] = 1;
  Progress.SaveVariables();
  Progress.m_vecVariable[9] = 2;
  ClearHashLines();
  HeroVector.front().defeated = 1;
  HeroVector.front().drawEffect.number = 0;
  HeroVector.front().defeatCounter = Game.m_nFrameRate;
  Frame({});  // the frame whose drawing ends the defeat display
  EXPECT_EQ(scene->State(), kStageReady);
  EXPECT_EQ(Progress.m_nLivesLeft, lives);
  EXPECT_EQ(HeroVector.front().defeated, 0) << "the stage was set up again";
  EXPECT_EQ(Replay.m_nDirectionIndex, 0u);
  // The frame's line shows the attempt that ended: frame 5, before the restart.
  const auto lines = HashLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("5 ", 0), 0u) << lines[0];
}

TEST_F(HooksTest, TheStageEndRestartsAPlaybackAndClearsTheReplaysForAChainedPart) {
  // Playback: result 4, the variables as the attempt started.
  ChooseOnTitle(4);
  Progress.m_vecVariable[3] = 1;
  Progress.SaveVariables();
  Progress.m_vecVariable[3] = 2;
  EXPECT_EQ(scene->DecideNextScene(), kSceneStage);
  EXPECT_EQ(Progress.m_vecVariable[3], 1);
  // A chain's next part loads in place: no replay spans two parts.
  ChooseOnTitle(3);
  Progress.StageChain = 1;
  Progress.m_strStageName = "data\\stg4\\chain.";
  cStageData next = stage;
  next.name = "part two";
  RecordFilePtr file = CreateRecordFile("data/stg4/chain-2.stg4_000");
  ASSERT_TRUE(file);
  ASSERT_TRUE(next.Save(*file));
  ASSERT_TRUE(CloseRecordFile(std::move(file)));
  scene->m_nNextPart = 2;
  Replay.RecordFrame(1, 1);
  PrevReplay.RecordFrame(1, 1);
  EXPECT_EQ(scene->DecideNextScene(), kSceneStage);
  EXPECT_EQ(stage.name, "part two");
  EXPECT_TRUE(Replay.m_vecDirection.empty());
  EXPECT_TRUE(PrevReplay.m_vecDirection.empty());
}

TEST_F(HooksTest, AnOldReplayKeepsItsRulesFromItsFirstFrameWhatEverFileWasReadLast) {
  // A version-779 replay: whatever record file stage play opens afterwards
  // (a ranking file of the current version here), the old rule holds.
  SetKindToCodePlayback(IsPlayback);
  SetKindToCodeReplayVersion(PlaybackReplayVersion);
  cReplay r;
  r.RecordFrame(0, 0);
  Progress.m_strStageName = "data\\stg4\\old.";
  std::filesystem::create_directories("user_data/free");
  ASSERT_TRUE(SaveRankingFile(Ranking, 2, Progress.m_strStageName, 0, 0, 0));
  {
    RecordFilePtr file = CreateRecordFileAtVersion("user_data/rpl4/old.rpl4_779", 779);
    ASSERT_TRUE(file);
    cStageDataSection section(stage, StageSnapshot);
    ASSERT_TRUE(section.Save(*file) && r.Write(*file) && Progress.Write(*file));
    ASSERT_TRUE(CloseRecordFile(std::move(file)));
  }
  ASSERT_TRUE(LoadReplayFile(Replay, "user_data\\rpl4\\old.rpl4_779", stage, StageSnapshot, Progress));
  stage.stagePath = "user_data\\rpl4\\old.rpl4_779";
  ChooseOnTitle(4);
  Game.m_nRankingOn = 1;
  Enter();
  ASSERT_EQ(FileVersion.load(), 779u);
  ASSERT_TRUE(LoadRankingFile(Ranking, 2, Progress.m_strStageName, 0, 0, 0));
  ASSERT_EQ(FileVersion.load(), kDataVersion);
  EXPECT_EQ(KindToCode(9, 1, 0), 2) << "kind 9 by the rule of 778..779: the facing";
  EXPECT_TRUE(ReplayBefore782());
  // Recorded play has no old rules.
  ChooseOnTitle(3);
  EXPECT_EQ(KindToCode(9, 1, 0), 0);
  EXPECT_FALSE(ReplayBefore782());
  SetKindToCodePlayback(nullptr);
  SetKindToCodeReplayVersion(nullptr);
  Game.m_nRankingOn = 0;
}

TEST_F(HooksTest, UnseenCharactersHoldTheirAnimationInFrozenFrames) {
  Enter();
  cCpuChara& c = CharaList.front();
  c.anim.Create(std::vector<AnimPatternSteps>{{{0, 1, 0}, {1, 1, 0}, {kAnimLoop, 0, 0}}});
  c.anim.SetPattern(0, 1);
  auto animHash = [&] {
    cStateHasher h;
    HashState(h, c.anim);
    return h.Value();
  };
  struct Case {
    int onScreen, transparent, frozen;
    bool advances;
  } cases[] = {{0, 0, 1, false}, {0, 0, 0, true}, {1, 1, 1, false}, {1, 1, 0, true}};
  for (const Case& k : cases) {
    c.onScreen = k.onScreen;
    c.awake = 1;
    c.def.transparent = static_cast<std::uint8_t>(k.transparent);
    const std::uint64_t before = animHash();
    scene->DrawChara(c, k.frozen);
    EXPECT_EQ(animHash() != before, k.advances) << k.onScreen << k.transparent << k.frozen;
  }
}

// Bad replay files: nothing of them is taken, not the stage, not the
// replay, not the progress.
TEST_F(HooksTest, ADamagedReplayFileChangesNothing) {
  cReplay good;
  good.m_nSeed = 77;
  good.RecordFrame(2, 1);
  good.RecordFrame(0, 0);
  ASSERT_TRUE(SaveReplayFile(good, kReplayPath, stage, StageSnapshot, Progress));
  const std::string bytes = ReadHere("user_data/rpl4/hooks.rpl4_829");
  auto u32At = [&](std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  const std::size_t trailer = [&] {
    for (std::size_t at = 4; at + 4 <= bytes.size(); ++at)
      if (u32At(at) == kStageTrailer) return at;
    return std::string::npos;
  }();
  ASSERT_NE(trailer, std::string::npos);
  cReplay mismatched = good;
  mismatched.m_vecButtonRuns.push_back(3);  // two button values, three runs
  ASSERT_TRUE(SaveReplayFile(mismatched, "user_data\\rpl4\\counts.rpl4_829", stage, StageSnapshot, Progress));
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"cut short", bytes.substr(0, bytes.size() - 3)},
      {"cut inside the stage", bytes.substr(0, trailer)},
      {"damaged stage section", bytes.substr(0, trailer) + std::string(4, '\x7f') + bytes.substr(trailer + 4)},
      {"newer version", std::string("\x3e\x03\0\0", 4) + bytes.substr(4)},  // 830
      {"stream counts that differ", ReadHere("user_data/rpl4/counts.rpl4_829")},
  };
  Replay.Clear();
  Replay.RecordFrame(5, 5);
  Progress.m_nStageScore = 12;
  stage.name = "as it was";
  for (const Case& c : cases) {
    std::ofstream("user_data/rpl4/bad.rpl4_829", std::ios::binary | std::ios::trunc) << c.file;
    ForgetUserFileReportsForTest();
    EXPECT_FALSE(LoadReplayFile(Replay, "user_data\\rpl4\\bad.rpl4_829", stage, StageSnapshot, Progress)) << c.what;
    EXPECT_EQ(Replay.m_vecDirection, std::vector<std::uint16_t>{5}) << c.what;
    EXPECT_EQ(Progress.m_nStageScore, 12) << c.what;
    EXPECT_EQ(stage.name, "as it was") << c.what;
  }
  // The same file read whole is taken.
  ASSERT_TRUE(LoadReplayFile(Replay, kReplayPath, stage, StageSnapshot, Progress));
  EXPECT_EQ(Replay.m_nSeed, 77);
}

TEST(ReplayRuns, ARunLengthOfZeroCountsAsOne) {
  cReplay r;
  r.m_vecDirection = {1, 2};
  r.m_vecDirectionRuns = {0, 2};
  r.m_vecButtons = {4};
  r.m_vecButtonRuns = {0};
  std::uint16_t d = 0, b = 0;
  ASSERT_EQ(r.PlayFrame(d, b), 0);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(b, 4);
  // The button stream has ended: so has the replay.
  EXPECT_EQ(r.PlayFrame(d, b), 1);
  r.m_vecButtonRuns = {3};
  r.RewindPlayback();
  std::vector<std::uint16_t> directions;
  while (r.PlayFrame(d, b) == 0) directions.push_back(d);
  EXPECT_EQ(directions, (std::vector<std::uint16_t>{1, 2, 2}));
}

// A file of that age holds no progress: it plays with the progress as it
// stands, but with the stage score and tallies of 0 that its recording had,
// at the entry and at each restart.
TEST_F(HooksTest, AVersion172ReplayPlaysWithTheProgressAsItStandsAndNoStageTallies) {
  cReplay r;
  r.m_nSeed = 8;
  for (int f = 0; f < 5; ++f) r.RecordFrame(2, 0);
  {
    // Files of that age end their stage section without a trailer.
    auto stagePart = cRecordFile::ForWriting(172);
    cStageDataSection section(stage, StageSnapshot);
    ASSERT_TRUE(section.Save(*stagePart));
    auto replayPart = cRecordFile::ForWriting(172);
    ASSERT_TRUE(r.Write(*replayPart));
    std::string bytes(stagePart->Bytes().begin(), stagePart->Bytes().end() - 4);
    bytes.append(replayPart->Bytes().begin() + 4, replayPart->Bytes().end());
    std::ofstream("user_data/rpl4/old.rpl4_172", std::ios::binary) << bytes;
  }
  Progress.m_vecVariable[4] = 44;
  Progress.m_strStageName = "data\\stg4\\now.";
  auto leftFromEarlierPlay = [] {
    Progress.m_nStageScore = 4321;
    Progress.m_nTimeTally = Progress.m_nClearTimeTally = Progress.m_nHpTally = Progress.m_nSpTally = 77;
  };
  auto expectNoStageTallies = [](const char* when) {
    EXPECT_EQ(Progress.m_nStageScore, 0) << when;
    EXPECT_EQ(Progress.m_nTimeTally, 0) << when;
    EXPECT_EQ(Progress.m_nClearTimeTally, 0) << when;
    EXPECT_EQ(Progress.m_nHpTally, 0) << when;
    EXPECT_EQ(Progress.m_nSpTally, 0) << when;
  };
  leftFromEarlierPlay();
  ASSERT_TRUE(LoadReplayFile(Replay, "user_data\\rpl4\\old.rpl4_172", stage, StageSnapshot, Progress));
  stage.stagePath = "user_data\\rpl4\\old.rpl4_172";
  ChooseOnTitle(4);
  Enter();
  ASSERT_TRUE(scene->Built());
  EXPECT_EQ(scene->m_nSeed, 8);
  EXPECT_EQ(Progress.m_vecVariable[4], 44);
  expectNoStageTallies("entered from the title");
  ToPlay();
  leftFromEarlierPlay();
  for (int f = 0; f < 6; ++f) Frame({});  // the end restarts: the file is read again
  ASSERT_TRUE(scene->Built());
  EXPECT_EQ(scene->State(), kStageReady);
  EXPECT_EQ(Progress.m_vecVariable[4], 44);
  expectNoStageTallies("restarted");
  EXPECT_EQ(Progress.m_strStageName, "data\\stg4\\now.");
}

}  // namespace
}  // namespace replaytest
