// The program palette from a bitmap's colour table or pixels, per mode.
#include <gtest/gtest.h>

#include <cstring>

#include "gfx_fixture.h"
#include "media/gfx/gfx.h"

using namespace gfxtest;

namespace {

TEST(PaletteLoad, ShortColourTableLeavesTheRestBlack) {
  for (const Personality& p : {kD3D32, kDD8}) {
    SCOPED_TRACE(p.name);
    GfxEnv env(p);
    ASSERT_TRUE(env.ok);
    // 4 colours; no pixel in the 16 x 16 block (the picture is 2 x 2).
    env.WriteFile("short.bmp", Bmp8(2, 2, {0, 1, 2, 3}, TestPalette(4)));
    std::memset(Palette, 0x77, sizeof(Palette));
    ASSERT_TRUE(DDLoadPaletteFromFile(Palette, "short.bmp", 0));
    EXPECT_EQ(TestColour(3) >> 16, Palette[3].peRed);
    EXPECT_EQ(0, Palette[4].peRed);
    EXPECT_EQ(0, Palette[255].peGreen);
    if (!p.useD3D) {
      EXPECT_EQ(PC_EXPLICIT, Palette[0].peFlags);
      EXPECT_EQ(PC_RESERVED, Palette[10].peFlags);
      EXPECT_EQ(PC_EXPLICIT, Palette[246].peFlags);
      EXPECT_EQ(Palette[3].peRed, lpDDPalette->entries[3].peRed);  // the device palette follows
    }
  }
}

TEST(PaletteLoad, TrueColourModesTakeTheBlockOfPixels) {
  GfxEnv env(kDD32);
  ASSERT_TRUE(env.ok);
  std::vector<std::uint32_t> rgb(16 * 24, 0);
  rgb[8 * 16 + 0] = 0xFFFFFF;
  rgb[23 * 16 + 15] = 0x123456;
  env.WriteFile("pix.bmp", Bmp24(16, 24, rgb));
  ASSERT_TRUE(DDLoadPaletteFromFile(Palette, "pix.bmp", 0));
  EXPECT_EQ(255, Palette[0].peBlue);
  EXPECT_EQ(0x12, Palette[255].peRed);
  EXPECT_EQ(0x56, Palette[255].peBlue);
}

TEST(PaletteLoad, ALoadThatSetsNoEntryFails) {
  // 8-bit DirectDraw takes only colour tables: a true-colour bitmap sets nothing.
  {
    GfxEnv env(kDD8);
    ASSERT_TRUE(env.ok);
    env.WriteFile("tc.bmp", Bmp24(16, 24, std::vector<std::uint32_t>(16 * 24, 0x010101)));
    EXPECT_FALSE(DDLoadPaletteFromFile(Palette, "tc.bmp", 0));
    EXPECT_FALSE(DDLoadPaletteFromFile(Palette, "missing.bmp", 0));
  }
  // A bitmap smaller than the block sets what it has and reads nothing outside.
  GfxEnv env32(kDD32);
  ASSERT_TRUE(env32.ok);
  env32.WriteFile("tiny.bmp", Bmp24(2, 9, std::vector<std::uint32_t>(18, 0x0A0B0C)));
  Palette[2].peRed = 99;
  EXPECT_TRUE(DDLoadPaletteFromFile(Palette, "tiny.bmp", 0));
  EXPECT_EQ(0x0A, Palette[1].peRed);
  EXPECT_EQ(99, Palette[2].peRed);
}

// A linked record (the twin of a sheet, as stage pictures load them) builds
// an index map of its own under Direct3D; releasing it frees that map and
// leaves its link alone (the sanitized build reports the leak otherwise).
TEST(PaletteLoad, ALinkedRecordFreesItsOwnIndexMap) {
  GfxEnv env(kD3D32);
  ASSERT_TRUE(env.ok);
  env.WriteFile("m.bmp", Bmp8(3, 1, {5, 6, 7}, TestPalette()));
  DDSURFACEDATA base, twin;
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&base, "m.bmp", 1, 32, 0, 0, 0, 1, 0, 0, 0));
  twin.lpLink = &base;
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&twin, "m.bmp", 1, 32, 0, 0, 1, 1, 0, 0, 0));
  ASSERT_NE(nullptr, twin.lpDT);
  ASSERT_NE(nullptr, twin.lpDT->lpPalIndexMap);
  EXPECT_NE(base.lpDT->lpPalIndexMap, twin.lpDT->lpPalIndexMap);
  DDReleaseSurface(&twin);
  EXPECT_EQ(nullptr, twin.lpDT);
  ASSERT_NE(nullptr, base.lpDT);
  EXPECT_NE(nullptr, base.lpDT->lpPalIndexMap);
  DDReleaseSurface(&base);
}

TEST(PaletteLoad, PaletteIndexMapAndChannelLayouts) {
  GfxEnv env(kDD32);
  ASSERT_TRUE(env.ok);
  env.WriteFile("m.bmp", Bmp8(3, 1, {5, 6, 7}, TestPalette()));
  DDSURFACEDATA sd;
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&sd, "m.bmp", 0, 32, 0, 0, 0, 1, 0, 0, 0));
  ASSERT_NE(nullptr, sd.lpDDraw->lpPalIndexMap);
  EXPECT_EQ(6, sd.lpDDraw->lpPalIndexMap[1]);
  DDReleaseSurface(&sd);

  PIXELFORMATINFO pf{};
  DDPixelFormatFromMasks(&pf, 0xF800, 0x07E0, 0x001F, 16);
  EXPECT_EQ(11, pf.nRedShift);
  EXPECT_EQ(31, pf.nRedMax);
  EXPECT_EQ(63, pf.nGreenMax);
  PixelFormat = pf;
  PALETTEENTRY white{31, 63, 31, 0}, over{32, 0, 0, 0};
  EXPECT_EQ(0xFFFFu, DDPalToRGB16(&white));
  EXPECT_EQ(0u, DDPalToRGB16(&over));
}

}  // namespace
