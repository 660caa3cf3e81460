/*
 * Tests of the stage's play frame on the small code-built stage of PlayStage: sub-steps per frame,
 * play time and its cap, the time limit, time-up defeats, whether an HP defeat stays, removal
 * during a character walk, the start of a sub-step, and the state-hash lines. PlayFrame's SetUp
 * gives the scene one input device and restarts the clock helpers before it enters the play state,
 * so every test begins with StatePlay ready to run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "kit/input.h"
#include "base/timing.h"
#include "play_fixture.h"
#include "stage/state_hash.h"

namespace {

class PlayFrame : public PlayStage {
 protected:
  void SetUp() override {
    PlayStage::SetUp();
    InputVector.resize(1);
    ResetClockHelpersForTest();
    TickCounter(0, 60);
    scene->SetState(kStagePlay);
  }
  cCpuChara& AddChara(int id) {
    CharaList.emplace_back();
    cCpuChara& c = CharaList.back();
    c.id = id;
    c.controlKind = 1;
    c.present = 1;
    c.hp = c.def.maxHp = 5;
    // Ids 1, 2 and 3 land on blocks 4, 5 and 6 of row 5, one block apart; Px(b) is (b + 10) * 32,
    // so id 2 stands at x = 480.
    Place(c, Px(3 + id), Px(5));
    scene->m_vecGroupObj[1].push_back(&c);
    return c;
  }
};

TEST_F(PlayFrame, EachFrameRunsNSubStepsAndCountsThem) {
  for (int n : {1, 4, 10}) {
    Build(n);
    // The total carries over between frames and between rebuilds, so it is zeroed before each n.
    scene->m_nSubStepTotal = 0;
    scene->StatePlay();
    EXPECT_EQ(scene->m_nSubStepTotal, n);
    EXPECT_EQ(scene->m_nCurSubStep, n);
    scene->StatePlay();
    EXPECT_EQ(scene->m_nSubStepTotal, 2 * n);
  }
}

TEST_F(PlayFrame, PlayTimeCountsHundredthsAndStopsAtItsCap) {
  struct Case {
    int frames;
    int expect;
  };
  // Frames become hundredths as frames * 100 / 60, rounded down: 61 gives 101 and 359999 gives
  // 599998, while 360000 would give 600000 and is held at 599999.
  const Case cases[] = {{1, 1}, {60, 100}, {61, 101}, {359999, 599998}, {360000, 599999}, {360010, 599999}};
  for (const Case& c : cases) {
    // CountPlayTime counts this frame itself, so the counter starts one below the case's frame
    // count.
    scene->m_nPlayedFrames = c.frames - 1;
    scene->m_nPlayTime = 0;
    scene->CountPlayTime();
    EXPECT_EQ(scene->m_nPlayTime, c.expect) << c.frames << " frames";
  }
  // At the cap the frame counter stays put as well: 7 before the call, 7 after.
  scene->m_nPlayTime = 599999;
  scene->m_nPlayedFrames = 7;
  scene->CountPlayTime();
  EXPECT_EQ(scene->m_nPlayedFrames, 7);  // nothing counts past the cap
}

TEST_F(PlayFrame, TheTimeLimitCountsDownOnEverySixtiethCall) {
  scene->m_bNoTimeLimit = 0;
  scene->m_nTimeLeft = 1;
  // The first 59 calls return 0 and leave the second on the clock; only the sixtieth counts it
  // down and returns 1.
  for (int i = 1; i < 60; ++i) ASSERT_EQ(scene->CountDownTime(-1), 0) << i;
  EXPECT_EQ(scene->CountDownTime(-1), 1);
  EXPECT_EQ(scene->m_nTimeLeft, 0);
  // Without a limit nothing counts.
  scene->m_bNoTimeLimit = 1;
  scene->m_nTimeLeft = 999;
  for (int i = 0; i < 120; ++i) EXPECT_EQ(scene->CountDownTime(-1), 0);
  EXPECT_EQ(scene->m_nTimeLeft, 999);
}

TEST_F(PlayFrame, TimeUpDefeatsALivingHeroAndEndsTheFrame) {
  for (int dying : {0, 1}) {
    ClearStageObjects(*scene);
    HeroVector.emplace_back();
    cHero& hero = HeroVector.back();
    hero.hp = hero.def.maxHp = 5;
    hero.defeated = dying;
    ResetClockHelpersForTest();
    TickCounter(0, 60);
    // Fifty-nine more ticks after the restart, so this frame's count-down is the sixtieth and
    // takes the last second, as the next check shows.
    for (int i = 1; i < 60; ++i) TickCounter(1, 60);
    scene->m_bNoTimeLimit = 0;
    scene->m_nTimeLeft = 1;
    scene->m_nSubStepTotal = 0;
    scene->StatePlay();
    EXPECT_EQ(scene->m_nTimeLeft, 0);
    EXPECT_EQ(hero.defeated, 1);
    // A living hero's frame ends before the sub-steps; a dying hero's goes on.
    EXPECT_EQ(scene->m_nSubStepTotal, dying ? 4 : 0) << "dying " << dying;
  }
}

TEST_F(PlayFrame, KeepDefeatedCharasDecidesWhetherAnHpDefeatStays) {
  for (int keep : {0, 1}) {
    ClearStageObjects(*scene);
    // Set, a character at 0 HP stays in the list marked defeated; cleared, CheckDefeats erases it
    // at once.
    system.m_bRule272 = keep;
    cCpuChara& gone = AddChara(1);
    AddChara(2);
    gone.hp = 0;
    EXPECT_EQ(scene->CheckDefeats(), 0);
    EXPECT_EQ(CharaList.size(), keep ? 2u : 1u) << "keep " << keep;
    if (keep) EXPECT_EQ(CharaList.front().defeated, 1);
  }
}

TEST_F(PlayFrame, ACharacterRemovedDuringAWalkStaysValidUntilTheWalkEnds) {
  AddChara(1);
  AddChara(2);
  AddChara(3);
  std::vector<int> visited;
  {
    // While the guard lives, RemoveChara only marks a character removed; the list and the group
    // keep all three until the guard ends, and the walk skips the marked one.
    cSceneStage::WalkGuard walk(*scene);
    for (cCpuChara& c : CharaList) {
      if (c.removed) continue;
      visited.push_back(c.id);
      // The first character's "flow" makes the next one vanish.
      if (c.id == 1) scene->RemoveChara(*std::next(CharaList.begin()));
    }
    EXPECT_EQ(CharaList.size(), 3u);
    EXPECT_EQ(scene->m_vecGroupObj[1].size(), 3u);
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 3}));
  EXPECT_EQ(CharaList.size(), 2u);
  EXPECT_EQ(scene->m_vecGroupObj[1].size(), 2u);
  // Outside any walk a removal erases at once.
  scene->RemoveChara(CharaList.front());
  EXPECT_EQ(CharaList.size(), 1u);
}

// A sub-step's start counts lives down (only while the hero lives, never
// for defeated characters) and, for every character still on the stage,
// ticks invincibility, clears contacts and keeps the box; a character whose
// life ran out is removed before any of that.
TEST_F(PlayFrame, ASubStepCountsLivesDownAndStartsEveryRemainingCharacter) {
  for (bool withHero : {true, false}) {
    ClearStageObjects(*scene);
    if (withHero) {
      HeroVector.emplace_back();
      cHero& hero = HeroVector.back();
      hero.controlKind = 0;
      hero.hp = 5;
      Place(hero, Px(2), Px(5));
    }
    cCpuChara& expiring = AddChara(1);
    cCpuChara& counting = AddChara(2);
    cCpuChara& defeated = AddChara(3);
    expiring.life = 0;
    counting.life = 5;
    defeated.life = 0;
    defeated.defeated = 1;
    for (cCpuChara* c : {&expiring, &counting, &defeated}) {
      c->invincibleTimer = 3;
      c->contactLeft = 1;
    }
    // The 7-pixel shift after Place shows that saved2 takes the box as it stands when the sub-step
    // starts: 480 + 7 = 487.
    counting.x += 7;
    scene->RunSubStep(1);
    std::vector<int> ids;
    for (const cCpuChara& c : CharaList) ids.push_back(c.id);
    // Without a hero, lives do not count down, so the expiring character (life 0) is not removed
    // either.
    EXPECT_EQ(ids, withHero ? (std::vector<int>{2, 3}) : (std::vector<int>{1, 2, 3})) << withHero;
    EXPECT_EQ(counting.life, withHero ? 4 : 5);
    EXPECT_EQ(defeated.life, 0);
    for (cCpuChara* c : {&counting, &defeated}) {
      EXPECT_EQ(c->invincibleTimer, 2) << c->id;
      EXPECT_EQ(c->contactLeft, 0) << c->id;
    }
    EXPECT_EQ(counting.saved2[0], Px(5) + 7);
    HeroVector.clear();
  }
}

TEST_F(PlayFrame, StateHashLinesAreWrittenAndFollowTheState) {
  const std::string path = ::testing::TempDir() + "play_frame_state_hash.txt";
  std::remove(path.c_str());
  // The variable names the hash file; the reopen makes the writer take it up, and the later unset
  // and reopen close it so it can be read whole.
  setenv("QUILLMOTH_STATEHASH", path.c_str(), 1);
  ReopenStateHashForTest();
  AddChara(1);
  scene->StatePlay();
  scene->StatePlay();
  unsetenv("QUILLMOTH_STATEHASH");
  ReopenStateHashForTest();
  std::ifstream in(path);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    EXPECT_EQ(line.rfind(std::to_string(lines) + " ", 0), 0u) << line;  // frames count from 0
    // Each line is the frame number, one space and sixteen characters of hash.
    EXPECT_EQ(line.size(), std::to_string(lines).size() + 1 + 16);
    ++lines;
  }
  EXPECT_EQ(lines, 2);
  // HashStage gives the same value twice for one state and a new one once a character moves a
  // pixel.
  const std::uint64_t before = HashStage(*scene);
  EXPECT_EQ(HashStage(*scene), before);
  CharaList.front().x += 1;
  EXPECT_NE(HashStage(*scene), before);
  std::remove(path.c_str());
}

}  // namespace
