// The screen colour: the transparency of a frame, the refusals, fades and
// flashes per back end, and the pictures it leaves (the Direct3D overlay,
// the 8-bit palette blend, nothing at DirectDraw 32-bit).
#include <gtest/gtest.h>

#include "../gfx/fx_fixture.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/palette.h"
#include "media/gfx/surface_table.h"
#include "stage/screen_colour.h"

namespace {

using fxtest::FxTest;

ScreenColourBlock Fresh() { return ScreenColourBlock{}; }

void Set(ScreenColourBlock& b, int r, int g, int bl, int strength, int mode, int time, int flash = 0,
         int count = 0) {
  const std::int32_t p[8] = {r, g, bl, strength, mode, time, flash, count};
  SetScreenColor(b, p);
}

TEST(ScreenColour, TransparencyOfAFrame) {
  struct Case {
    int strength, mode, duration, flash, counter, prevT, t;
  } cases[] = {
      {100, 0, 0, 0, 0, 0, 0},      // full strength at once
      {50, 0, 0, 0, 0, 0, 127},     // 255 - 127.5
      {100, 0, 60, 0, 30, 0, 127},  // half way in
      {100, 0, 60, 0, 60, 0, 0},
      {100, 1, 60, 0, 30, 0, 127},  // fading back from 0
      {100, 1, 60, 0, 60, 0, 255},
      {100, 1, 0, 0, 0, 40, 255},
      {80, 1, 60, 1, 60, 0, 51},    // a flash fades in whatever the mode
      {200, 0, 0, 0, 0, 0, 0},      // past 100 %: kept at the pure colour
      {-50, 0, 0, 0, 0, 0, 255},    // below 0: kept at none
      {2000000000, 0, 60, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    ScreenColourBlock b;
    b.strength = c.strength;
    b.mode = c.mode;
    b.duration = c.duration;
    b.flash = c.flash;
    b.counter = c.counter;
    b.prevTransparency = c.prevT;
    EXPECT_EQ(ScreenColourTransparency(b), c.t)
        << c.strength << "% mode " << c.mode << " " << c.counter << "/" << c.duration;
  }
}

class ScreenColourTest : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    SetupSurfaceInfoTable();
    const int work[] = {67};
    ASSERT_TRUE(DDLoadSurfaces(SurfaceTable, work, 1));
  }
  void TearDown() override {
    DDReleaseSurface(&SurfaceTable[67]);
    FxTest::TearDown();
  }
  static void Compose() {
    for (int i = 0; i < 16; ++i) DDFillRect(&BackBuffer, i * 40, 0, 40, 480, static_cast<DWORD>(30 + i * 9));
  }
  // Frames until the block goes inactive (-1: still active after the limit).
  static int FramesActive(ScreenColourBlock& b, int limit = 500) {
    for (int i = 1; i <= limit; ++i) {
      ApplyScreenColor(b, 0);
      if (!b.active) return i;
    }
    return -1;
  }
  bool D3DOrDD8() const { return D3D() || Is8(); }
};

TEST_P(ScreenColourTest, RefusalsOfTheFadeBack) {
  ScreenColourBlock b = Fresh();
  Set(b, 1, 2, 3, 50, 1, 10);
  // With nothing shown yet, Direct3D and 8-bit DirectDraw ignore a fade back.
  EXPECT_EQ(b.active, D3DOrDD8() ? 0 : 1);
  Set(b, 255, 0, 0, 100, 0, 0);
  EXPECT_EQ(b.colourSet, 1);
  while (b.active && !D3D()) ApplyScreenColor(b, 0);
  if (!D3D()) {
    // 8-bit: once a colour has been set, a fade back is taken even after
    // the block went inactive; it starts from the colour shown.
    Set(b, 0, 255, 0, 10, 1, 10);
    EXPECT_EQ(b.active, 1);
    EXPECT_EQ(b.red, 255);
    EXPECT_EQ(b.green, 0);
    EXPECT_EQ(b.strength, 100);
  }
}

