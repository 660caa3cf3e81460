#include "records/replay.h"

#include <gtest/gtest.h>

#include "base/game_messages.h"
#include "base/shell_state.h"
#include "app/main_window.h"
#include "platform/window/virtual_keys.h"
#include "records/attempt_start.h"
#include "records/records_fixture.h"
#include "records/replay_file.h"
#include "records/replay_stage.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "records/replay_keys.h"
#include "platform/os/crt_rand.h"
#include "platform/os/local_time.h"
#include "platform/os/messages.h"
#include "support/record_bytes.h"

namespace {

// A stage section of a few bytes: what a stage would write, and what a load
// made live.
struct FakeStage : cReplayStageSection {
  std::vector<std::uint8_t> live{1, 2, 3};
  std::vector<std::uint8_t> scratch;
  int commits = 0;
  bool Save(cRecordFile& file) override {
    file.WriteU32(static_cast<std::uint32_t>(live.size()));
    file.WriteBytes(live.data(), live.size());
    return true;
  }
  bool Load(cRecordFile& file) override {
    std::uint32_t n;
    if (!file.ReadCount(n, 1)) return false;
    scratch.resize(n);
    return file.ReadBytes(scratch.data(), n);
  }
  void Commit() override {
    live = scratch;
    ++commits;
  }
};

struct ReplayTest : FrontTest {
  void SetUp() override {
    FrontTest::SetUp();
    Replay.Clear();
    PrevReplay.Clear();
    ResetReplaySaveKeysForTest();
  }
  void TearDown() override {
    platform::SetLocalTimeForTest(nullptr);
    g_hwnd = nullptr;
    FrontTest::TearDown();
  }
};

TEST_F(ReplayTest, RunLengthsAndPlayback) {
  cReplay r;
  r.RecordFrame(2, 0);
  r.RecordFrame(2, 1);
  r.RecordFrame(0, 1);
  EXPECT_EQ(r.m_vecDirection, (std::vector<std::uint16_t>{2, 0}));
  EXPECT_EQ(r.m_vecDirectionRuns, (std::vector<std::uint32_t>{2, 1}));
  EXPECT_EQ(r.m_vecButtons, (std::vector<std::uint16_t>{0, 1}));
  EXPECT_EQ(r.m_vecButtonRuns, (std::vector<std::uint32_t>{1, 2}));

  std::uint16_t d = 99, b = 99;
  std::vector<std::pair<int, int>> played;
  while (r.PlayFrame(d, b) == 0) played.emplace_back(d, b);
  EXPECT_EQ(played, (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}, {0, 1}}));

  cReplay empty;
  EXPECT_EQ(empty.PlayFrame(d, b), 1);  // nothing recorded: ends at once

  cReplay copy;
  r.m_nSeed = 42;
  copy.Assign(r);
  EXPECT_EQ(copy.m_nSeed, 42);
  EXPECT_EQ(copy.m_vecButtonRuns, r.m_vecButtonRuns);
  EXPECT_EQ(copy.m_nDirectionIndex, 0u);  // the playback position is not copied
}

TEST_F(ReplayTest, GoldenBytesOfTheRecord) {
  cReplay r;
  r.m_nSeed = 7;
  r.RecordFrame(2, 0);
  r.RecordFrame(2, 0);
  r.RecordFrame(8, 0);
  auto image = qmtest::ImageOf(r, 829);
  std::vector<std::uint8_t> expect = qmtest::Le32({829, 1, 7, 0, 2});
  for (std::uint8_t byte : {2, 0, 8, 0}) expect.push_back(byte);
  auto rest = qmtest::Le32({1});
  expect.insert(expect.end(), rest.begin(), rest.end());
  expect.push_back(0);
  expect.push_back(0);
  rest = qmtest::Le32({2, 2, 1, 1, 3});
  expect.insert(expect.end(), rest.begin(), rest.end());
  EXPECT_EQ(image, expect);
  cReplay back;
  ASSERT_TRUE(qmtest::LoadImage(back, image));
  EXPECT_EQ(qmtest::ImageOf(back, 829), image);

  // Damage: every cut fails, every byte forced to 0xFF fails or loads
  // with matching counts, and a count mismatch is refused.
  for (size_t cut = 0; cut < image.size(); ++cut) {
    cReplay target;
    EXPECT_FALSE(qmtest::LoadImage(target, std::vector<std::uint8_t>(image.begin(), image.begin() + cut)));
  }
  for (size_t at = 0; at < image.size(); ++at) {
    auto bad = image;
    bad[at] = 0xFF;
    cReplay target;
    if (qmtest::LoadImage(target, bad)) EXPECT_EQ(target.m_vecDirection.size(), target.m_vecDirectionRuns.size());
  }
  cReplay mismatched = r;
  mismatched.m_vecButtonRuns.push_back(4);
  cReplay target;
  EXPECT_FALSE(qmtest::LoadImage(target, qmtest::ImageOf(mismatched, 829)));
}

