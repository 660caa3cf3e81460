// Simulated device and surface loss: surfaces from files come back from
// their files, empty ones come back marked lost, system memory is only
// restored.
#include <gtest/gtest.h>

#include "gfx_fixture.h"
#include "media/gfx/gfx.h"

using namespace gfxtest;

namespace {

int fontRestores = 0;

TEST(Restore, Direct3DRebuildsFromFilesAndMarksEmptySurfacesLost) {
  GfxEnv env(kD3D32);
  ASSERT_TRUE(env.ok);
  fontRestores = 0;
  DDSetFontRestoreHooks(nullptr, [] { ++fontRestores; });
  env.WriteFile("pic.bmp", Bmp8(4, 1, Picture({"abcd"}), TestPalette()));
  DDSURFACEDATA fromFile, empty, system;
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&fromFile, "pic.bmp", 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0));
  ASSERT_TRUE(DDCreateSurface(&empty, 4, 1, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  ASSERT_TRUE(DDCreateSurface(&system, 4, 1, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
  DDFillRect(&system, 0, 0, 4, 1, 9);

  DDSimulateLoss();
  EXPECT_EQ(0, DDPresent(60));  // lost
  EXPECT_NE("abcd", RowNums(&fromFile, 0, 0, 4));
  ASSERT_EQ(1, DDRestoreSurface());
  EXPECT_EQ("abcd", RowNums(&fromFile, 0, 0, 4));
  EXPECT_EQ(0, fromFile.bLost);
  EXPECT_EQ(1, empty.bLost);
  EXPECT_EQ(1, VirBackBuffer.bLost);
  EXPECT_EQ(9, PalNumAt(&system, 3, 0));  // system memory kept its pixels
  EXPECT_EQ(1, fontRestores);
  EXPECT_EQ(1, DDPresent(60));
  DDSetFontRestoreHooks(nullptr, nullptr);
  for (DDSURFACEDATA* sd : {&fromFile, &empty, &system}) DDReleaseSurface(sd);
}

// Full screen asks for a restore at every activation, lost or not: a live
// device must come out of it drawing exactly as before.
TEST(Restore, RequestOnALiveDeviceKeepsEverythingAndKeepsDrawing) {
  GfxEnv env(kD3D32);
  ASSERT_TRUE(env.ok);
  fontRestores = 0;
  DDSetFontRestoreHooks([] { ++fontRestores; }, [] { ++fontRestores; });
  env.WriteFile("pic.bmp", Bmp8(4, 1, Picture({"abcd"}), TestPalette()));
  DDSURFACEDATA sheet;
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&sheet, "pic.bmp", 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0));
  auto drawAndShow = [&](std::vector<std::uint32_t>& shown) {
    DDClear(&BackBuffer, 16);
    DDBlt(&BackBuffer, 3, 2, 4, 1, &sheet, 0, 0, 0);
    EXPECT_EQ(1, DDPresent(60));
    int w = 0, h = 0;
    EXPECT_TRUE(DDGetScreenArgb(shown, w, h));
  };
  std::vector<std::uint32_t> before, after;
  drawAndShow(before);
  EXPECT_EQ(1, DDRestoreSurface());
  EXPECT_EQ(0, fontRestores);  // nothing released, nothing rebuilt
  EXPECT_EQ("abcd", RowNums(&sheet, 0, 0, 4));
  EXPECT_EQ(0, sheet.bLost);
  drawAndShow(after);
  ASSERT_FALSE(before.empty());
  EXPECT_TRUE(before == after);
  EXPECT_EQ(0xFF000000u | TestColour(1), after[2 * 640 + 3]);
  DDSetFontRestoreHooks(nullptr, nullptr);
  DDReleaseSurface(&sheet);
}

TEST(Restore, DirectDrawReloadsVideoSurfacesAndOnlyRestoresSystemOnes) {
  for (const Personality& p : {kDD8, kDD32}) {
    SCOPED_TRACE(p.name);
    GfxEnv env(p);
    ASSERT_TRUE(env.ok);
    env.WriteFile("bmp/Block.bmp", Bmp8(4, 1, Picture({"abcd"}), TestPalette()));
    env.WriteFile("bmp/WorldEvent.bmp", Bmp8(4, 1, Picture({"efgh"}), TestPalette()));
    const int list[] = {2, 53, 67};  // video file, system file, video empty
    ASSERT_TRUE(DDLoadSurfaces(SurfaceTable, list, 3));
    DDPutPixel(&SurfaceTable[53], 0, 0, 26);  // a change that a reload would undo

    EXPECT_TRUE(DDRestore());  // nothing lost: returns at once
    EXPECT_EQ(0, SurfaceTable[67].bLost);
    DDSimulateLoss();
    EXPECT_EQ(-2, PalNumAt(&SurfaceTable[2], 0, 0));  // a lost surface cannot be locked
    EXPECT_TRUE(DDRestore());
    EXPECT_EQ("abcd", RowNums(&SurfaceTable[2], 0, 0, 4));
    EXPECT_EQ("zfgh", RowNums(&SurfaceTable[53], 0, 0, 4));
    EXPECT_EQ(1, SurfaceTable[67].bLost);
    EXPECT_EQ(0, SurfaceTable[2].bLost);
  }
}

TEST(Restore, RestoreCallsOnTheOtherBackEndDoNothing) {
  {
    GfxEnv env(kDD32);
    ASSERT_TRUE(env.ok);
    EXPECT_EQ(1, DDRestoreSurface());
  }
  GfxEnv env(kD3D32);
  ASSERT_TRUE(env.ok);
  EXPECT_TRUE(DDRestore());
}

}  // namespace
