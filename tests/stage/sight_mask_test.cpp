// The hero's sight mask: its size follows the sight, and a negative sight
// counts as none instead of asking for a brush of negative size.
#include <gtest/gtest.h>

#include <cstring>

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
