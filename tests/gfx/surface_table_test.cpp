// Numbered surfaces: a whole game folder loads, optional and required files,
// damaged bitmaps, texture sizes and the vector and list pairs.
#include <gtest/gtest.h>

#include <cstring>

#include "base/attempt_notices.h"
#include "base/log.h"
#include "gfx_fixture.h"
#include "media/gfx/gfx.h"
#include "platform/os/text.h"
#include "support/game_log.h"

using namespace gfxtest;

namespace {

// Runs once per personality (D3D at 32 bits, DirectDraw at 8 and 32), each with a fresh GfxEnv
// that must be ok before the test body runs.
class SurfaceTableTest : public testing::TestWithParam<Personality> {
 protected:
  void SetUp() override {
    env_ = std::make_unique<GfxEnv>(GetParam());
    ASSERT_TRUE(env_->ok);
  }
  void TearDown() override { env_.reset(); }
  // Writes one 64x32 8-bit sheet of index 3 under the file names of table entries 1 to 62, with
  // backslashes turned into slashes and the CP932 names converted to UTF-8 for the file system.
  void WriteGameFolder() {
    const std::string sheet = Bmp8(64, 32, std::vector<std::uint8_t>(64 * 32, 3), TestPalette());
    for (int i = 1; i < 63; ++i) {
      std::string name = SurfaceInfoTable[i].szFileName;
      for (char& c : name) c = c == '\\' ? '/' : c;
      env_->WriteFile(platform::Cp932ToUtf8(name), sheet);
    }
  }
  std::unique_ptr<GfxEnv> env_;
};

TEST_P(SurfaceTableTest, EveryNumberedSurfaceOfAGameFolderLoads) {
  WriteGameFolder();
  std::vector<int> all;
  for (int i = 1; i < SURFACE_COUNT; ++i) all.push_back(i);
  ASSERT_TRUE(DDLoadSurfaces(SurfaceTable, all.data(), static_cast<int>(all.size())));
  for (int i : all) {
    // Under D3D a linked entry has no pixels of its own, so only unlinked entries must have them;
    // every entry still needs either a D3D or a DirectDraw record.
    const bool linked = GetParam().useD3D && SurfaceInfoTable[i].bLink;
    SCOPED_TRACE(i);
    EXPECT_TRUE(SurfaceTable[i].lpDT || SurfaceTable[i].lpDDraw);
    if (!linked) EXPECT_NE(nullptr, DDSurfacePixels(&SurfaceTable[i]));
  }
  EXPECT_EQ(SurfaceInfoTable[65].nWidth, SurfaceTable[65].nWidth);
  if (GetParam().useD3D) {
    // Index 69 asks DTMEMORYTYPE_VIDEO_NORT and gets a render target.
    EXPECT_EQ(1, SurfaceTable[69].lpDT->bRenderTarget);
    EXPECT_EQ(nullptr, SurfaceTable[5].lpDT->lpTexture);  // linked to 4
  }
  // Loading the list 49, 45 again releases and recreates both.
  SoftSurface* before = DDSurfacePixels(&SurfaceTable[49]);
  const int again[] = {49, 45};
  // Loading entries that are already loaded must succeed and leave entry 49 with pixels again.
  ASSERT_TRUE(DDLoadSurfaces(SurfaceTable, again, 2));
  EXPECT_NE(nullptr, DDSurfacePixels(&SurfaceTable[49]));
  (void)before;
}

// Entries 4, 6 and 48 are optional and only Character1.bmp exists: the load succeeds and entry 6
// stays without pixels. Entry 2 is required, so its missing Block.bmp fails the load and stderr
// carries the failure line, converted from Shift-JIS to UTF-8, with the name as the table spells
// it.
TEST_P(SurfaceTableTest, OptionalMissingFilesAreNoErrorButRequiredOnesAre) {
  env_->WriteFile("bmp/Character1.bmp", Bmp8(32, 32, std::vector<std::uint8_t>(32 * 32, 1), TestPalette()));
  const int optional[] = {4, 6, 48};
  // One capture spans both loads, so the message could come from either; only the required load is
  // expected to print it.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(DDLoadSurfaces(SurfaceTable, optional, 3));
  EXPECT_EQ(nullptr, DDSurfacePixels(&SurfaceTable[6]));
  const int required[] = {2};
  EXPECT_FALSE(DDLoadSurfaces(SurfaceTable, required, 1));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find(platform::Cp932ToUtf8(Sjis("bmp\\Block.bmp の読み込みに失敗！"))));
}

