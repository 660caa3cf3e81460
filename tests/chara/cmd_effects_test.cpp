// The effect, character effect, screen effect, picture and screen colour
// commands on a built stage scene (Direct3D personality, headless): where
// effects land and how large, the picture list kept by ID and position with
// its surfaces beside it, the modal waits, a picture that cannot be loaded,
// and hostile parameters drawn through the real frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../gfx/gfx_fixture.h"
#include "base/attempt_notices.h"
#include "chara/cmd_handlers.h"
#include "data/event/command.h"
#include "media/gfx/gfx_device.h"
#include "platform/os/clock.h"
#include "platform/os/text.h"
#include "stage/scene_fixture.h"
#include "stage/stage_resources.h"

namespace {

constexpr int kEffectKind = 29, kCharaEffectKind = 30, kScreenEffectKind = 31, kPictureKind = 32,
              kScreenColourKind = 33;
constexpr int kMissingPicture = 3;

int loopFrames = 0;
void CountLoopFrame(UINT) { ++loopFrames; }

cEdCmd Command(int kind, std::vector<std::int32_t> params) {
  cEdCmd c;
  c.kind = static_cast<std::int8_t>(kind);
  c.params = std::move(params);
  return c;
}

// Effect 1 at a position, size in percent, optionally modal.
cEdCmd Effect(int number, int position, int column, int row, int dx, int dy, int size, int modal = 0) {
  return Command(kEffectKind, {number, position, column, row, dx, dy, size, modal});
}

struct PictureArgs {
  int number = 1;
  int id = -1;  // -1: no ID
  int display = 1;
  int time = 0;
  int modal = 0;
  int position = 0;
  int size = 100;
  int durationOne = 0;
};

cEdCmd Picture(const PictureArgs& a) {
  const int hasId = a.id >= 0 ? 1 : 0;
  return Command(kPictureKind, {a.number, a.position, 0, 0, 0, 0, 1, a.size, a.display, a.time, a.modal, 0, hasId,
                                hasId ? a.id : 0, a.durationOne});
}

struct EffectCmdTest : SceneTest {
  std::unique_ptr<gfxtest::GfxEnv> env;
  cCpuChara actor;

  void SetUp() override {
    SceneTest::SetUp();
    env = std::make_unique<gfxtest::GfxEnv>(gfxtest::kD3D32);
    ASSERT_TRUE(env->ok);
    WriteDatabase();
    KeepLoadedCopies();
    Build();
    ASSERT_TRUE(scene->Built());
    ASSERT_FALSE(HeroVector.empty());
    ClosePosted();
  }
  void TearDown() override {
    scene->ReleasePictures();
    scene->m_lstEffect.clear();
    ReleaseStagePictures();
    env.reset();
    GameDatabase = cDatabase();
    GamePreparedTables = PreparedTables();
    SceneTest::TearDown();
  }

  // Effect 1: 33 x 21 cells, two frames of 1 and 2 tenths. Pictures 1 and 2
  // (8 x 4 and 16 x 8); picture 3's file is missing. One character effect
  // and one screen effect.
  void WriteDatabase() {
    using gfxtest::Bmp8;
    using gfxtest::TestPalette;
    env->WriteFile("fx.bmp", Bmp8(66, 21, std::vector<std::uint8_t>(66 * 21, 3), TestPalette()));
    env->WriteFile("a.bmp", Bmp8(8, 4, std::vector<std::uint8_t>(8 * 4, 5), TestPalette()));
    env->WriteFile("b.bmp", Bmp8(16, 8, std::vector<std::uint8_t>(16 * 8, 6), TestPalette()));
    GameDatabase = cDatabase();
    GamePreparedTables = PreparedTables();
    GameDatabase.effects.resize(2);
    cEdEffect& fx = GameDatabase.effects[1];
    fx.file = "fx.bmp";
    fx.cellWidth = 33;
    fx.cellHeight = 21;
    fx.frames.assign(2, cEdEffectFrame());
    fx.frames[0].duration = 1;
    fx.frames[1].cell = 1;
    fx.frames[1].duration = 2;
    GameDatabase.pictures.assign(4, cEdPicture());
    GameDatabase.pictures[1].file = "a.bmp";
    GameDatabase.pictures[2].file = "b.bmp";
    GameDatabase.pictures[kMissingPicture].file = "missing.bmp";
    GameDatabase.charaEffects.resize(2);
    GameDatabase.charaEffects[1].kind = 6;
    GameDatabase.charaEffects[1].param[0] = 10;
    GameDatabase.charaEffects[1].param[1] = 2;
    GameDatabase.scrEffects.resize(2);
    GameDatabase.scrEffects[1].kind = 2;
    GameDatabase.scrEffects[1].param[0] = 10;
    GameDatabase.scrEffects[1].param[1] = 4;
    GameDatabase.ResetNoneEffects();
    PrepareDatabaseTables(GameDatabase, GamePreparedTables);
    db = GameDatabase;  // the stage loads its effect pictures from the current data
  }