TEST_F(ReplayTest, FilesRoundTripAndOldFilesKeepTheProgressButTheStageTallies) {
  FakeStage stage;
  cReplay r;
  r.m_nSeed = 99;
  for (int i = 0; i < 10; ++i) r.RecordFrame(static_cast<std::uint16_t>(i / 3), 1);
  cProgress snapshot;
  snapshot.m_nStageScore = 1234;
  ASSERT_TRUE(SaveReplayFile(r, "user_data\\rpl4\\a.rpl4_829", stage, snapshot));

  FakeStage loadedStage;
  loadedStage.live = {9};
  cReplay loaded;
  cProgress progress;
  ASSERT_TRUE(LoadReplayFile(loaded, "user_data\\rpl4\\a.rpl4_829", loadedStage, progress));
  EXPECT_EQ(loadedStage.live, stage.live);
  EXPECT_EQ(loaded.m_nSeed, 99);
  EXPECT_EQ(loaded.m_vecDirectionRuns, r.m_vecDirectionRuns);
  EXPECT_EQ(progress.m_nStageScore, 1234);

  // A version-172 file: stage and replay, no progress section.
  {
    RecordFilePtr file = CreateRecordFileAtVersion("user_data\\rpl4\\old.rpl4_172", 172);
    stage.Save(*file);
    r.Write(*file);
    ASSERT_TRUE(CloseRecordFile(std::move(file)));
  }
  // It keeps the progress as it stands but for the stage score and the
  // tallies, which start from 0 as that version's playback had them.
  progress.m_nStageScore = 4321;
  progress.m_nTimeTally = progress.m_nClearTimeTally = progress.m_nHpTally = progress.m_nSpTally = 77;
  progress.m_nLivesLeft = 2;
  ASSERT_TRUE(LoadReplayFile(loaded, "user_data\\rpl4\\old.rpl4_172", loadedStage, progress));
  EXPECT_EQ(progress.m_nStageScore, 0);
  EXPECT_EQ(progress.m_nTimeTally, 0);
  EXPECT_EQ(progress.m_nClearTimeTally, 0);
  EXPECT_EQ(progress.m_nHpTally, 0);
  EXPECT_EQ(progress.m_nSpTally, 0);
  EXPECT_EQ(progress.m_nLivesLeft, 2);
  progress.m_nStageScore = 5;

  // Damaged: nothing live changes, one message, and the next load says nothing more.
  std::string bytes = dir.Read("user_data/rpl4/a.rpl4_829");
  dir.Write("user_data/rpl4/bad.rpl4_829", bytes.substr(0, bytes.size() - 1));
  loaded.Clear();
  const int commits = loadedStage.commits;
  EXPECT_EQ(BoxesDuring([&] {
              EXPECT_FALSE(LoadReplayFile(loaded, "user_data\\rpl4\\bad.rpl4_829", loadedStage, progress));
              EXPECT_FALSE(LoadReplayFile(loaded, "user_data\\rpl4\\bad.rpl4_829", loadedStage, progress));
            }),
            1);
  EXPECT_EQ(loadedStage.commits, commits);
  EXPECT_TRUE(loaded.m_vecDirection.empty());
  EXPECT_EQ(progress.m_nStageScore, 5);
}

