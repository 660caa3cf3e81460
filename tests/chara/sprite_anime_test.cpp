// Sprite sources by sheet kind and mode, the basic animation set and the
// choice among flow animations.
#include <gtest/gtest.h>

#include "chara/chara.h"
#include "chara_fixture.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface_table.h"

namespace {

class SpriteTest : public ::testing::Test {
 protected:
  SpriteTest() {
    for (int n : {4, 5, 6, 7, 22, 23, 24, 25}) {
      saved[n] = SurfaceTable[n];
      SurfaceTable[n].nWidth = 320;
      SurfaceTable[n].nHeight = 480;
      SurfaceTable[n].lpLink = nullptr;
    }
    SetSpriteVideoStretch(0);
  }
  ~SpriteTest() override {
    for (auto& [n, s] : saved) SurfaceTable[n] = s;
    SetCharaExcSurfaces(nullptr);
  }
  std::map<int, DDSURFACEDATA> saved;
  CharaStage world;
};

TEST_F(SpriteTest, CharacterSheetsByModeAndFrame) {
  struct Case {
    int use, cell, frame, extra, facing;
    int image, sx, sy;
  } cases[] = {
      {kSpritePlain, 17, 3, 0, 0, 6, 96, 64},    // sheet 2, row 2, facing-0 image
      {kSpritePlain, 17, 23, 0, 0, 7, 96, 64},   // frames from 20: the facing-1 image
      {kSpritePlain, 17, 10, 0, 0, 4, 0, 0},     // column beyond the picture: first cell of sheet 1
      {kSpritePlain, 8 * 15, 0, 0, 0, 4, 0, 0},  // a ninth sheet does not exist
      {kSpriteFacing, 16, 2, 1, 1, 7, 96, 32},   // facing right: the mirrored image, frame + extra
      {kSpriteFacing, 16, 2, 1, 0, 6, 96, 32},
  };
  for (const Case& c : cases) {
    cChara owner;
    owner.facing = c.facing;
    cSpriteSource s;
    cChara::SetSpriteSource(s, c.use, 1, c.cell, c.frame, &owner, c.extra);
    EXPECT_EQ(s.imageA, &SurfaceTable[c.image]) << c.cell << " " << c.frame;
    EXPECT_EQ(s.imageA2, &SurfaceTable[c.image + 18]);
    EXPECT_EQ(s.chosen, s.imageA2);  // not DirectDraw with stretching: second copies
    EXPECT_EQ(s.sx, c.sx);
    EXPECT_EQ(s.sy, c.sy);
  }
}

TEST_F(SpriteTest, ItemsWorkImagesAndSpecialPictures) {
  cSpriteSource s;
  cChara::SetSpriteSource(s, kSpriteItem, 2, 17, 0, nullptr, 1);
  EXPECT_EQ(s.sx, 64 + 32);
  EXPECT_EQ(s.sy, 64);
  cChara::SetSpriteSource(s, kSpritePlain, 3, 31, 0, nullptr, 0);
  EXPECT_EQ(s.imageA, &SurfaceTable[63]);
  EXPECT_EQ(s.sx, 64);
  EXPECT_EQ(s.sy, 32);

  // Entries 1 and 2 loaded (entry 0 names no picture and is not loaded).
  std::vector<DDSURFACEDATA> pictures(8);
  SetCharaExcSurfaces(&pictures);
  world.database.bmpCharaExc.resize(3);
  world.database.bmpCharaExc[1].largeCells = 1;
  world.database.bmpCharaExc[1].cellWidth = 2;
  cChara::SetSpriteSource(s, kSpritePlain, 4, 1, 9, nullptr, 0);
  EXPECT_EQ(s.customCellSize, 1);
  EXPECT_EQ(s.cellScale, 2);
  EXPECT_EQ(s.sx, 64);  // 8 cells of 64 pixels per row
  EXPECT_EQ(s.sy, 64);
  EXPECT_EQ(s.imageA, &pictures[0]);
  cChara::SetSpriteSource(s, kSpritePlain, 4, 2, 17, nullptr, 0);
  EXPECT_EQ(s.customCellSize, 0);
  EXPECT_EQ(s.sx, 32);
  EXPECT_EQ(s.sy, 32);
  EXPECT_EQ(s.imageA, &pictures[4]);
  for (int entry : {0, 3}) {  // entry 0, and one past the list
    cChara::SetSpriteSource(s, kSpritePlain, 4, entry, 0, nullptr, 0);
    EXPECT_EQ(s.imageA, nullptr) << entry;
  }
}

FlowAnime Entry(int frame, int timed, int timeLeft, int key = 1) {
  FlowAnime e;
  e.player.Create(std::vector<AnimPatternSteps>{{{frame, 1000, 1}, {kAnimLoop, 0, 1}}});
  e.timed = timed;
  e.timeLeft = timeLeft;
  e.key = key;
  return e;
}

TEST(AnimeChoiceTest, WhichAnimationIsShown) {
  CharaStage world;
  struct Case {
    std::vector<FlowAnime> entries;
    int frame;
  };
  std::vector<Case> cases;
  cases.push_back({{}, 0});                                  // the basic set
  cases.push_back({{Entry(5, 0, 0)}, 5});                    // untimed hides the basic set
  cases.push_back({{Entry(5, 0, 0), Entry(6, 1, 9)}, 6});    // a timed one with less time wins
  cases.push_back({{Entry(6, 1, 9), Entry(7, 1, 3)}, 7});    // the least time left
  cases.push_back({{Entry(6, 1, 3), Entry(7, 1, 3)}, 6});    // ties: the first
  cases.push_back({{Entry(6, 1, 0), Entry(7, 1, -1), Entry(8, 1, -3)}, 7});  // settled
  for (Case& c : cases) {
    cChara ch;
    ch.SetAnimeSet(0, 1);
    for (FlowAnime& e : c.entries) ch.flowAnimes.push_back(e);
    EXPECT_EQ(ch.AdvanceAnime(1), c.frame);
  }
}

TEST(AnimeChoiceTest, PauseResumeAndEnd) {
  CharaStage world;
  cChara ch;
  ch.flowAnimes = {Entry(5, 0, 0, 1), Entry(6, 1, 4, 1), Entry(7, 1, 9, 2)};
  ch.PauseFlowAnimes(1);
  ASSERT_EQ(ch.flowAnimes.size(), 2u);  // the untimed one is gone, the timed one waits
  EXPECT_EQ(ch.AdvanceAnime(1), 7);
  ch.ResumeFlowAnimes(1);
  EXPECT_EQ(ch.AdvanceAnime(1), 6);
  ch.AdvanceAnime(0);
  EXPECT_EQ(ch.flowAnimes.front().timeLeft, 3);
  ch.RemoveFlowAnimes(1);
  EXPECT_EQ(ch.AdvanceAnime(1), 7);
  // An animation that reaches its end step is removed.
  FlowAnime ending;
  ending.player.Create(std::vector<AnimPatternSteps>{{{4, 1, 1}, {kAnimEnd, 0, 1}}});
  ending.timed = 1;
  ending.timeLeft = 50;
  ch.flowAnimes = {ending};
  ch.AdvanceAnime(0);
  ch.AdvanceAnime(0);
  EXPECT_TRUE(ch.flowAnimes.empty());
}

TEST(AnimeSetTest, StepsAndUnforcedSameSet) {
  CharaStage world;
  cEdAnime walk;
  walk.frames.resize(2);
  walk.frames[0].cell = 3;
  walk.frames[0].duration = 2;
  walk.frames[1].cell = 4;
  walk.frames[1].duration = 1;
  world.database.animeSets[0].animations[0] = walk;
  cChara ch;
  ch.SetAnimeSet(0, 1);
  const AnimPatternSteps& steps = ch.anim.Patterns()[0];
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].frame, 3);
  EXPECT_EQ(steps[0].duration, 12);
  EXPECT_EQ(steps[0].flag, 1);
  EXPECT_EQ(steps[2].frame, kAnimLoop);
  for (int i = 0; i < 13; ++i) ch.anim.Update();
  const int step = ch.anim.CurrentStep();
  ch.SetAnimeSet(0, 0);  // the current set, unforced: keeps playing
  EXPECT_EQ(ch.anim.CurrentStep(), step);

  // The sheet cell adds the set's offsets by state.
  cSpriteSource source;
  ch.def.column = 2;
  ch.def.blockChara = 1;
  ch.def.invincible = 1;
  EXPECT_EQ(ch.GetSheetCell(source), 2 + 8 + 4);
  EXPECT_EQ(source.colourChange, 0);
}

