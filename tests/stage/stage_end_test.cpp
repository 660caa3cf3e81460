/*
 * Checks what happens when a stage ends: how extra lives are counted and capped, how the next part
 * file of a chain is found, how the scene's tallies and the status bar's two scores add up, when
 * ranking positions are computed, and which scene follows for each title item. Each fixture test
 * creates folders and stage files under the current folder, sets the global Progress, system and
 * stage state, and then calls one scene method. It then inspects Progress, the sounds requested
 * and the scene's fields.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "kit/game.h"
#include "base/shell_state.h"
#include "chara/hero.h"
#include "chara/status_fields.h"
#include "records/ranking.h"
#include "scene_fixture.h"
#include "stage/stage_end_rules.h"
#include "stage/status_bar.h"

namespace {

struct ExtraLifeCase {
  int previous, score, step, lives;
};

TEST(StageEndRules, ExtraLivesComeForEachStepCrossed) {
  // The boundaries covered: reaching a step exactly counts (1950 to 2000 gives 1), staying on it
  // does not (2000 to 2000 gives 0), 950 to 2100 crosses two steps, and a step of 0 never gives a
  // life.
  const ExtraLifeCase cases[] = {
      {950, 2100, 1000, 2}, {1950, 2000, 1000, 1}, {0, 999, 1000, 0},
      {0, 5000, 0, 0},      {2000, 2000, 1000, 0}, {-1500, 500, 1000, 1},
  };
  for (const ExtraLifeCase& c : cases) {
    EXPECT_EQ(ExtraLivesFor(c.previous, c.score, c.step), c.lives)
        << c.previous << " -> " << c.score << " step " << c.step;
  }
}

TEST(StageEndRules, LivesGrowUpTo99AndAreNeverLowered) {
  EXPECT_EQ(LivesAfterExtraLife(3), 4);
  EXPECT_EQ(LivesAfterExtraLife(98), 99);
  EXPECT_EQ(LivesAfterExtraLife(99), 99);
  EXPECT_EQ(LivesAfterExtraLife(150), 150);
}

struct StageEndTest : SceneTest {
  void SetUp() override {
    SceneTest::SetUp();
    // Stage parts are looked for under data/stg4; the two user_data folders give saved records a
    // place to be written.
    std::filesystem::create_directories("data/stg4");
    std::filesystem::create_directories("user_data/challenge");
    std::filesystem::create_directories("user_data/story");
    Build();
    Progress.StageChain = 1;
    Progress.m_strStageName = "data\\stg4\\chain.";
    Progress.m_strRecordKey = "data\\stg4\\chain.";
  }
  // Writes one byte, so the file exists with any content.
  static void Touch(const std::string& path) { std::ofstream(path) << "x"; }
};

TEST_F(StageEndTest, NextStageFileFindsTheHighestVersionOfThePart) {
  Touch("data/stg4/chain-2.stg4_000");
  Touch("data/stg4/chain-2.stg4_003");
  Touch("data/stg4/CHAIN-3.STG4_001");
  std::string name;
  // Part 2 exists as versions _000 and _003, and the highest version is the one picked.
  ASSERT_EQ(scene->NextStageFile(name, 2), 1);
  EXPECT_NE(name.find("chain-2.stg4_003"), std::string::npos) << name;
  ASSERT_EQ(scene->NextStageFile(name, 3), 1) << "names are found whatever their case";
  // When no file is found the function returns 0 and clears the name.
  EXPECT_EQ(scene->NextStageFile(name, 4), 0);
  EXPECT_EQ(name, "");
  EXPECT_EQ(scene->IsLastStage(4), 1);
  EXPECT_EQ(scene->IsLastStage(2), 0);
  EXPECT_EQ(scene->NextStageFile(name, 0), 0) << "no part requested";
  Progress.StageChain = 0;
  EXPECT_EQ(scene->NextStageFile(name, 2), 0) << "not a chain";
}

TEST_F(StageEndTest, AnExplicitNextNameDropsItsFullStop) {
  Touch("data/stg4/other.stg4_002");
  scene->m_strNextStage = "data\\stg4\\other.";
  std::string name;
  // The file found carries no part number, even though part 7 is requested.
  ASSERT_EQ(scene->NextStageFile(name, 7), 1);
  EXPECT_NE(name.find("other.stg4_002"), std::string::npos) << name;
  scene->m_strNextStage = "..\\..\\other.";
  EXPECT_EQ(scene->NextStageFile(name, 7), 0) << "a name outside the game folder is never looked for";
}

TEST_F(StageEndTest, TheNextPartOfAStageBesideTheGameFolderIsFound) {
  // The current part's own path (relative to the game folder) leads out of
  // it; its next part is looked for there all the same.
  std::filesystem::create_directories("outside");
  std::filesystem::create_directories("game");
  Touch("outside/chain-2.stg4_000");
  // The test uses EXPECT rather than ASSERT before changing back, so the working folder is
  // restored even when a check fails.
  std::filesystem::current_path("game");
  Progress.m_strStageName = "..\\outside\\chain.";
  std::string name;
  EXPECT_EQ(scene->NextStageFile(name, 2), 1);
  EXPECT_NE(name.find("chain-2.stg4_000"), std::string::npos) << name;
  std::filesystem::current_path("..");
}

TEST_F(StageEndTest, TalliesAddTheStageAndTheHero) {
  Progress.m_nStageScore = 100;
  Progress.m_nPartScore = 50;
  scene->m_nTimeLeft = 30;
  scene->m_nPlayTime = 1234;
  HeroVector.front().hp = 7;
  HeroVector.front().sp = 2;
  scene->m_bNoTimeLimit = 1;
  // The part score is added to the stage score (100 + 50 = 150), and the hero tallies come from
  // the first hero.
  scene->AddTallies();
  EXPECT_EQ(Progress.m_nStageScore, 150);
  EXPECT_EQ(Progress.m_nTimeTally, 0) << "no time limit, no remaining time";
  EXPECT_EQ(Progress.m_nClearTimeTally, 1234);
  EXPECT_EQ(Progress.m_nHpTally, 7);
  EXPECT_EQ(Progress.m_nSpTally, 2);
  scene->m_bNoTimeLimit = 0;
  // With a time limit, the time left (30) is added to the time tally.
  scene->AddTallies();
  EXPECT_EQ(Progress.m_nTimeTally, 30);
}

// The bar's two scores through a part and the next one loaded in place:
// entry 0 is what defeats add to (and what flows read as the score), entry
// 1 the finished parts; no moment shows a sum that counts a part twice.
TEST_F(StageEndTest, TheStatusBarCountsEachScoreOnceThroughDefeatsClearsAndTheNextPart) {
  // Extra lives are off, so defeats change only the scores.
  system.m_bExtraLife = 0;
  stage.placedCharas.push_back(CpuEntry(10));
  // The scene is built again, so the new CPU entry is placed in CharaList.
  KeepLoadedCopies();
  Build();
  auto defeat = [](int score) {
    // An ASSERT inside the lambda returns only from the lambda, so a failure here still lets the
    // step's checks run.
    ASSERT_FALSE(CharaList.empty());
    cCpuChara& c = CharaList.front();
    c.def.score = score;
    c.Defeat();
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    int total, stageScore;
  } steps[] = {
      {"the first part starts", [] {}, 0, 0},
      {"a defeat", [&] { defeat(200); }, 200, 0},
      {"the clear", [&] { scene->EndStage(); }, 200, 200},
      {"the next part loaded in place", [&] { scene->SetStage(1, 1); }, 0, 200},
      {"a defeat in the next part", [&] { defeat(50); }, 50, 200},
      {"its clear", [&] { scene->EndStage(); }, 50, 250},
  };
  for (const Step& step : steps) {
    step.act();
    const StatusValues shown = ProgressStatusValues(Progress);
    EXPECT_EQ(shown.totalScore, step.total) << step.what;
    EXPECT_EQ(shown.stageScore, step.stageScore) << step.what;
    StatusSlot score;
    // The system score slot read by flows must agree with entry 0 at every step.
    ASSERT_TRUE(SystemStatusSlot(kSysScore, score));
    EXPECT_EQ(score.value, shown.totalScore) << step.what;
  }
}

TEST_F(StageEndTest, NoExtraLivesWhenUnlimitedOrWithoutAStep) {
  system.m_bExtraLife = 1;
  // A step of 0 gives no lives even for 5000 points, and the start of 3 lives stays.
  system.m_nExtraLifeScore = 0;
  Progress.m_nPartScore = 5000;
  scene->AddTallies();
  EXPECT_EQ(Progress.m_nLivesLeft, 3);
  system.m_nExtraLifeScore = 100;
  Progress.m_nLivesLeft = kUnlimitedLives;
  scene->AddTallies();
  EXPECT_EQ(Progress.m_nLivesLeft, kUnlimitedLives);
  // No icon is shown in either case, so no sound is requested.
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(StageEndTest, ExtraLivesStopAt99AndTheRestShowsAtOnce) {
  system.m_bExtraLife = 1;
  // A step of 1 makes each point gained one life, so gained equals the lives earned before the
  // cap.
  system.m_nExtraLifeScore = 1;
  struct Case {
    int lives, gained, livesAfter, icons;
  } cases[] = {
      {3, 2, 5, 2},      // one icon a life
      {97, 5, 99, 3},    // two lives up to 99, then one icon for the rest
      {99, 3, 99, 1},    // already at 99: one icon
      {150, 2, 150, 1},  // above 99: kept, one icon
  };
  for (const Case& c : cases) {
    // Sound requests are cleared each case, so only this case's icons are counted.
    Requests().clear();
    Progress.m_nLivesLeft = c.lives;
    Progress.m_nStageScore = 0;
    Progress.m_nPartScore = c.gained;
    scene->AddTallies();
    EXPECT_EQ(Progress.m_nLivesLeft, c.livesAfter) << c.lives << " + " << c.gained;
    EXPECT_EQ(Sounds(), std::vector<int>(static_cast<std::size_t>(c.icons), 15)) << c.lives << " + " << c.gained;
    EXPECT_TRUE(scene->m_lstMsgWnd.empty());
  }
}

TEST_F(StageEndTest, ACloseDuringTheExtraLifeIconsStopsThemInOrder) {
  system.m_bExtraLife = 1;
  system.m_nExtraLifeScore = 1000;
  Progress.m_nStageScore = 950;
  // 950 plus 1150 reaches 2100, crossing the steps at 1000 and 2000.
  Progress.m_nPartScore = 1150;  // two lives' worth
  scene->m_bClosing = 1;         // the loop returns at once
  scene->AddTallies();
  EXPECT_EQ(Progress.m_nLivesLeft, 4) << "the first life is counted, the second never shown";
  EXPECT_EQ(Sounds(), std::vector<int>({15}));
  EXPECT_TRUE(scene->m_lstMsgWnd.empty()) << "the icon is taken out again";
  EXPECT_TRUE(ClosePosted());
}

TEST_F(StageEndTest, RankingPositionsOnlyAtTheLastPartAndForKindsOnInBothPlaces) {
  Game.m_nRankingOn = 1;
  Game.m_nPlayMode = 0;
  system.m_vecRankingRule.resize(4);
  system.m_vecRankingRule[0].on = 1;
  system.m_vecRankingRule[0].kinds = {1, 0, 1, 0, 0};
  // Only kind 0 is on in both the rule and the stage, so only position 0 is filled.
  stage.rankings = {1, 1, 0, 0, 0};
  Ranking.Reset();
  Progress.m_nPartScore = 500;

  // Part 2 exists, so the chain goes on and no ranking is computed yet.
  Touch("data/stg4/chain-2.stg4_000");
  scene->m_nNextPart = 2;
  scene->EndStage();
  EXPECT_EQ(scene->m_vecRankPos, std::vector<int>(5, -1)) << "a further part follows";
  EXPECT_EQ(scene->m_bNewRanking, 0);

  scene->m_nNextPart = 0;
  scene->EndStage();
  EXPECT_EQ(scene->m_vecRankPos, std::vector<int>({0, -1, -1, -1, -1}));
  EXPECT_EQ(scene->m_bNewRanking, 1);
  EXPECT_EQ(scene->m_vecResultScore[0], Progress.m_nStageScore);

  TestPlay = 1;
  scene->EndStage();
  EXPECT_EQ(scene->m_bNewRanking, 0) << "no ranking in test play";
  TestPlay = 0;

  Game.m_nRankingOn = 0;
  StartupStage = 1;
  scene->EndStage();
  EXPECT_EQ(scene->m_vecRankPos[0], 0) << "a start-up stage computes positions even with rankings off";
  StartupStage = 0;
}

struct NextSceneCase {
  int titleChoice;
  int stageChain;
  int startup;
  int expected;
};

TEST_F(StageEndTest, NextSceneByTitleItem) {
  const NextSceneCase cases[] = {
      {0, 1, 0, kSceneWorldMap},  // story: no further part, back to the map
      {1, 0, 0, kSceneWorldMap},  {2, 0, 0, kSceneChallenge}, {3, 1, 0, kSceneTitle},
      {3, 0, 0, kSceneStage},     {3, 1, 1, kSceneStage},     {4, 0, 0, kSceneStage},
      {7, 0, 0, kSceneChallenge},
  };
  // Five courses, matching the course vector sized in each case.
  system.m_nCourseCount = 5;
  for (const NextSceneCase& c : cases) {
    Progress.Reset();
    Progress.m_nClearNumber = 2;
    Progress.m_nPartNumber = 3;
    Progress.m_vecCourse.resize(5);
    Progress.StageChain = c.stageChain;
    Progress.m_strStageName = "data\\stg4\\chain.";
    Progress.m_bNextStart = 1;
    ChooseOnTitle(c.titleChoice);
    StartupStage = c.startup;
    // Part 9 has no file, so every case behaves as the end of the chain.
    scene->m_nNextPart = 9;  // no such part: the chain ends
    EXPECT_EQ(scene->DecideNextScene(), c.expected) << "title item " << c.titleChoice;
    if (c.titleChoice <= 1) {
      EXPECT_EQ(Progress.m_vecSwitch[2], 1) << "the clear switch is set";
      EXPECT_EQ(Progress.m_nPartNumber, 3) << "the part number comes back";
    }
    if (c.titleChoice == 3 && (c.stageChain == 0 || c.startup)) EXPECT_EQ(Progress.m_bNextStart, 0);
  }
  StartupStage = 0;
}

TEST_F(StageEndTest, AClearedCourseOpensTheNextAndKeepsTheBestTotal) {
  system.m_nCourseCount = 3;
  ChooseOnTitle(2);
  Progress.StageChain = 0;
  Progress.m_nClearNumber = 3;
  Progress.m_nCoursesOpen = 3;
  Progress.m_vecCourse.resize(3);
  // Course 2's best of 400 is beaten by 700, and the overall best grows by the difference: 1000 +
  // 300 = 1300.
  Progress.m_vecCourse[2].m_nBestTotal = 400;
  Progress.m_nBestTotal = 1000;
  Progress.m_nStageScore = 700;
  EXPECT_EQ(scene->DecideNextScene(), kSceneChallenge);
  EXPECT_EQ(Progress.m_vecCourse[2].m_bCleared, 1);
  EXPECT_EQ(Progress.m_vecCourse[2].m_nBestTotal, 700);
  EXPECT_EQ(Progress.m_nBestTotal, 1300);
  EXPECT_EQ(Progress.m_nCoursesOpen, 3) << "capped at the course count";
  // The challenge progress is saved when the course is cleared.
  EXPECT_TRUE(std::filesystem::exists("user_data/challenge/Challenge.dat"));
}

}  // namespace
