// The screen effects drawn over a composed frame, per pixel personality:
// one golden picture per kind at fixed values (sampled every 8 pixels),
// frozen frames, the blink's phase, kind 0, and the strip count of 0.
#include <gtest/gtest.h>

#include <string>

#include "../gfx/fx_fixture.h"
#include "display/effect_db_fixture.h"
#include "display/fake_host.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "display/scr_effect_anim.h"
#include "stage/scr_effects.h"

namespace {

using fxtest::FxTest;

// One effect kind under test: the name used in its golden picture's name, the entry registered for
// it in the effect list, and how many frames run before sampling.
struct KindCase {
  const char* name;
  EffectEntry entry;
  int frames;  // play frames drawn before the picture is taken
};

// Order matters: SetUp registers these entries in order, and the tests start effect number i + 1
// for row i, so effect numbers are 1-based positions here. The two entries appended in SetUp
// follow at std::size(kKinds) + 1 and + 2.
const KindCase kKinds[] = {
    {"move", {1, {10, 0, 0, 120, 60}}, 30},
    {"shake-h", {2, {10, 24, 3, 0, 0}}, 4},
    {"shake-v", {3, {10, 24, 3, 0, 0}}, 4},
    {"split-h", {4, {10, 0, 60, 6, 0}}, 30},
    {"split-v", {5, {10, 0, 60, 6, 0}}, 30},
    {"wave-h", {6, {10, 0, 30, 2, 8}}, 30},
    {"wave-v", {7, {10, 0, 30, 2, 8}}, 30},
    {"blink", {8, {10, 4, 0, 0, 0}}, 3},
    {"rotate", {9, {10, 0, 60, 0, 0}}, 30},
    {"circle", {10, {10, 300, 0, 8, 0}}, 30},
    {"zoom-in", {11, {10, 640, 1280, 0, 0}}, 30},
    {"zoom-out", {11, {10, 640, 320, 0, 0}}, 30},
    {"lens", {12, {10, 0, 120, 16, -8}}, 30},
    {"mosaic", {13, {10, 1, 33, 0, 0}}, 30},
};

class ScrEffectsTest : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    std::vector<EffectEntry> entries;
    for (const KindCase& k : kKinds) entries.push_back(k.entry);
    entries.push_back({4, {10, 0, 60, 0, 0}});   // split with no strip count
    entries.push_back({0, {10, 0, 0, 0, 0}});    // kind 0
    // Only the second list is filled; every test starts its effects by position in it.
    SetEffectLists({}, entries);
    SetupSurfaceInfoTable();
    // Surfaces 67 and 68 are loaded as work surfaces for the effects and are released in TearDown.
    const int work[] = {67, 68};
    ASSERT_TRUE(DDLoadSurfaces(SurfaceTable, work, 2));
    DisplayCharaBox hero;
    hero.screenLeft = 400;
    hero.screenTop = 180;
    hero.drawWidth = 32;
    hero.drawHeight = 32;
    // The fake host reports one character box, in slot 1: 32 x 32 pixels at screen (400, 180).
    host_.charas[1] = hero;
  }
  void TearDown() override {
    DDReleaseSurface(&SurfaceTable[67]);
    DDReleaseSurface(&SurfaceTable[68]);
    ClearEffectLists();
    FxTest::TearDown();
  }

  // The composed stage: blocks of 40 pixels in distinct colours and a
  // marker square, so that every transformation shows.
  static void Compose() {
    // Each 40-pixel block gets 20 + (bx * 5 + by * 11) % 200, so block (1, 2) gets 20 + 27 = 47.
    // Colours stay within 20..219 and never equal the marker's 3.
    for (int by = 0; by < 12; ++by) {
      for (int bx = 0; bx < 16; ++bx) {
        DDFillRect(&BackBuffer, bx * 40, by * 40, 40, 40, static_cast<DWORD>(20 + (bx * 5 + by * 11) % 200));
      }
    }
    DDFillRect(&BackBuffer, 300, 200, 24, 12, 3);
  }

  // One drawn frame as the stage draw makes it.
  int DrawFrame(cScrEffectAnim& anim, int frozen) {
    // As in the stage draw, the frame is composed into the virtual back buffer only while an
    // effect is running. It is switched back off after the effect has drawn.
    if (anim.number != 0) DDSetVirBackBuffer(1);
    Compose();
    RunScrEffect(anim, host_, frozen);
    // Read after RunScrEffect, a 0 means the effect ended on this frame.
    const int running = anim.number;
    DDSetVirBackBuffer(0);
    return running;
  }

  std::vector<std::uint32_t> Sampled() {
    // Every 8th pixel of every 8th row is kept in row-major order: 80 x 60 = 4800 values, the size
    // handed to ExpectGolden.
    std::vector<std::uint32_t> all = fxtest::ShownArgb(&BackBuffer, 0, 0, 640, 480);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < 480; y += 8) {
      for (int x = 0; x < 640; x += 8) out.push_back(all[static_cast<size_t>(y) * 640 + x]);
    }
    return out;
  }

  FakeHost host_;
};

