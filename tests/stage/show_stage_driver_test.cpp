// Plays the sample game's show stage on the display objects: the director's
// flow runs command by command on its waits, and its message, effect,
// picture, screen-effect and screen-colour commands start the objects from
// their parameters (until the command handlers do it in the game). Every
// 30th frame can be dumped (QUILLMOTH_DUMP) to look at; the run checks that
// every screen-effect kind showed and every object ended as it should.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "../gfx/fx_fixture.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "display/fake_host.h"
#include "media/gfx/dd_lock.h"
#include "media/gfx/draw_ops.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/palette.h"
#include "media/gfx/surface_table.h"
#include "platform/os/text.h"
#include "platform/window/png_file.h"
#include "stage/backgrounds.h"
#include "display/effect_obj.h"
#include "display/msg_wnd.h"
#include "display/picture_obj.h"
#include "display/scr_effect_anim.h"
#include "stage/scr_effects.h"
#include "stage/screen_colour.h"
#include "stage/status_bar.h"
#include "support/sample_here.h"

namespace {

using fxtest::FxTest;

// The show stage's view: the backgrounds of the stage behind and in front.
class ShowHost : public FakeHost {
 public:
  // Draws the stage's own background list at the host's scroll, so backgrounds must point at the
  // stage's list (set in SetUp) before any frame is drawn; layer 0 is the back layer and 1 the
  // front.
  void DrawBackgrounds(DDSURFACEDATA* target, int layer) override {
    DrawStageBackgrounds(target, *backgrounds, scrollX, scrollY, layer);
  }
  std::vector<cStageBg>* backgrounds = nullptr;
};

int Round(double v) { return static_cast<int>(std::round(v)); }

class ShowStageDriver : public FxTest {
 protected:
  void SetUp() override {
    // The order matters: the sample game is written before anything reads its files, and the
    // database is loaded and prepared before the context scope publishes pointers to it and the
    // stage file is read through that scope.
    FxTest::SetUp();
    ASSERT_TRUE(qmtest::WriteSampleGameHere(QM_MAKE_SAMPLE_PATH));
    ASSERT_TRUE(DDLoadPaletteFromFile(Palette, "bmp\\plt\\Palette.bmp", 0));
    // PaletteBase starts equal to the palette just loaded from the sample game.
    std::copy(std::begin(Palette), std::end(Palette), std::begin(PaletteBase));
    ASSERT_TRUE(DDSetTransmit("bmp\\plt\\Palette.bmp"));
    // Global tables are reset first so nothing left by an earlier test is loaded on top of.
    GameDatabase = cDatabase();
    GamePreparedTables = PreparedTables();
    ASSERT_TRUE(GameDatabase.Load(DataFolder::kDefault));
    PrepareDatabaseTables(GameDatabase, GamePreparedTables);
    context_.database = &GameDatabase;
    context_.prepared = &GamePreparedTables;
    context_.systemData = &system_;
    context_.liveStage = &stage_;
    scope_ = std::make_unique<DataContextScope>(context_);
    ASSERT_TRUE(stage_.LoadFile("default\\stg4\\show.stg4_000"));
    SetupSurfaceInfoTable();
    const int fixed[] = {46, 49, 51, 67, 68};
    ASSERT_TRUE(DDLoadSurfaces(SurfaceTable, fixed, 5));
    // Only the first eight backgrounds get surfaces, 55 to 62, which TearDown releases; entries
    // without a picture keep no surface.
    for (size_t i = 0; i < stage_.backgrounds.size() && i < 8; ++i) {
      if (stage_.backgrounds[i].picture.empty()) continue;
      ASSERT_EQ(0, DDCreateSurfaceFromFile(&SurfaceTable[55 + i], stage_.backgrounds[i].picture.c_str(), 1,
                                           GetParam().bpp, 0, 0, 0, 0, 0, 0, 0));
    }
    // Effect 0 is skipped; effect n gets two sheets, with copy 0 and copy 1, under sheet numbers
    // 2n-2 and 2n-1 (effect 3 uses 4 and 5); a std::list is used so the pointers stored in
    // host_.sheets stay valid as later sheets are added.
    for (size_t n = 1; n < GameDatabase.effects.size(); ++n) {
      for (int copy = 0; copy < 2; ++copy) {
        effectSheets_.emplace_back();
        DDCreateSurfaceFromFile(&effectSheets_.back(), GameDatabase.effects[n].file.c_str(), 1, GetParam().bpp,
                                copy, 0, 0, 0, 0, 0, 0);
        host_.sheets[static_cast<int>(2 * n - 2 + copy)] = &effectSheets_.back();
      }
    }
    host_.backgrounds = &stage_.backgrounds;
    host_.scrollX = 320;
    host_.scrollY = 320;
    // These two values are the ones the final check expects to read back in the message text as
    // 007 and 30.
    host_.common[1] = 7;
    host_.stage[1] = 30;
  }
  void TearDown() override {
    for (DDSURFACEDATA& sd : effectSheets_) DDReleaseSurface(&sd);
    for (DDSURFACEDATA& sd : pictureSurfaces_) DDReleaseSurface(&sd);
    // Releases the fixed surfaces and the eight background slots whether or not each was loaded.
    for (int i : {46, 49, 51, 55, 56, 57, 58, 59, 60, 61, 62, 67, 68}) DDReleaseSurface(&SurfaceTable[i]);
    // The scope is dropped before the database globals it points at are reset.
    scope_.reset();
    GameDatabase = cDatabase();
    GamePreparedTables = PreparedTables();
    FxTest::TearDown();
  }