// A crowd showing one set holds its patterns once: a copy each would
// multiply a set of long animations by every summoned character. A set
// edited since (another game's database, a test) is built afresh.
TEST(AnimeSetTest, CharactersOfOneSetShareItsPatterns) {
  CharaStage world;
  world.database.animeSets.assign(2, cEdAnimeSet());
  world.database.animeSets[1].animations[1].frames.assign(5000, cEdAnimeFrame());
  cChara first, second, other;
  first.SetAnimeSet(1, 1);
  second.SetAnimeSet(1, 1);
  other.SetAnimeSet(0, 1);
  EXPECT_EQ(&first.anim.Patterns(), &second.anim.Patterns());
  EXPECT_NE(&first.anim.Patterns(), &other.anim.Patterns());
  ASSERT_EQ(second.anim.Patterns()[1].size(), 5001u);

  // The animation-set command's change shares the other set's patterns.
  other.SetAnimeSet(1, 0);
  EXPECT_EQ(&other.anim.Patterns(), &first.anim.Patterns());

  world.database.animeSets[1].animations[1].frames[4999].cell = 7;
  cChara edited;
  edited.SetAnimeSet(1, 1);
  EXPECT_EQ(edited.anim.Patterns()[1][4999].frame, 7);
  EXPECT_EQ(first.anim.Patterns()[1][4999].frame, 0);  // what was shown stays
}

}  // namespace