// The file begins with the bitmap signature but holds no picture, so the failure comes from
// reading it, not from a missing file.
TEST_P(SurfaceTableTest, ADamagedBitmapFailsWithTheSystemsMessage) {
  env_->WriteFile("bmp/Title.bmp", "BM this is not a picture");
  const int list[] = {47};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(DDLoadSurfaces(SurfaceTable, list, 1));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find(platform::Cp932ToUtf8(Sjis("bmp\\Title.bmp の読み込みに失敗！"))));
}

// Picture names come from the game's data; one that leads out of the game
// folder is not read, though the file is there: the load fails as for a
// missing file, and the log names it. The world map's back picture is
// optional, so the map shows none.
TEST_P(SurfaceTableTest, PicturesOutsideTheGameFolderAreNotRead) {
  // One picture outside the game folder and one inside it, so a refusal cannot be blamed on a
  // missing file.
  const std::string sheet = Bmp8(2, 2, {1, 2, 3, 4}, TestPalette());
  env_->WriteFile("outside.bmp", sheet);
  env_->WriteFile("game/inside.bmp", sheet);
  qmtest::CurrentFolder game("game");
  ASSERT_TRUE(qmtest::CreateFreshGameLog("Report_Game.txt"));
  // Three ways out of the folder: a parent step, a step down then two up, and an absolute path;
  // each must fail as a missing file would.
  for (const std::string& name : {std::string("..\\outside.bmp"), std::string("bmp\\..\\..\\outside.bmp"),
                                  env_->dir().path() + "/outside.bmp"}) {
    DDSURFACEDATA sd;
    EXPECT_EQ(LOADIMAGE_ERR, DDCreateSurfaceFromFile(&sd, name.c_str(), 0, GetParam().bpp, 0, 0, 0, 0, 0, 0, 0))
        << name;
    DDReleaseSurface(&sd);
  }
  DDSURFACEDATA inside;
  // A plain relative name inside the folder still loads.
  EXPECT_EQ(0, DDCreateSurfaceFromFile(&inside, "inside.bmp", 0, GetParam().bpp, 0, 0, 0, 0, 0, 0, 0));
  DDReleaseSurface(&inside);

  // Entry 54 is pointed outside only for this load and restored right after it, so the shared
  // table is unchanged for later tests. Being optional, it loads without error and without pixels,
  // and the game log names it.
  const DDSURFACEINFO kept = SurfaceInfoTable[54];
  std::snprintf(SurfaceInfoTable[54].szFileName, sizeof SurfaceInfoTable[54].szFileName, "%s", "..\\outside.bmp");
  const int back[] = {54};
  EXPECT_TRUE(DDLoadSurfaces(SurfaceTable, back, 1));
  SurfaceInfoTable[54] = kept;
  EXPECT_EQ(nullptr, DDSurfacePixels(&SurfaceTable[54]));
  EXPECT_NE(env_->dir().Read("game/Report_Game.txt").find("..\\outside.bmp : outside the game folder"),
            std::string::npos);
}