  // A display command of the director started from its parameters.
  void Start(const cEdCmd& cmd) {
    // A missing parameter reads as 0, so shorter commands still start with defaults.
    const auto p = [&](size_t i) { return i < cmd.params.size() ? cmd.params[i] : 0; };
    switch (cmd.kind) {
      case 19: {
        MsgWndParams m;
        m.kind = 1;
        m.text = cmd.text;
        m.positionKind = p(0);
        m.blockX = p(1);
        m.blockY = p(2);
        m.offsetX = p(3);
        m.offsetY = p(4);
        m.keepOnScreen = p(5);
        m.closeMode = p(6);
        // Parameter 17 set means a single frame; otherwise the time counts 6 frames a unit, the
        // same rate as the flow's waits (time 5 gives 30 frames).
        m.frames = p(17) ? 1 : p(7) * 6;
        m.modal = p(8);
        m.expand = p(9);
        m.screenFixed = p(10);
        m.refresh = p(11);
        m.hasId = p(12);
        m.id = p(13);
        m.boxed = p(14);
        m.refreshInterval = p(16);
        windows_.emplace_back(m, host_);
        // The text is copied from the window as built, so it can still be checked after the window
        // has closed and been erased.
        messageText_ = windows_.back().text;
        break;
      }
      case 29: {
        const cEdEffect& e = GameDatabase.effects.at(static_cast<size_t>(p(0)));
        // The cell size is scaled by parameter 6 as a percentage: a 64 x 48 cell at 150 gives 96 x
        // 72.
        const int w = Round(e.cellWidth * p(6) / 100.0), h = Round(e.cellHeight * p(6) / 100.0);
        // Centres the effect on the 640 x 480 view at the current scroll, then adds the offsets;
        // with scroll 320, width 96 and offset 0, x = 320 + 320 - 48 = 592.
        effects_.emplace_back(EffectObjRecord{p(0), host_.scrollX + 320 - w / 2 + p(4),
                                              host_.scrollY + 240 - h / 2 + p(5), w, h, p(7)});
        break;
      }
      case 31:
        anim_.Start(p(0), p(1), p(2));
        // Kind 0 ends the screen effect, so drawing goes back to the real back buffer.
        if (p(0) == 0) DDSetVirBackBuffer(0);
        break;
      case 32: {
        // One surface is pushed for every picture, in the same order, and DrawPictures depends on
        // this pairing.
        pictureSurfaces_.emplace_back();
        DDSURFACEDATA& sd = pictureSurfaces_.back();
        ASSERT_EQ(0, DDCreateSurfaceFromFile(&sd, GameDatabase.pictures.at(static_cast<size_t>(p(0))).file.c_str(),
                                             1, GetParam().bpp, 0, 0, 0, 0, 0, 0, 0));
        PictureObjParams pp;
        pp.pictureNumber = p(0);
        pp.positionKind = p(1);
        pp.blockX = p(2);
        pp.blockY = p(3);
        pp.offsetX = p(4);
        pp.offsetY = p(5);
        pp.layer = p(6);
        pp.scale = p(7);
        pp.closeMode = p(8);
        pp.frames = p(14) ? 1 : p(9) * 6;
        pp.modal = p(10);
        pp.screenFixed = p(11);
        pp.sourceWidth = sd.nWidth;
        pp.sourceHeight = sd.nHeight;
        pictures_.emplace_back();
        pictures_.back().Set(pp);
        break;
      }
      case 33: {
        std::int32_t params[8];
        for (size_t i = 0; i < 8; ++i) params[i] = p(i);
        SetScreenColor(colour_, params);
        break;
      }
      default:
        break;
    }
  }

