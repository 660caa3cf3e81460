// The hero's sight mask: its size follows the sight, a negative sight
// counts as none instead of asking for a brush of negative size, the round
// hole is a whole disc, and the forward shapes open ahead of the hero.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "../gfx/fx_fixture.h"
#include "chara/hero.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx.h"
#include "media/gfx/restore.h"
#include "media/gfx/soft_device.h"
#include "media/gfx/soft_surface.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"
#include "stage/stage_resources.h"
#include "support/temp_dir.h"

namespace {

struct SightMask : ::testing::Test {
  qmtest::TempDir dir;
  bool ok = false;
  void SetUp() override {
    ok = DDInit(1, nullptr, 640, 480, 32, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT);
  }
  void TearDown() override {
    DDReleaseAll();
    for (DDSURFACEDATA& sd : SurfaceTable) sd = DDSURFACEDATA{};
    DDConfig = DDCONFIG{};
    bUseD3D = 0;
    SoftDeviceCaps() = SoftCaps{};
  }
};

TEST_F(SightMask, SizesBySight) {
  ASSERT_TRUE(ok);
  struct Case {
    int sight, shape, width, height, brush;  // brush 0: not checked
  } cases[] = {
      {0, 1, 1280, 960, 0},    // no hole: the mask covers everything
      {-3, 1, 1280, 960, 0},   // a negative sight counts as 0
      {2, 1, 1344, 1024, 64},  // a round hole of radius 32 cut with its brush
      {2, 5, 1344, 1024, 0},   // any other shape: a square hole
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    CreateSightMask(&SurfaceTable[65], &SurfaceTable[66], c.sight, c.shape);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("messagebox"), std::string::npos) << err;
    EXPECT_EQ(SurfaceTable[65].nWidth, c.width) << c.sight;
    EXPECT_EQ(SurfaceTable[65].nHeight, c.height) << c.sight;
    if (c.brush) EXPECT_EQ(SurfaceTable[66].nWidth, c.brush) << c.sight;
  }
}

}  // namespace

namespace {

constexpr int kBack = 12;

class SightHole : public fxtest::FxTest {
 protected:
  // The columns of a row left uncovered by the mask drawn over a back
  // buffer of colour kBack: first and last, -1 when none.
  std::pair<int, int> VisibleSpan(int y) {
    int first = -1, last = -1;
    for (int x = 0; x < 640; ++x) {
      if (gfxtest::PalNumAt(&BackBuffer, x, y) != kBack) continue;
      if (first < 0) first = x;
      last = x;
    }
    return {first, last};
  }
};

TEST_P(SightHole, TheRoundHoleIsAWholeDisc) {
  CreateSightMask(&SurfaceTable[65], &SurfaceTable[66], 2, 1);  // radius 32
  DDSURFACEDATA* mask = &SurfaceTable[65];
  const int cx = 1344 / 2, cy = 1024 / 2;
  const std::uint32_t hole = gfxtest::RawAt(&SurfaceTable[66], 0, 0);  // the brush's transparent colour
  struct Point {
    int dx, dy;
    bool open;
  } points[] = {
      {-20, -20, true}, {19, -20, true}, {-20, 19, true}, {19, 19, true},  // one point in each quarter
      {-31, 0, true},   {30, 0, true},   {0, -31, true},  {0, 30, true},
      {-30, -30, false}, {29, 29, false}, {-40, 0, false}, {0, 40, false},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(testing::Message() << p.dx << ", " << p.dy);
    if (p.open) {
      EXPECT_EQ(gfxtest::RawAt(mask, cx + p.dx, cy + p.dy), hole);
    } else {
      EXPECT_EQ(gfxtest::PalNumAt(mask, cx + p.dx, cy + p.dy), 16);
    }
  }
}

TEST_P(SightHole, ForwardShapesOpenAheadOfTheHero) {
  struct Case {
    int shape, facing, first, last;
  } cases[] = {
      {1, 1, 253, 378},  // round, on the hero
      {3, 1, 252, 379},  // square, on the hero
      {2, 1, 301, 426},  // round ahead: from the hero's back edge forward
      {2, 0, 205, 330},
      {4, 1, 300, 427},  // square ahead
      {4, 0, 204, 331},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << " facing " << c.facing);
    CreateSightMask(&SurfaceTable[65], &SurfaceTable[66], 4, c.shape);  // radius 64
    cHero hero;
    hero.def.sightShape = static_cast<std::uint8_t>(c.shape);
    hero.sightDistance = 64;
    hero.facing = c.facing;
    hero.screenLeft = 300;  // the hero covers columns 300..331
    hero.screenTop = 200;
    hero.drawWidth = hero.drawHeight = 32;
    DDFillRect(&BackBuffer, 0, 0, 640, 480, kBack);
    hero.DrawOverlay(&BackBuffer);
    const auto span = VisibleSpan(216);  // the row through the hole's centre
    EXPECT_EQ(span.first, c.first);
    EXPECT_EQ(span.second, c.last);
  }
}