// The same four colours as 8-, 24- and 32-bit bitmaps; reading both rows must give "abcd" in every
// case compared.
TEST_P(SurfaceTableTest, BitmapsOfEveryDepthLoadAsTheSamePicture) {
  const std::vector<std::uint32_t> rgb{TestColour(1), TestColour(2), TestColour(3), TestColour(4)};
  env_->WriteFile("p8.bmp", Bmp8(2, 2, {1, 2, 3, 4}, TestPalette()));
  env_->WriteFile("p24.bmp", Bmp24(2, 2, rgb));
  env_->WriteFile("p32.bmp", Bmp32(2, 2, rgb, 0));
  const bool eightBitMode = GetParam().bpp == 8;
  for (const char* name : {"p8.bmp", "p24.bmp", "p32.bmp"}) {
    DDSURFACEDATA sd;
    ASSERT_EQ(0, DDCreateSurfaceFromFile(&sd, name, 0, GetParam().bpp, 0, 0, 0, 0, 0, 0, 0)) << name;
    // 8-bit mode copies the bitmap's bytes as indices: only the 8-bit file means the same there.
    if (!eightBitMode || std::strcmp(name, "p8.bmp") == 0) {
      EXPECT_EQ("abcd", RowNums(&sd, 0, 0, 2) + RowNums(&sd, 0, 1, 2)) << name;
    }
    DDReleaseSurface(&sd);
  }
}

// Nine additions grow the vector. Under D3D the render-target list must hold each record at its
// current address, and after release at none of them.
TEST_P(SurfaceTableTest, VectorAndListPairs) {
  std::vector<DDSURFACEDATA> vec;
  std::vector<DDSURFACEINFO> vinfo;
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(DDAddSurface(vec, vinfo, 8, 8, 1, 0, 0, 0));
  EXPECT_EQ(9u, vinfo.size());
  if (GetParam().useD3D) {
    // The render-target list names the records where the vector keeps them now.
    for (DDSURFACEDATA& sd : vec) {
      EXPECT_NE(RenderTargetList.end(), std::find(RenderTargetList.begin(), RenderTargetList.end(), &sd));
    }
  }
  DDReleaseSurfaceVector(vec);
  if (GetParam().useD3D) {
    for (DDSURFACEDATA& sd : vec) {
      EXPECT_EQ(RenderTargetList.end(), std::find(RenderTargetList.begin(), RenderTargetList.end(), &sd));
    }
  }

  std::list<DDSURFACEDATA> list;
  std::list<DDSURFACEINFO> linfo;
  ASSERT_TRUE(DDAddListSurface(list, linfo, 4, 4, 0, 0, 0, 0));
  // Positions before the front or past the end insert at that end; widths 5 and 6 show where each
  // record went.
  ASSERT_TRUE(DDInsertListSurface(list, linfo, -3, 5, 5, 0, 0, 0, 0));   // front
  ASSERT_TRUE(DDInsertListSurface(list, linfo, 99, 6, 6, 0, 0, 0, 0));   // end
  EXPECT_EQ(5, list.front().nWidth);
  EXPECT_EQ(6, list.back().nWidth);
  DDSURFACEDATA stranger;
  // A record that is not in the list is not removed and gives 0; removing the front gives 1 and
  // shrinks the list and its info list together.
  EXPECT_EQ(0, DDRemoveListSurface(list, linfo, &stranger));
  EXPECT_EQ(3u, list.size());
  EXPECT_EQ(1, DDRemoveListSurface(list, linfo, &list.front()));
  EXPECT_EQ(2u, list.size());
  EXPECT_EQ(2u, linfo.size());
  DDReleaseSurfaceList(list);
}

// A 700-wide bitmap against a 640x480 limit is oversize for both, but only DirectDraw sets the
// flag; a missing file gives 0 and clears it.
TEST_P(SurfaceTableTest, OversizeTestForBackgrounds) {
  env_->WriteFile("big.bmp", Bmp24(700, 10, std::vector<std::uint32_t>(7000, 0)));
  int flag = 0;
  if (GetParam().useD3D) {
    EXPECT_EQ(1, DDIsBitmapOversize(flag, "big.bmp", 640, 480));
    EXPECT_EQ(0, flag);
  } else {
    EXPECT_EQ(1, DDIsBitmapOversize(flag, "big.bmp", 640, 480));
    EXPECT_EQ(1, flag);
    EXPECT_EQ(0, DDIsBitmapOversize(flag, "none.bmp", 640, 480));
    EXPECT_EQ(0, flag);
  }
}

INSTANTIATE_TEST_SUITE_P(Gfx, SurfaceTableTest, testing::Values(kD3D32, kDD8, kDD32), PersonalityName);