  // Draw order: back backgrounds, layer-0 pictures, front backgrounds, layer-1 pictures, effects,
  // windows, screen effect, status bar, countdown, then the screen colour over everything.
  void DrawFrame(int frozen) {
    if (anim_.number != 0) DDSetVirBackBuffer(1);
    ScrollStageBackgrounds(stage_.backgrounds);
    host_.DrawBackgrounds(&BackBuffer, 0);
    DrawPictures(0, frozen);
    host_.DrawBackgrounds(&BackBuffer, 1);
    DrawPictures(1, frozen);
    for (auto it = effects_.begin(); it != effects_.end();) {
      // An object whose Draw returns true has finished and is erased here.
      it = it->Draw(&BackBuffer, frozen, host_) ? effects_.erase(it) : std::next(it);
    }
    for (auto it = windows_.begin(); it != windows_.end();) {
      it = it->Draw(&BackBuffer, frozen, host_) ? windows_.erase(it) : std::next(it);
    }
    // The kind is recorded before RunScrEffect, which may finish the effect this frame.
    if (anim_.number != 0) kindsShown_.insert(anim_.Element().kind);
    RunScrEffect(anim_, host_, frozen);
    StatusValues values;
    values.lives = 999999;
    DrawStatusItems(&BackBuffer, system_, values);
    // Shows a countdown of 30 - frame_ / 60: 30 at frame 0 and 20 at frame 600.
    DDDrawNumber(&BackBuffer, 272, 24, 32, 32, &SurfaceTable[51], 0, 160, 1, 30 - frame_ / 60, 3, 0);
    ApplyScreenColor(colour_, frozen);
    if (colour_.active) colourShown_ = true;
    // Always ends on the real back buffer, so the next command starts from a known state.
    DDSetVirBackBuffer(0);
  }

  void DrawPictures(int layer, int frozen) {
    // Walks the picture list and the surface list in step, advancing both even for pictures of the
    // other layer; a finished picture releases its surface and both entries are erased together.
    auto sd = pictureSurfaces_.begin();
    for (auto it = pictures_.begin(); it != pictures_.end();) {
      if (it->layer == layer && it->Draw(&BackBuffer, &*sd, frozen, host_)) {
        DDReleaseSurface(&*sd);
        sd = pictureSurfaces_.erase(sd);
        it = pictures_.erase(it);
        picturesEnded_ += 1;
      } else {
        ++it;
        ++sd;
      }
    }
  }