// A retry or a stage change builds the mask again only when what it is
// made of changed: kept, it is the very surface built before; either way it
// equals a mask built from nothing in the same state.
TEST_P(SightHole, IsKeptUntilWhatItIsMadeOfChanges) {
  DDSURFACEDATA* mask = &SurfaceTable[65];
  DDSURFACEDATA* brush = &SurfaceTable[66];
  struct Picture {
    std::vector<std::uint8_t> pixels;
    bool keyed;
    std::uint32_t key;
    bool operator==(const Picture&) const = default;
  };
  auto picture = [](DDSURFACEDATA* sd) {
    SoftSurface* s = DDSurfacePixels(sd);
    return Picture{std::vector<std::uint8_t>(s->Bits(), s->Bits() + s->SizeBytes()), s->hasColorKey, s->colorKey};
  };
  const PALETTEENTRY entry16 = Palette[16], entry17 = Palette[17];
  struct Case {
    const char* name;
    int sight, shape;
    void (*change)();
    int kept8, kept32;  // 1 kept, 0 built again, -1 either
  };
  const Case cases[] = {
      {"nothing", 2, 1, [] {}, 1, 1},
      {"the other round shape", 2, 2, [] {}, 1, 1},
      {"the sight", 3, 1, [] {}, 0, 0},
      {"square", 2, 3, [] {}, 0, 0},
      {"no sight", 0, 1, [] {}, 0, 0},
      {"palette entry 16", 2, 1, [] { Palette[16].peRed ^= 0x40; }, 1, 0},
      {"palette entry 17", 2, 1, [] { Palette[17].peRed ^= 0x40; }, 1, 1},
      {"the transparent colour", 2, 1, [] { DDSetTransmit(1, 2, 3); }, -1, -1},
      {"the mask made again at its size",
       2, 1,
       [] {
         DDReleaseSurface(&SurfaceTable[65]);
         DDCreateSurface(&SurfaceTable[65], 1344, 1024, 1, 1, 0, 0, 0);
       },
       0, 0},
      {"the brush released", 2, 1, [] { DDReleaseSurface(&SurfaceTable[66]); }, 0, 0},
      {"the device lost and restored", 2, 1,
       [] {
         DDSimulateLoss();
         if (lpDTCon) DDRestoreSurface();
         else DDRestore();
       },
       -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateSightMask(mask, brush, 2, 1);
    const std::uint64_t before = DDSurfacePixels(mask)->Serial();
    c.change();
    CreateSightMask(mask, brush, c.sight, c.shape);
    const int kept = Is8() ? c.kept8 : c.kept32;
    if (kept >= 0) EXPECT_EQ(kept == 1, DDSurfacePixels(mask)->Serial() == before);
    const Picture got = picture(mask);
    DDReleaseSurface(mask);
    DDReleaseSurface(brush);
    CreateSightMask(mask, brush, c.sight, c.shape);
    EXPECT_TRUE(got == picture(mask));
    Palette[16] = entry16;
    Palette[17] = entry17;
    ASSERT_TRUE(DDSetTransmit("bmp\\plt\\Palette.bmp"));  // the fixture's transparent colour
  }
}

INSTANTIATE_TEST_SUITE_P(Personalities, SightHole, testing::Values(gfxtest::kD3D32, gfxtest::kDD8, gfxtest::kDD32),
                         gfxtest::PersonalityName);

}  // namespace