  // The picture list as "number#id" words (no "#" without an ID); fails the
  // test when the surface list beside it does not match element for element.
  std::string Pictures() {
    EXPECT_EQ(PictureSurfaces.size(), scene->m_lstPicture.size());
    EXPECT_EQ(PictureSurfaceInfos.size(), scene->m_lstPicture.size());
    std::string out;
    auto surface = PictureSurfaces.begin();
    for (const cPictureObj& p : scene->m_lstPicture) {
      if (!out.empty()) out += ' ';
      out += std::to_string(p.pictureNumber);
      if (p.hasId) out += "#" + std::to_string(p.id);
      if (surface != PictureSurfaces.end()) {
        EXPECT_EQ(p.width, surface->nWidth) << out;  // its own bitmap, at 100 percent
        ++surface;
      }
    }
    return out;
  }

  // Runs a modal command on the virtual clock; the frames its wait took.
  template <class Run>
  int ModalFrames(Run run) {
    platform::SetVirtualClockForTest(true);
    loopFrames = 0;
    platform::SetVirtualFrameListener(CountLoopFrame);
    run();
    platform::SetVirtualFrameListener(nullptr);
    platform::SetVirtualClockForTest(false);
    return loopFrames;
  }
};

TEST_F(EffectCmdTest, EffectSizeAndPosition) {
  scene->m_AxisX.position = 100;
  scene->m_AxisY.position = 40;
  actor.screenLeft = 50;
  actor.drawWidth = 31;
  actor.screenTop = 60;
  actor.drawHeight = 20;
  cHero& hero = HeroVector[0];
  hero.screenLeft = 200;
  hero.drawWidth = 32;
  hero.screenTop = 300;
  hero.drawHeight = 32;
  struct Case {
    int position, column, row, dx, dy, size;
    double x, y;
    int w, h;
  } cases[] = {
      // 50 percent of 33 x 21 is 16.5 x 10.5: 17 x 11, centred on the screen.
      {0, 0, 0, 3, -2, 50, 100 + 320 - 8 + 3, 40 + 240 - 5 - 2, 17, 11},
      {1, 0, 0, 0, 0, 100, 50 + 15 + 100 - 16, 60 + 10 + 40 - 10, 33, 21},   // the acting character
      {2, 0, 0, 0, 0, 200, 200 + 16 + 100 - 33, 300 + 16 + 40 - 21, 66, 42},  // the hero
      {3, 2, 1, 5, 0, 100, 100 + 64 + 5, 40 + 32, 33, 21},                    // screen blocks
      {4, 2, 1, 5, 0, 100, 12 * 32 + 5, 11 * 32, 33, 21},                     // stage blocks past the margin
      {5, 9, 9, 3, -2, 50, 100 + 320 - 8 + 3, 40 + 240 - 5 - 2, 17, 11},     // unknown: the screen centre
      {-1, 9, 9, 3, -2, 50, 100 + 320 - 8 + 3, 40 + 240 - 5 - 2, 17, 11},
      // Halves away from zero both ways; halves of odd sizes truncated.
      {0, 0, 0, 0, 0, -50, 100 + 320 + 8, 40 + 240 + 5, -17, -11},
      {0, 0, 0, 0, 0, 1, 100 + 320, 40 + 240, 0, 0},
      {0, 0, 0, 0, 0, 3, 100 + 320, 40 + 240, 1, 1},
      {0, 0, 0, 0, 0, 10, 100 + 320 - 1, 40 + 240 - 1, 3, 2},
  };
  for (const Case& c : cases) {
    cEdCmd cmd = Effect(1, c.position, c.column, c.row, c.dx, c.dy, c.size);
    EffectCmdEvent({actor, nullptr, cmd});
    ASSERT_EQ(scene->m_lstEffect.size(), 1u) << c.position;
    const cEffectObj& e = scene->m_lstEffect.back();
    EXPECT_EQ(e.effectNumber, 1);
    EXPECT_DOUBLE_EQ(e.x, c.x) << c.position << " " << c.size;
    EXPECT_DOUBLE_EQ(e.y, c.y) << c.position << " " << c.size;
    EXPECT_EQ(e.width, c.w) << c.size;
    EXPECT_EQ(e.height, c.h) << c.size;
    EXPECT_EQ(e.modal, 0);
    scene->m_lstEffect.clear();
  }
  EXPECT_FALSE(ClosePosted());
}

TEST_F(EffectCmdTest, EffectZeroRemovesAllAndABadNumberShowsEntryZero) {
  cEdCmd one = Effect(1, 0, 0, 0, 0, 0, 100);
  EffectCmdEvent({actor, nullptr, one});
  EffectCmdEvent({actor, nullptr, one});
  ASSERT_EQ(scene->m_lstEffect.size(), 2u);
  cEdCmd none = Effect(0, 0, 0, 0, 0, 0, 100);
  EffectCmdEvent({actor, nullptr, none});
  EXPECT_TRUE(scene->m_lstEffect.empty());
  EXPECT_FALSE(ClosePosted());
  for (int bad : {2, -1, 0x8001}) {
    cEdCmd c = Effect(bad, 0, 0, 0, 0, 0, 100);
    EffectCmdEvent({actor, nullptr, c});
    ASSERT_EQ(scene->m_lstEffect.size(), 1u) << bad;
    EXPECT_EQ(scene->m_lstEffect.back().effectNumber, 0);
    EXPECT_TRUE(ClosePosted()) << bad;
    scene->m_lstEffect.clear();
  }
  // Once the program is closing nothing new is shown.
  scene->m_bClosing = 1;
  EffectCmdEvent({actor, nullptr, one});
  cEdCmd shown = Picture({});
  PictureCmdEvent({actor, nullptr, shown});
  EXPECT_TRUE(scene->m_lstEffect.empty());
  EXPECT_TRUE(scene->m_lstPicture.empty());
  scene->m_bClosing = 0;
}

TEST_F(EffectCmdTest, AModalEffectHoldsTheGameForSixFramesATenth) {
  cEdCmd modal = Effect(1, 0, 0, 0, 0, 0, 100, 1);
  const int frames = ModalFrames([&] { EffectCmdEvent({actor, nullptr, modal}); });
  EXPECT_EQ(scene->m_Wait.mode.load(), kWaitEffect);
  EXPECT_EQ(scene->m_Wait.waitForKey.load(), 0);
  EXPECT_EQ(scene->m_Wait.frames.load(), -1);  // counted out
  EXPECT_EQ(frames, 6 * (1 + 2));               // one presented frame each
}

TEST_F(EffectCmdTest, CharacterAndScreenEffectsAndTheScreenColour) {
  cEdCmd charaFx = Command(kCharaEffectKind, {1, 2, 3});
  CharaEffectCmdEvent({actor, nullptr, charaFx});
  EXPECT_EQ(actor.drawEffect.number, 1);
  EXPECT_EQ(actor.drawEffect.mode, 2);
  EXPECT_EQ(actor.drawEffect.repeat, 3);
  EXPECT_EQ(actor.drawEffect.variant, 0);
  cEdCmd reversed = Command(kCharaEffectKind, {1, 1, 0});
  CharaEffectCmdEvent({actor, nullptr, reversed});
  EXPECT_EQ(actor.drawEffect.variant, 1);

  // A screen effect draws through the virtual back buffer; effect 0 stops
  // it and turns that buffer off.
  cEdCmd quake = Command(kScreenEffectKind, {1, 0, 1});
  ScreenEffectCmdEvent({actor, nullptr, quake});
  EXPECT_EQ(scene->m_ScrEffect.number, 1);
  EXPECT_EQ(scene->m_ScrEffect.repeat, 1);
  DDSetVirBackBuffer(1);
  ScreenEffectCmdEvent({actor, nullptr, quake});
  EXPECT_EQ(lpDTCon->bVirBackBuffer, 1);
  cEdCmd stop = Command(kScreenEffectKind, {0, 0, 0});
  ScreenEffectCmdEvent({actor, nullptr, stop});
  EXPECT_EQ(scene->m_ScrEffect.number, 0);
  EXPECT_EQ(lpDTCon->bVirBackBuffer, 0);

  cEdCmd colour = Command(kScreenColourKind, {0x1FF, 0x80, -1, 60, 0, 10, 1, 3});
  ScreenColorCmdEvent({actor, nullptr, colour});
  const ScreenColourBlock& b = scene->m_ScreenColour;
  EXPECT_EQ(b.red, 255);
  EXPECT_EQ(b.green, 128);
  EXPECT_EQ(b.blue, 255);
  EXPECT_EQ(b.strength, 60);
  EXPECT_EQ(b.duration, 60);
  EXPECT_EQ(b.flash, 1);
  EXPECT_EQ(b.flashCount, 3);
  EXPECT_EQ(b.active, 1);
  EXPECT_FALSE(ClosePosted());
}

TEST_F(EffectCmdTest, PictureIds) {
  struct Step {
    PictureArgs args;
    const char* list;
  } steps[] = {
      {{.number = 1, .id = 5}, "1#5"},
      {{.number = 2, .id = 7}, "1#5 2#7"},
      {{.number = 1}, "1#5 2#7 1"},
      {{.number = 2, .id = 5}, "2#5 2#7 1"},  // replaced where it stood
      {{.number = 1, .id = 7}, "2#5 1#7 1"},
      {{.number = 0, .id = 5}, "1#7 1"},      // removed by ID
      {{.number = 0, .id = 9}, "1#7 1"},      // no such ID: nothing
      {{.number = 2, .id = 9}, "1#7 1 2#9"},
      {{.number = 1, .id = 9}, "1#7 1 1#9"},  // the last one replaced in place
      {{.number = 1, .id = 0}, "1#7 1 1#9 1#0"},
      {{.number = 0}, ""},                     // every picture
      {{.number = 0}, ""},
  };
  for (const Step& s : steps) {
    cEdCmd c = Picture(s.args);
    PictureCmdEvent({actor, nullptr, c});
    EXPECT_EQ(Pictures(), s.list) << s.args.number << "#" << s.args.id;
  }
  EXPECT_FALSE(ClosePosted());
}

TEST_F(EffectCmdTest, PictureParametersAndOwner) {
  actor.id = 77;
  actor.x = 10;
  actor.drawWidth = 31;
  actor.y = 20;
  actor.drawHeight = 9;
  struct Case {
    PictureArgs args;
    int frames, owner, width;
  } cases[] = {
      {{.time = 3}, 18, 0, 8},
      {{.time = 3, .durationOne = 1}, 1, 0, 8},
      {{.time = INT_MAX}, INT_MAX, 0, 8},  // saturates
      {{.position = 1, .size = 150}, 0, 77, 12},
      {{.position = 2, .size = 50}, 0, HeroVector[0].id, 4},
  };
  for (const Case& c : cases) {
    cEdCmd cmd = Picture(c.args);
    PictureCmdEvent({actor, nullptr, cmd});
    ASSERT_EQ(scene->m_lstPicture.size(), 1u);
    const cPictureObj& p = scene->m_lstPicture.back();
    EXPECT_EQ(p.framesLeft, c.frames);
    EXPECT_EQ(p.charaId, c.owner);
    EXPECT_EQ(p.width, c.width);
    if (c.args.position == 1) {
      EXPECT_DOUBLE_EQ(p.lastCentreX, 10 + 15);
      EXPECT_DOUBLE_EQ(p.lastCentreY, 20 + 4);
    }
    scene->ReleasePictures();
  }
}

TEST_F(EffectCmdTest, AFailedPictureLoadShowsNothingAndDoesNotWait) {
  cEdCmd first = Picture({.number = 1, .id = 5});
  PictureCmdEvent({actor, nullptr, first});
  scene->SetWait(kWaitGame, 0, 77, 0);
  for (int id : {5, -1}) {
    cEdCmd missing = Picture({.number = kMissingPicture, .id = id, .display = 2, .time = 1, .modal = 1});
    PictureCmdEvent({actor, nullptr, missing});
    EXPECT_EQ(Pictures(), "1#5") << id;  // the old picture with that ID stays
    EXPECT_TRUE(ClosePosted()) << id;
  }
  EXPECT_EQ(scene->m_Wait.mode.load(), kWaitGame);
  EXPECT_EQ(scene->m_Wait.frames.load(), 77);
}

// A flow that shows the missing picture in a loop runs it many times before
// the close takes effect: one line and one box, then the count at the
// run's end.
TEST_F(EffectCmdTest, AMissingPictureShownInALoopWritesOneLineAndOneBox) {
  constexpr int kLoop = 4096;
  cEdCmd missing = Picture({.number = kMissingPicture});
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < kLoop; ++i) PictureCmdEvent({actor, nullptr, missing});
  const std::string boxes = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ClosePosted());
  EndRunNotices();
  const std::string log = dir.Read("Report_Game.txt");
  const std::string line = Sjis("missing.bmp 読み込み失敗！") + "\n";
  const std::size_t at = log.find(line);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(line, at + 1), std::string::npos) << log;
  EXPECT_NE(log.find("pictures that cannot be read: " + std::to_string(kLoop - 1) +
                     " more before the close, not logged\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), '\n'), 1) << boxes;
  EXPECT_NE(boxes.find("messagebox: "), std::string::npos) << boxes;
}

TEST_F(EffectCmdTest, ModalPictures) {
  struct Case {
    const char* before;  // pictures shown first: "a" picture 1 #5, "b" picture 2 #7
    PictureArgs args;
    int presetFrames;  // the wait block's frames before the command
    int mode, frames;  // the wait block and the frames the loop took
    const char* after;
  } cases[] = {
      {"", {.number = 2, .display = 2, .time = 1, .modal = 1}, 0, kWaitPicture, 6, ""},
      {"a", {.number = 2, .id = 9, .display = 2, .time = 2, .modal = 1}, 0, kWaitPicture, 12, "1#5"},
      {"ab", {.number = 2, .id = 5, .display = 2, .time = 1, .modal = 1}, 0, kWaitPicture, 6, "2#7"},
      {"a", {.number = 2, .display = 2, .time = 50, .modal = 1, .durationOne = 1}, 0, kWaitPicture, 1, "1#5"},
      // Until the stage ends: the wait block stays as it was.
      {"a", {.number = 2, .display = 1, .modal = 1}, 3, kWaitGame, 3, "1#5"},
  };
  for (const Case& c : cases) {
    scene->ReleasePictures();
    for (const char* p = c.before; *p; ++p) {
      cEdCmd shown = *p == 'a' ? Picture({.number = 1, .id = 5}) : Picture({.number = 2, .id = 7});
      PictureCmdEvent({actor, nullptr, shown});
    }
    scene->SetWait(kWaitGame, 0, c.presetFrames, 0);
    cEdCmd modal = Picture(c.args);
    const int frames = ModalFrames([&] { PictureCmdEvent({actor, nullptr, modal}); });
    EXPECT_EQ(scene->m_Wait.mode.load(), c.mode) << c.before;
    EXPECT_EQ(frames, c.frames) << c.before;
    EXPECT_EQ(Pictures(), c.after) << c.before;
  }
  EXPECT_FALSE(ClosePosted());
}

TEST_F(EffectCmdTest, HostileParametersStayDrawable) {
  scene->LoadEffectImages();
  const int big = INT_MAX, small = INT_MIN;
  const std::vector<cEdCmd> effects = {
      Effect(1, 0, 0, 0, 0, 0, big),
      Effect(1, 0, 0, 0, 0, 0, small),
      Effect(1, 3, big, small, big, small, 100),
      Effect(1, 4, small, big, small, big, -100),
      Effect(1, big, 0, 0, 0, 0, 100),
      Effect(1, 1, 0, 0, big, big, big),
  };
  for (cEdCmd c : effects) EffectCmdEvent({actor, nullptr, c});
  ASSERT_EQ(scene->m_lstEffect.size(), effects.size());
  for (const cEffectObj& e : scene->m_lstEffect) {
    EXPECT_LE(std::abs(e.width), 65536);
    EXPECT_LE(std::abs(e.height), 65536);
    // Far off, but where the drawing's sums stay within int.
    EXPECT_LE(std::abs(e.x), 1073741824.0);
    EXPECT_LE(std::abs(e.y), 1073741824.0);
  }
  const std::vector<PictureArgs> pictures = {
      {.number = 1, .size = big},
      {.number = 2, .id = big, .size = small},
      {.number = 1, .position = 4, .size = 0},
      {.number = 2, .display = 9, .time = small, .position = big, .size = -100},
      {.number = 1, .display = 2, .time = big, .position = 1, .size = 3},
  };
  for (const PictureArgs& a : pictures) {
    cEdCmd c = Picture(a);
    PictureCmdEvent({actor, nullptr, c});
  }
  cEdCmd far = Command(kPictureKind, {2, 3, big, small, big, small, 7, 100, 2, 1, 0, 1, 1, small, 0});
  PictureCmdEvent({actor, nullptr, far});
  EXPECT_EQ(scene->m_lstPicture.size(), 6u);
  EXPECT_FALSE(ClosePosted());
  for (const cPictureObj& p : scene->m_lstPicture) {
    EXPECT_LE(std::abs(p.width), 65536);
    EXPECT_LE(std::abs(p.height), 65536);
  }
  // Numbers past the lists are reported and close the program.
  for (cEdCmd c : {Picture({.number = -3}), Picture({.number = 99}), Command(kScreenEffectKind, {99, 7, small}),
                   Command(kCharaEffectKind, {big, small, big})}) {
    switch (c.kind) {
      case kPictureKind: PictureCmdEvent({actor, nullptr, c}); break;
      case kScreenEffectKind: ScreenEffectCmdEvent({actor, nullptr, c}); break;
      default: CharaEffectCmdEvent({actor, nullptr, c}); break;
    }
    EXPECT_TRUE(ClosePosted()) << static_cast<int>(c.kind);
  }
  cEdCmd colour = Command(kScreenColourKind, {small, big, small, small, 0, big, 1, small});
  ScreenColorCmdEvent({actor, nullptr, colour});
  for (int frame = 0; frame < 3; ++frame) scene->Draw(0, 0, 1, 0);
  EXPECT_EQ(scene->m_lstPicture.size(), 6u);
}

TEST_F(EffectCmdTest, TheFlowFormsActOnEveryRun) {
  cEdCmd def = Effect(1, 0, 0, 0, 0, 0, 100);
  cRunCmd run;
  run.Bind(&def);
  for (int i = 0; i < 3; ++i) EffectCmd({actor, nullptr, run});
  EXPECT_EQ(scene->m_lstEffect.size(), 3u);
  EXPECT_EQ(run.nRest, 0);  // the command lasts its own time
  cEdCmd shown = Picture({.number = 2, .id = 4});
  run.Bind(&shown);
  PictureCmd({actor, nullptr, run});
  EXPECT_EQ(Pictures(), "2#4");
  run.Bind(nullptr);
  PictureCmd({actor, nullptr, run});
  EffectCmd({actor, nullptr, run});
  EXPECT_EQ(scene->m_lstEffect.size(), 3u);
}

}  // namespace