  void MaybeDump() {
    const char* dir = std::getenv("QUILLMOTH_DUMP");
    // Runs only when the environment variable names a folder, and then on frames 0, 30, 60 and so
    // on.
    if (dir == nullptr || frame_ % 30 != 0) return;
    std::vector<std::uint32_t> argb = fxtest::ShownArgb(&BackBuffer, 0, 0, 640, 480);
    if (Is8() && lpDDPalette != nullptr) {
      // The 8-bit screen shows through the device palette (the screen colour lives there).
      cDDLock lock;
      lock.Lock(&BackBuffer);
      for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
          // The pitch is in bytes, which equals pixels at 8 bits.
          const PALETTEENTRY& e = lpDDPalette->entries[lock.Pixels8()[static_cast<size_t>(y) * lock.m_nPitch + x]];
          argb[static_cast<size_t>(y) * 640 + x] =
              0xFF000000u | (std::uint32_t{e.peRed} << 16) | (std::uint32_t{e.peGreen} << 8) | e.peBlue;
        }
      }
    }
    char name[64];
    // Names carry the personality and a six-digit frame number, such as show-<name>-000030.png, so
    // the files sort in frame order.
    std::snprintf(name, sizeof(name), "/show-%s-%06d.png", GetParam().name, frame_);
    platform::SavePngArgb(std::string(dir) + name, argb.data(), 640, 480, 640);
  }

  cSystemData system_;
  cStageData stage_;
  DataContext context_;
  std::unique_ptr<DataContextScope> scope_;
  ShowHost host_;
  std::list<DDSURFACEDATA> effectSheets_, pictureSurfaces_;
  std::list<cMsgWnd> windows_;
  std::list<cEffectObj> effects_;
  std::list<cPictureObj> pictures_;
  cScrEffectAnim anim_;
  ScreenColourBlock colour_;
  int frame_ = 0;
  std::string messageText_;
  std::set<int> kindsShown_;
  bool colourShown_ = false;
  int picturesEnded_ = 0;
};

TEST_P(ShowStageDriver, PlaysTheDirectorsFlow) {
  ASSERT_GE(stage_.charaPalette.size(), 2u);
  ASSERT_FALSE(stage_.charaPalette[1].flows.empty());
  // The director is character palette entry 1, and only its first flow is played.
  const std::vector<cEdCmd>& cmds = stage_.charaPalette[1].flows[0].cmds;
  int wait = 0;
  size_t next = 0;
  bool effectSeen = false;
  // Runs until every command has started and the last wait has run out.
  while (next < cmds.size() || wait > 0) {
    // Commands start back to back within one frame until a wait (kind 1) is reached, which holds
    // the flow for time x 6 frames.
    while (wait == 0 && next < cmds.size()) {
      const cEdCmd& cmd = cmds[next++];
      if (cmd.kind == 1) {
        wait = cmd.time * 6;
      } else {
        Start(cmd);
      }
    }
    DrawFrame(0);
    effectSeen = effectSeen || !effects_.empty();
    MaybeDump();
    ++frame_;
    if (wait > 0) --wait;
    // Caps the run, so a flow whose objects never end fails instead of looping forever.
    ASSERT_LT(frame_, 5000);
  }
  EXPECT_EQ(messageText_, Sjis("コイン007枚  のこり30"));
  EXPECT_TRUE(effectSeen);
  // Each object must also have ended by the time the flow finished.
  EXPECT_TRUE(effects_.empty());  // played once and ended
  EXPECT_EQ(picturesEnded_, 1);
  EXPECT_TRUE(windows_.empty());
  EXPECT_EQ(kindsShown_, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_TRUE(colourShown_);
  EXPECT_EQ(colour_.active, 0);
}

INSTANTIATE_TEST_SUITE_P(Personalities, ShowStageDriver, testing::Values(gfxtest::kD3D32, gfxtest::kDD8),
                         gfxtest::PersonalityName);

}  // namespace