// Caps are set before the environment starts so the device sees them. A 33x20 picture keeps its
// size while its allocation becomes 64x32 for powers of two, 64x64 when also square, and stays
// 33x20 otherwise.
TEST(TextureSize, PowerOfTwoAndSquareDevices) {
  struct Case {
    bool pow2, square;
    int w, h;
  } cases[] = {{true, false, 64, 32}, {true, true, 64, 64}, {false, false, 33, 20}};
  for (const Case& c : cases) {
    SoftDeviceCaps().bPow2 = c.pow2;
    SoftDeviceCaps().bSquareOnly = c.square;
    GfxEnv env(kD3D32);
    ASSERT_TRUE(env.ok);
    env.WriteFile("odd.bmp", Bmp24(33, 20, std::vector<std::uint32_t>(33 * 20, 0x808080)));
    DDSURFACEDATA sd;
    ASSERT_EQ(0, DDCreateSurfaceFromFile(&sd, "odd.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(33, sd.nWidth);
    EXPECT_EQ(20, sd.nHeight);
    EXPECT_EQ(c.w, sd.nAllocWidth);
    EXPECT_EQ(c.h, sd.nAllocHeight);
    DDReleaseSurface(&sd);
  }
}

// A picture command can load the same file on every frame: what the load
// logs comes once an attempt, and the attempt's end counts the rest.
TEST(PictureLoadLines, APictureLoadedOnEveryFrameIsLoggedOnceWithItsCount) {
  // A 32-texel width limit makes the 40-wide picture load with two warnings. Over 1000 frames each
  // of the three lines appears once, and ending the attempt adds its count of the other 999.
  SoftDeviceCaps().nMaxTextureWidth = 32;
  GfxEnv env(kD3D32);
  ASSERT_TRUE(env.ok);
  env.WriteFile("wide.bmp", Bmp24(40, 4, std::vector<std::uint32_t>(40 * 4, 0x808080)));
  ASSERT_TRUE(qmtest::CreateFreshGameLog("Report_Game.txt"));
  const std::string tooWide = Sjis("このビデオカードでは横幅32を超える画像はサポートされていません！");
  const std::string mayFail = Sjis("上記の理由でテクスチャの描画が失敗する可能性があります。(wide.bmp)");
  for (int frame = 0; frame < 1000; ++frame) {
    DDSURFACEDATA wide, absent;
    EXPECT_EQ(0, DDCreateSurfaceFromFile(&wide, "wide.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(LOADIMAGE_ERR, DDCreateSurfaceFromFile(&absent, "absent.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0));
    DDReleaseSurface(&wide);
    DDReleaseSurface(&absent);
  }
  EndAttemptNotices();
  // Caps go back to defaults so later tests start from a normal device.
  SoftDeviceCaps() = SoftCaps{};
  std::string expected;
  for (const std::string& line : {tooWide, mayFail, std::string("LoadImage Err absent.bmp")}) expected += line + "\n";
  for (const std::string& line : {tooWide, mayFail, std::string("LoadImage Err absent.bmp")})
    expected += line + ": 999 more times this attempt\n";
  EXPECT_EQ(env.dir().Read("Report_Game.txt"), expected);
}

TEST(Direct3DStart, RefusesOldDriversAndOtherDepths) {
  // Driver version 8 is refused; with default caps 8 bits is refused too, while 16 bits starts and
  // runs at 32. Each attempt is released, and the shared config is reset at the end.
  SoftDeviceCaps().nDriverVersion = 8;
  EXPECT_FALSE(DDInit(1, nullptr, 640, 480, 32, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT));
  DDReleaseAll();
  SoftDeviceCaps() = SoftCaps{};
  EXPECT_FALSE(DDInit(1, nullptr, 640, 480, 8, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT));
  DDReleaseAll();
  // 16 bits is served in 32-bit colour.
  EXPECT_EQ(32, DDServeColourDepth(16));
  EXPECT_TRUE(DDInit(1, nullptr, 640, 480, 16, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT));
  EXPECT_EQ(32, DDConfig.nBpp);
  DDReleaseAll();
  DDConfig = DDCONFIG{};
}

}  // namespace