TEST_P(ScrEffectsTest, EachKindAtFixedValues) {
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    cScrEffectAnim anim;
    anim.Start(static_cast<int>(i) + 1, 0, 0);
    // Each frame must leave the effect running, so the picture shows the effect partway through
    // rather than after it has ended.
    for (int f = 0; f < kKinds[i].frames; ++f) ASSERT_NE(DrawFrame(anim, 0), 0) << kKinds[i].name;
    fxtest::ExpectGolden(std::string("screen-") + kKinds[i].name + "-" + GetParam().name, Sampled(), 80, 60);
  }
}

TEST_P(ScrEffectsTest, FrozenFramesDrawWithoutAdvancing) {
  cScrEffectAnim anim;
  anim.Start(4, 0, 0);  // split
  DrawFrame(anim, 0);
  // The position after one ordinary frame. Frozen frames must keep it.
  const double current = anim.current;
  DrawFrame(anim, 1);
  // The first frozen frame is the reference picture; five more frozen frames must match it
  // exactly.
  const std::vector<std::uint32_t> first = Sampled();
  for (int f = 0; f < 5; ++f) DrawFrame(anim, 1);
  EXPECT_DOUBLE_EQ(anim.current, current);
  EXPECT_EQ(Sampled(), first);
}

TEST_P(ScrEffectsTest, BlinkTurnsItsPhaseInFrozenFramesWithoutCounting) {
  cScrEffectAnim anim;
  anim.Start(8, 0, 0);  // interval 4
  // Four ordinary frames fill the count up to the interval of 4 while the phase stays 0.
  for (int f = 0; f < 4; ++f) DrawFrame(anim, 0);
  EXPECT_EQ(anim.work1, 4);
  EXPECT_EQ(anim.work2, 0);
  host_.backgroundCalls.clear();
  // A frozen frame resets the count to 0 and turns the phase to 1, without counting the frame
  // itself.
  DrawFrame(anim, 1);
  EXPECT_EQ(anim.work1, 0);
  EXPECT_EQ(anim.work2, 1);
  EXPECT_EQ(host_.backgroundCalls, (std::vector<int>{0, 1}));  // drawn before the turn
  DrawFrame(anim, 1);
  EXPECT_EQ(anim.work1, 0);
  EXPECT_EQ(host_.backgroundCalls.size(), 2u);  // the stage shows now
}

TEST_P(ScrEffectsTest, ZeroStripsDrawThePictureUnsplit) {
  cScrEffectAnim anim;
  // This is the split entry with a strip count of 0 appended in SetUp; after 20 frames the picture
  // must equal a plain composition.
  anim.Start(static_cast<int>(std::size(kKinds)) + 1, 0, 0);
  for (int f = 0; f < 20; ++f) DrawFrame(anim, 0);
  const std::vector<std::uint32_t> split = Sampled();
  Compose();
  EXPECT_EQ(split, Sampled());
}

TEST_P(ScrEffectsTest, KindZeroNeverEndsAndSwitchesTheVirtualBackBufferOff) {
  cScrEffectAnim anim;
  // This is the kind-0 entry appended in SetUp; the virtual back buffer is switched on before
  // every call.
  anim.Start(static_cast<int>(std::size(kKinds)) + 2, 0, 0);
  for (int f = 0; f < 600; ++f) {
    DDSetVirBackBuffer(1);
    RunScrEffect(anim, host_, 0);
    ASSERT_NE(anim.number, 0);
    if (lpDTCon != nullptr) {
      ASSERT_EQ(lpDTCon->bVirBackBuffer, 0);
    }
  }
}

TEST_P(ScrEffectsTest, AnEffectThatEndsResetsTheNumber) {
  cScrEffectAnim anim;
  anim.Start(2, 0, 0);  // shake for one second
  int frames = 0;
  while (DrawFrame(anim, 0) != 0 && frames < 1000) ++frames;
  EXPECT_EQ(anim.number, 0);
  EXPECT_GT(frames, 50);
  EXPECT_LT(frames, 80);
}

// Every test runs under each of three personalities, and each personality's name becomes part of
// its golden picture names.
INSTANTIATE_TEST_SUITE_P(Personalities, ScrEffectsTest,
                         testing::Values(gfxtest::kD3D32, gfxtest::kDD8, gfxtest::kDD32), gfxtest::PersonalityName);

}  // namespace