// The stage section is the stage data's own replay form: the stage loader
// reads it, and a load makes it live with the header copy refreshed.
TEST_F(ReplayTest, StageSectionReadsBackWithTheStageLoader) {
  cStageData live;
  live.timeLimit = 5;
  live.placedItems.resize(2);
  cStageData header;
  CopySettings(header, live);
  header.timeLimit = 99;
  cReplay r;
  r.m_nSeed = 3;
  r.RecordFrame(1, 2);
  cProgress snapshot;
  snapshot.m_nPartScore = 42;
  ASSERT_TRUE(SaveReplayFile(r, "user_data\\rpl4\\s.rpl4_829", live, header, snapshot));

  {
    RecordFilePtr file = OpenRecordFile("user_data\\rpl4\\s.rpl4_829");
    ASSERT_TRUE(file);
    cStageData stage;
    context.liveStage = &stage;
    ASSERT_TRUE(stage.Load(*file));
    context.liveStage = nullptr;
    EXPECT_EQ(stage.timeLimit, 99);
    cReplay replay;
    cProgress progress;
    ASSERT_TRUE(replay.Read(*file));
    ASSERT_TRUE(progress.Read(*file));
    EXPECT_EQ(file->Remaining(), 0u);
    EXPECT_EQ(progress.m_nPartScore, 42);
  }

  // The live stage keeps the path it is played from: playback restarts
  // read the replay file there again, every time.
  cStageData live2, header2;
  live2.stagePath = "user_data\\rpl4\\s.rpl4_829";
  cReplay loaded;
  cProgress progress;
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(LoadReplayFile(loaded, live2.stagePath, live2, header2, progress)) << load;
    EXPECT_EQ(live2.stagePath, "user_data\\rpl4\\s.rpl4_829");
  }
  EXPECT_EQ(live2.timeLimit, 99);
  EXPECT_EQ(live2.placedItems.size(), 2u);
  EXPECT_EQ(header2.timeLimit, 99);
  EXPECT_TRUE(header2.placedItems.empty());
  EXPECT_TRUE(header2.blockPalette.empty());
  EXPECT_EQ(loaded.m_nSeed, 3);
  EXPECT_EQ(progress.m_nPartScore, 42);
}

TEST_F(ReplayTest, ProposedFileNames) {
  SYSTEMTIME t{2026, 3, 4, 5, 7, 9, 0, 0};
  platform::SetLocalTimeForTest(&t);
  const std::string root = platform::FullPathName("user_data") + "/rpl4/";
  std::string out;
  Progress.SetStageName("data\\stg4\\forest.stg4_001", 0, 0, 0);
  ASSERT_TRUE(MakeReplayFileName(out, Progress.m_strStageName));
  EXPECT_EQ(platform::FullPathName(out), root + "forest__2026__03_05__07_09.rpl4_829");
  dir.Write("user_data/rpl4/forest__2026__03_05__07_09.rpl4_829", "x");
  ASSERT_TRUE(MakeReplayFileName(out, Progress.m_strStageName));
  EXPECT_EQ(platform::FullPathName(out), root + "forest__2026__03_05__07_09 (2).rpl4_829");

  Progress.SetStageName("data/stg4/forest.stg4_001", 1, 5, 2);
  ASSERT_TRUE(MakeReplayFileName(out, Progress.m_strStageName));
  EXPECT_EQ(platform::FullPathName(out), root + "forest_c005_2__2026__03_05__07_09.rpl4_829");

  // A stage path without a '.' leaves no stage name: the dialog opens with
  // nothing proposed.
  Progress.SetStageName("data\\stg4\\forest", 0, 0, 0);
  out = "x";
  EXPECT_TRUE(MakeReplayFileName(out, Progress.m_strStageName));
  EXPECT_EQ(out, "");
}

// The main window of these tests: sound requests and dialog requests are
// written down; a save dialog is answered at once.
std::vector<std::pair<UINT, WPARAM>> requests;
LRESULT RecordingWindow(HWND, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_GAME_PLAYSOUND || msg == WM_GAME_SAVEREPLAY || msg == WM_GAME_OPENREPLAY) {
    requests.emplace_back(msg, wParam);
    DialogResult = msg == WM_GAME_OPENREPLAY ? 0 : 1;
    DialogDone = 1;
  }
  return 0;
}

