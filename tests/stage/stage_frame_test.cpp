// The stage frame on a built scene: a paused frame with the hide setting
// shows the backgrounds and the screen colour and nothing of the stage; a
// play frame draws the status bar over them.
#include <gtest/gtest.h>

#include "../gfx/gfx_fixture.h"
#include "media/gfx/fill.h"
#include "media/gfx/surface_table.h"
#include "scene_fixture.h"

namespace {

struct StageFrameTest : SceneTest {
  void SetUp() override {
    SceneTest::SetUp();
    env = std::make_unique<gfxtest::GfxEnv>(gfxtest::kD3D32);
    ASSERT_TRUE(env->ok);
    stage.backgrounds.assign(1, cStageBg());
    stage.backgrounds[0].fill = 1;
    stage.backgrounds[0].fillColour = 7;
    stage.setting31 = 1;
    system.m_vecStatusItem.assign(5, cStatusItem());
    system.m_vecStatusItem[4].shown = 1;
    system.m_vecStatusItem[4].icon = 1;
    KeepLoadedCopies();
    Build();
    ASSERT_TRUE(scene->Built());
    ASSERT_TRUE(DDCreateSurface(&SurfaceTable[46], 640, 20, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDFillRect(&SurfaceTable[46], 0, 0, 640, 20, 9);
    SetupSurfaceInfoTable();
    const int work[] = {67};
    ASSERT_TRUE(DDLoadSurfaces(SurfaceTable, work, 1));
  }
  void TearDown() override {
    DDReleaseSurface(&SurfaceTable[46]);
    DDReleaseSurface(&SurfaceTable[67]);
    env.reset();
    SceneTest::TearDown();
  }
  std::unique_ptr<gfxtest::GfxEnv> env;
};

TEST_F(StageFrameTest, PausedWithTheHideSettingShowsOnlyBackgroundsAndTheScreenColour) {
  scene->m_bStatusBar = 1;
  scene->SetState(kStagePlay);
  scene->Draw(1, 0, 1, 0);
  EXPECT_EQ(gfxtest::PalNumAt(&BackBuffer, 5, 5), 9);   // the status bar
  EXPECT_EQ(gfxtest::PalNumAt(&BackBuffer, 5, 100), 7);  // the background
  system.m_bPauseBackOnly = 1;
  scene->SetState(kStagePause);
  scene->Draw(0, 1, 0, 1);
  EXPECT_EQ(gfxtest::PalNumAt(&BackBuffer, 5, 5), 7);  // no status bar
  const std::int32_t red[8] = {255, 0, 0, 100, 0, 0, 0, 0};
  scene->SetScreenColor(red);
  scene->Draw(0, 1, 0, 1);
  EXPECT_EQ(gfxtest::RawAt(&BackBuffer, 5, 5) & 0xFFFFFF, 0xFF0000u);
  // Without the setting the pause menu's frame is the whole stage.
  system.m_bPauseBackOnly = 0;
  scene->m_ScreenColour = ScreenColourBlock{};
  scene->Draw(0, 1, 0, 1);
  EXPECT_EQ(gfxtest::PalNumAt(&BackBuffer, 5, 5), 9);
}

// A frame in which the hero's defeat display ends builds the next attempt
// in the middle of the object passes: the rest of the frame shows it
// frozen, so its characters' animations start at their first play frame
// (as in the attempt's replay, which has no such frame before it).
TEST_F(StageFrameTest, TheAttemptBuiltByTheHerosDefeatDoesNotMoveBeforeItsFirstFrame) {
  // Animations of frames lasting no tick: every update moves a step on.
  cEdAnime twoFrames;
  twoFrames.frames.resize(2);
  twoFrames.frames[0].cell = 1;
  twoFrames.frames[1].cell = 2;
  for (cEdAnimeFrame& frame : twoFrames.frames) frame.duration = 0;
  db.animeSets.resize(2);
  db.animeSets[1].animations.assign(2, twoFrames);
  cEdChara walker;
  walker.op = 1;
  walker.graphic = 16;
  walker.animeSet = 1;
  walker.x = 3;
  walker.y = 3;
  stage.placedCharas.push_back(walker);
  stage.outerExtents[0] = stage.outerExtents[1] = 2000;
  KeepLoadedCopies();
  Game.m_nPlayMode = 2;
  Progress.m_nLivesLeft = 999999;
  scene->SetStage(1, 0);
  ASSERT_EQ(CharaList.size(), 1u);
  const int pattern = CharaList.front().anim.CurrentPattern();
  const int step = CharaList.front().anim.CurrentStep();
  scene->SetState(kStagePlay);
  for (int frame = 0; frame < 3; ++frame) {
    HeroVector.front().defeated = 1;
    HeroVector.front().drawEffect.number = 0;
    HeroVector.front().defeatCounter = Game.m_nFrameRate;  // its last counted frame comes next
    scene->Draw(1, 0, 1, 0);
    ASSERT_EQ(scene->State(), kStageReady);
    EXPECT_EQ(HeroVector.front().defeated, 0);  // rebuilt
    ASSERT_EQ(CharaList.size(), 1u);
    EXPECT_EQ(CharaList.front().anim.CurrentPattern(), pattern);
    EXPECT_EQ(CharaList.front().anim.CurrentStep(), step);
    scene->SetState(kStagePlay);
  }
}

}  // namespace