TEST_P(ScreenColourTest, HeldColourAndFlashes) {
  struct Case {
    int strength, mode, time, flash, count, frames;  // frames until inactive, -1 held
  } cases[] = {
      {100, 0, 0, 0, 0, -1},  // held (Direct3D) until the next command
      {0, 0, 1, 0, 0, 7},     // a strength of 0 ends with its fade
      {100, 0, 1, 1, 0, 7},   // flash counts 0 and 1 give one cycle
      {100, 0, 1, 1, 1, 7},
      {100, 0, 1, 1, 2, 14},
  };
  for (const Case& c : cases) {
    ScreenColourBlock b = Fresh();
    Set(b, 0, 0, 255, c.strength, c.mode, c.time, c.flash, c.count);
    int expected = c.frames;
    if (!D3D()) expected = Is8() ? (c.flash ? c.frames : 1 + 6 * c.time) : 1;
    EXPECT_EQ(FramesActive(b), expected) << "strength " << c.strength << " flash " << c.flash << " x" << c.count;
  }
}

TEST_P(ScreenColourTest, FrozenFramesDoNotAdvance) {
  ScreenColourBlock b = Fresh();
  Set(b, 0, 0, 255, 100, 0, 2);
  for (int i = 0; i < 5; ++i) ApplyScreenColor(b, 1);
  EXPECT_EQ(b.counter, 0);
  EXPECT_EQ(b.active, 1);
}

TEST_P(ScreenColourTest, PictureOfAHalfStrengthColour) {
  Compose();
  ScreenColourBlock b = Fresh();
  Set(b, 255, 128, 0, 50, 0, 0);
  ApplyScreenColor(b, 0);
  std::vector<std::uint32_t> shown = fxtest::ShownArgb(&BackBuffer, 0, 0, 640, 1);
  if (Is8() && lpDDPalette != nullptr) {
    // The 8-bit screen shows its indices through the device palette.
    cDDLock lock;
    lock.Lock(&BackBuffer);
    for (int x = 0; x < 640; ++x) {
      const PALETTEENTRY& e = lpDDPalette->entries[lock.Pixels8()[x]];
      shown[static_cast<size_t>(x)] = 0xFF000000u | (std::uint32_t{e.peRed} << 16) |
                                      (std::uint32_t{e.peGreen} << 8) | e.peBlue;
    }
  }
  std::vector<std::uint32_t> sampled;
  for (int x = 0; x < 640; x += 40) sampled.push_back(shown[static_cast<size_t>(x) + 20]);
  fxtest::ExpectGolden(std::string("screen-colour-") + GetParam().name, sampled, 16, 1);
  if (!D3D() && !Is8()) {
    EXPECT_EQ(b.active, 0);  // never shown at DirectDraw 32-bit
  }
}

TEST_P(ScreenColourTest, Direct3DThroughTheVirtualBackBufferMatchesTheDirectOverlay) {
  if (!D3D()) GTEST_SKIP() << "Direct3D only";
  Compose();
  ScreenColourBlock b = Fresh();
  Set(b, 255, 128, 0, 50, 0, 0);
  ApplyScreenColor(b, 1);
  const std::vector<std::uint32_t> direct = fxtest::ShownArgb(&BackBuffer, 0, 0, 640, 4);
  DDSetVirBackBuffer(1);
  Compose();
  ApplyScreenColor(b, 1);
  DDSetVirBackBuffer(0);
  const std::vector<std::uint32_t> virtualBuffer = fxtest::ShownArgb(&BackBuffer, 0, 0, 640, 4);
  int close = 0;
  for (size_t i = 0; i < direct.size(); ++i) {
    const int dr = static_cast<int>((direct[i] >> 16) & 255) - static_cast<int>((virtualBuffer[i] >> 16) & 255);
    close += dr >= -2 && dr <= 2;
  }
  EXPECT_EQ(close, static_cast<int>(direct.size())) << std::hex << direct[20] << " " << virtualBuffer[20];
}

INSTANTIATE_TEST_SUITE_P(Personalities, ScreenColourTest,
                         testing::Values(gfxtest::kD3D32, gfxtest::kDD8, gfxtest::kDD32), gfxtest::PersonalityName);

}  // namespace