TEST_F(ReplayTest, SaveKeys) {
  g_hwnd = platform::CreateMessageWindow(RecordingWindow);
  system.m_bReplay = 1;
  auto frame = [&](bool f1, bool f2) {
    bool held[256] = {};
    held[VK_F1] = f1;
    held[VK_F1 + 1] = f2;
    platform::SetScriptedKeys(held);
    return PollReplaySaveKeys();
  };
  const auto sound = [](WPARAM n) { return std::make_pair(WM_GAME_PLAYSOUND, n); };

  // Nothing recorded: refused with sound 3, then quiet for 60 frames while held.
  requests.clear();
  for (int i = 0; i < 61; ++i) EXPECT_FALSE(frame(true, false));
  EXPECT_EQ(requests, (std::vector<std::pair<UINT, WPARAM>>{sound(3), sound(3)}));

  // F1 with F2 saves the current replay; F2 alone the previous one.
  Replay.RecordFrame(1, 0);
  PrevReplay.RecordFrame(2, 0);
  ResetReplaySaveKeysForTest();
  requests.clear();
  EXPECT_TRUE(frame(true, true));
  EXPECT_EQ(requests, (std::vector<std::pair<UINT, WPARAM>>{sound(1), {WM_GAME_SAVEREPLAY, 0}}));
  // Still held when the dialog closed: no second dialog until the keys are up.
  requests.clear();
  EXPECT_FALSE(frame(true, false));
  EXPECT_FALSE(frame(false, false));
  EXPECT_TRUE(frame(false, true));
  EXPECT_EQ(requests, (std::vector<std::pair<UINT, WPARAM>>{sound(1), {WM_GAME_SAVEREPLAY, 1}}));

  // Playback and recording off: nothing, not even a sound.
  requests.clear();
  ResetReplaySaveKeysForTest();
  Game.m_nPlayMode = 3;
  EXPECT_FALSE(frame(true, false));
  Game.m_nPlayMode = 0;
  system.m_bReplay = 0;
  EXPECT_FALSE(frame(true, false));
  EXPECT_TRUE(requests.empty());

  EXPECT_FALSE(RequestOpenReplay());  // cancelled
  DestroyWindow(g_hwnd);
}

TEST_F(ReplayTest, AttemptStartRotatesAndSeeds) {
  FakeStage stage;
  system.m_bReplay = 1;
  Progress.m_nStageScore = 10;
  const std::int32_t first = StartAttemptRecords(false, false, "", stage);
  EXPECT_EQ(Replay.m_nSeed, first);
  Replay.RecordFrame(4, 4);
  const int draw = platform::rand();
  platform::srand(static_cast<unsigned>(first));
  EXPECT_EQ(platform::rand(), draw);  // seeded with the attempt's seed

  Progress.m_nStageScore = 20;
  StartAttemptRecords(false, false, "", stage);
  EXPECT_EQ(PrevReplay.m_vecDirection, (std::vector<std::uint16_t>{4}));
  EXPECT_TRUE(Replay.m_vecDirection.empty());
  EXPECT_EQ(PrevStartProgress.m_nStageScore, 10);
  EXPECT_EQ(StartProgress.m_nStageScore, 20);

  // Playback: the file is read again and its seed taken.
  cReplay saved;
  saved.m_nSeed = 555;
  saved.RecordFrame(1, 1);
  ASSERT_TRUE(SaveReplayFile(saved, "user_data\\rpl4\\p.rpl4_829", stage, Progress));
  EXPECT_EQ(StartAttemptRecords(true, true, "user_data\\rpl4\\p.rpl4_829", stage), 555);
  EXPECT_EQ(Replay.m_vecDirection, (std::vector<std::uint16_t>{1}));
  ClearReplays();
  EXPECT_TRUE(Replay.m_vecDirection.empty());
  EXPECT_TRUE(PrevReplay.m_vecDirection.empty());
}

}  // namespace
