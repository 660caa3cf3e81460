// The hero's sight mask: its size follows the sight, a negative sight
// counts as none instead of asking for a brush of negative size, and the
// round hole is a whole disc.
#include <gtest/gtest.h>

#include <cstring>

#include "../gfx/fx_fixture.h"
#include "media/gfx/gfx.h"
#include "media/gfx/soft_device.h"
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

class SightHole : public fxtest::FxTest {
 protected:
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

INSTANTIATE_TEST_SUITE_P(Personalities, SightHole, testing::Values(gfxtest::kD3D32, gfxtest::kDD8, gfxtest::kDD32),
                         gfxtest::PersonalityName);

}  // namespace
