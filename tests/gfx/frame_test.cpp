// Whole frames: drawn, presented through the video sink, dumped as PNG and
// compared with a golden picture the test builds itself; the present's
// pacing; the virtual back buffer; the translucent quad.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/frame_pacing.h"
#include "base/timing.h"
#include "gfx_fixture.h"
#include "media/gfx/gfx.h"
#include "platform/window/png_file.h"
#include "platform/window/video_sink.h"
#include "platform/window/video_window.h"
#include "media/gfx/dd_lock.h"
#include "media/gfx/soft_surface.h"
#include "platform/os/clock.h"

using namespace gfxtest;

namespace {

int limiterCalls = 0;
bool CountingLimiter(int, DDSURFACEDATA*, int) {
  ++limiterCalls;
  return limiterCalls % 3 == 0;
}

// Draws the test scene: background 16, a keyed sheet, a clipped fill.
void DrawScene(DDSURFACEDATA* sheet) {
  DDClear(&BackBuffer, 16);
  DDBlt(&BackBuffer, 2, 1, 4, 2, sheet, 0, 0, 1);
  DDFillRect(&BackBuffer, -1, 4, 3, 2, 5);
}

std::vector<std::uint32_t> GoldenScene(int w, int h) {
  std::vector<std::uint32_t> g(static_cast<size_t>(w) * h, 0xFF000000u | TestColour(16));
  const char* rows[2] = {"ab.c", "d..e"};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      if (rows[y][x] != '.') g[static_cast<size_t>(1 + y) * w + 2 + x] = 0xFF000000u | TestColour(rows[y][x] - 'a' + 1);
    }
  }
  // The fill at -1 starts at 0 and keeps its width of 3.
  for (int y = 4; y < 6; ++y) {
    for (int x = 0; x < 3; ++x) g[static_cast<size_t>(y) * w + x] = 0xFF000000u | TestColour(5);
  }
  return g;
}

// Every pixel a different-looking value, alpha bytes included.
void PaintNoise(SoftSurface* s, std::uint32_t seed) {
  for (int y = 0; y < s->Height(); ++y) {
    for (int x = 0; x < s->Width(); ++x) {
      seed = seed * 214013u + 2531011u;
      if (s->BitsPerPixel() == 8) s->Row8(y)[x] = static_cast<std::uint8_t>(seed >> 16);
      else s->Row32(y)[x] = seed;
    }
  }
}

class FrameTest : public testing::TestWithParam<Personality> {};

TEST_P(FrameTest, HeadlessFrameDumpMatchesTheGoldenPicture) {
  GfxEnv env(GetParam());
  ASSERT_TRUE(env.ok);
  env.WriteFile("sheet.bmp", Bmp8(4, 2, Picture({"ab.c", "d..e"}), TestPalette()));
  DDSURFACEDATA sheet;
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&sheet, "sheet.bmp", 1, GetParam().bpp, 0, 0, 0, 0, 0, 0, 0));
  DrawScene(&sheet);

  auto& sink = platform::VideoSink::Instance();
  const std::string dumpDir = env.dir().path();
  setenv("QUILLMOTH_DUMP", dumpDir.c_str(), 1);
  setenv("QUILLMOTH_DUMP_FRAMES", std::to_string(sink.SubmittedCount() + 1).c_str(), 1);
  sink.ReloadDumpSettings();
  const std::uint64_t number = sink.SubmittedCount() + 1;
  if (GetParam().useD3D) EXPECT_EQ(1, DDPresent(60));
  else EXPECT_EQ(1, DDBltToPrimary());
  unsetenv("QUILLMOTH_DUMP");
  unsetenv("QUILLMOTH_DUMP_FRAMES");
  sink.ReloadDumpSettings();

  char name[32];
  std::snprintf(name, sizeof(name), "/frame-%06llu.png", static_cast<unsigned long long>(number));
  std::vector<std::uint32_t> frame;
  int w = 0, h = 0;
  ASSERT_TRUE(platform::LoadPngArgb(dumpDir + name, frame, w, h));
  ASSERT_EQ(640, w);
  ASSERT_EQ(480, h);
  // The golden picture of the top-left 8 x 8, written as a fixture too.
  const int gw = 8, gh = 8;
  std::vector<std::uint32_t> golden = GoldenScene(gw, gh);
  ASSERT_TRUE(platform::SavePngArgb(dumpDir + "/golden.png", golden.data(), gw, gh, gw));
  std::vector<std::uint32_t> fixture;
  int fw = 0, fh = 0;
  ASSERT_TRUE(platform::LoadPngArgb(dumpDir + "/golden.png", fixture, fw, fh));
  for (int y = 0; y < gh; ++y) {
    for (int x = 0; x < gw; ++x) {
      EXPECT_EQ(fixture[static_cast<size_t>(y) * gw + x], frame[static_cast<size_t>(y) * w + x]) << x << "," << y;
    }
  }
  DDReleaseSurface(&sheet);
}

// Every pixel of the presented frame: the back buffer's colour bits made
// opaque, or at 8 bits its index through the device palette; a blit present
// leaves the frame on the primary surface too.
TEST_P(FrameTest, PresentShowsEveryPixelAndFillsThePrimary) {
  GfxEnv env(GetParam());
  ASSERT_TRUE(env.ok);
  SoftSurface* back = GetParam().useD3D ? lpDevice->BackBuffer() : BackBuffer.lpDDraw->lpSurface;
  PaintNoise(back, 12345);
  if (lpDDPalette) {
    for (int i = 0; i < 256; ++i) {
      lpDDPalette->entries[i] = {static_cast<BYTE>(i * 7), static_cast<BYTE>(255 - i), static_cast<BYTE>(i ^ 0x5A), 0};
    }
  }
  if (GetParam().useD3D) ASSERT_EQ(1, DDPresent(60));
  else ASSERT_EQ(1, DDBltToPrimary());
  std::vector<std::uint32_t> frame;
  int w = 0, h = 0;
  ASSERT_TRUE(DDGetScreenArgb(frame, w, h));
  ASSERT_EQ(back->Width(), w);
  ASSERT_EQ(back->Height(), h);
  int differ = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t expected;
      if (back->BitsPerPixel() == 8) {
        const PALETTEENTRY& e = lpDDPalette->entries[back->Row8(y)[x]];
        expected = 0xFF000000u | (std::uint32_t{e.peRed} << 16) | (std::uint32_t{e.peGreen} << 8) | e.peBlue;
      } else {
        expected = back->Row32(y)[x] | 0xFF000000u;
      }
      differ += frame[static_cast<size_t>(y) * w + x] != expected;
    }
  }
  EXPECT_EQ(0, differ);
  if (!GetParam().useD3D) {
    SoftSurface* front = Primary.lpDDraw->lpSurface;
    EXPECT_EQ(0, std::memcmp(front->Bits(), back->Bits(), back->SizeBytes()));
  }
}

// A blit present between flips (a stage above 60 fps in full screen) leaves
// its frame on the front surface, which the next flip makes the back
// buffer; presenting by blit only shows the frame just the same.
TEST_P(FrameTest, BlitPresentBeforeAFlipLeavesItsFrameForTheChain) {
  if (GetParam().useD3D) GTEST_SKIP() << "no flip chain on Direct3D";
  GfxEnv env(GetParam());
  ASSERT_TRUE(env.ok);
  auto shown = [](SoftSurface* s) {
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < s->Height(); ++y) {
      for (int x = 0; x < s->Width(); ++x) {
        if (s->BitsPerPixel() == 32) {
          expected.push_back(s->Row32(y)[x] | 0xFF000000u);
          continue;
        }
        const PALETTEENTRY& e = lpDDPalette->entries[s->Row8(y)[x]];
        expected.push_back(0xFF000000u | (std::uint32_t{e.peRed} << 16) | (std::uint32_t{e.peGreen} << 8) | e.peBlue);
      }
    }
    return expected;
  };
  struct BlitModeRestored {
    ~BlitModeRestored() { PresentByBlit = 0; }
  } restored;
  std::vector<std::uint32_t> frame;
  int w = 0, h = 0;
  for (int byBlitOnly : {0, 1}) {
    SCOPED_TRACE(byBlitOnly);
    PresentByBlit = byBlitOnly;
    PaintNoise(BackBuffer.lpDDraw->lpSurface, 1);
    std::vector<std::uint8_t> firstPixels(BackBuffer.lpDDraw->lpSurface->SizeBytes());
    std::memcpy(firstPixels.data(), BackBuffer.lpDDraw->lpSurface->Bits(), firstPixels.size());
    ASSERT_EQ(1, DDBltToPrimary());
    ASSERT_TRUE(DDGetScreenArgb(frame, w, h));
    EXPECT_TRUE(frame == shown(BackBuffer.lpDDraw->lpSurface));
    if (byBlitOnly) continue;
    PaintNoise(BackBuffer.lpDDraw->lpSurface, 2);
    const std::vector<std::uint32_t> second = shown(BackBuffer.lpDDraw->lpSurface);
    ASSERT_EQ(1, DDFlip());
    ASSERT_TRUE(DDGetScreenArgb(frame, w, h));
    EXPECT_TRUE(frame == second);
    EXPECT_EQ(0, std::memcmp(BackBuffer.lpDDraw->lpSurface->Bits(), firstPixels.data(), firstPixels.size()));
  }
}

// The frame a blit present leaves on the primary of a flip chain, seen by
// each way of reaching it after a second blit present and a redrawn back
// buffer: every pixel of the second frame, alpha bytes included (or, after
// a loss, what the lost video memory holds).
TEST_P(FrameTest, PrimaryHoldsTheNewestBlitPresentForEveryReader) {
  if (GetParam().useD3D) GTEST_SKIP() << "no primary surface on Direct3D";
  GfxEnv env(GetParam());
  ASSERT_TRUE(env.ok);
  auto bytes = [](SoftSurface* s) { return std::vector<std::uint8_t>(s->Bits(), s->Bits() + s->SizeBytes()); };
  auto locked = [](DDSURFACEDATA* sd) {
    cDDLock lock;
    lock.Lock(sd);
    std::vector<std::uint8_t> out;
    const std::uint8_t* p = static_cast<const std::uint8_t*>(lock.m_lpPixels);
    const size_t rowBytes = static_cast<size_t>(sd->nWidth) * lock.m_nBytesPerPixel;
    const size_t pitchBytes = static_cast<size_t>(lock.m_nPitch) * lock.m_nBytesPerPixel;
    for (int y = 0; p && y < sd->nHeight; ++y) out.insert(out.end(), p + y * pitchBytes, p + y * pitchBytes + rowBytes);
    return out;
  };
  DDSURFACEDATA copy;
  ASSERT_TRUE(DDCreateSurface(&copy, 640, 480, 0, 1, 0, 0, 0));
  enum Reader { kLock, kBlitFrom, kFlip, kLoss };
  for (Reader reader : {kLock, kBlitFrom, kFlip, kLoss}) {
    SCOPED_TRACE(reader);
    SoftSurface* back = BackBuffer.lpDDraw->lpSurface;
    PaintNoise(back, 10 + reader);
    ASSERT_EQ(1, DDBltToPrimary());
    PaintNoise(back, 20 + reader);
    const std::vector<std::uint8_t> second = bytes(back);
    ASSERT_EQ(1, DDBltToPrimary());
    PaintNoise(back, 30 + reader);
    switch (reader) {
      case kLock:
        EXPECT_TRUE(locked(&Primary) == second);
        break;
      case kBlitFrom:
        ASSERT_EQ(1, DDBlt(&copy, 0, 0, 640, 480, &Primary, 0, 0, 0));
        EXPECT_TRUE(bytes(copy.lpDDraw->lpSurface) == second);
        break;
      case kFlip:
        ASSERT_EQ(1, DDFlip());
        EXPECT_TRUE(bytes(BackBuffer.lpDDraw->lpSurface) == second);
        break;
      case kLoss: {
        DDSimulateLoss();
        ASSERT_TRUE(DDRestore());
        std::unique_ptr<SoftSurface> lostMemory(SoftSurface::Create(640, 480, GetParam().bpp));
        lostMemory->Poison();
        EXPECT_TRUE(bytes(Primary.lpDDraw->lpSurface) == bytes(lostMemory.get()));
        break;
      }
    }
  }
  DDReleaseSurface(&copy);
}

INSTANTIATE_TEST_SUITE_P(Gfx, FrameTest, testing::Values(kD3D32, kDD8, kDD32), PersonalityName);

TEST(Present, PacesByTheLimiterOnlyWithoutVSync) {
  GfxEnv env(kD3D32);
  ASSERT_TRUE(env.ok);
  DDSetFrameLimiter(CountingLimiter);
  limiterCalls = 0;
  DDConfig.bVSync = 0;
  EXPECT_EQ(1, DDPresent(60));
  EXPECT_EQ(3, limiterCalls);
  DDConfig.bVSync = 1;
  limiterCalls = 0;
  EXPECT_EQ(1, DDPresent(60));  // headless: one 60 Hz tick instead
  EXPECT_EQ(0, limiterCalls);
  DDSetFrameLimiter(nullptr);
}

// Fake displays for the video sink's present: each returns when its next
// refresh is due on the test's clock (or at once).
std::uint64_t NextRefresh(std::uint64_t now, std::uint64_t hz) {
  const std::uint64_t tick = now * hz / 1000 + 1;
  return (tick * 1000 + hz - 1) / hz;
}
void ReturnsAtOnce() {}
void RefreshesAt144Hz() { platform::SetVirtualTimeForTest(NextRefresh(timeGetTime(), 144)); }
void RefreshesAt60Hz() { platform::SetVirtualTimeForTest(NextRefresh(timeGetTime(), 60)); }

struct DisplayCase {
  const char* name;
  void (*present)();
  bool pacedByClock;
};

class PresentPacing : public testing::TestWithParam<DisplayCase> {
 protected:
  void SetUp() override {
    platform::SetVirtualClockForTest(true);
    platform::HoldVirtualFrameStepsForTest(true);
    platform::SetVirtualTimeForTest(5000);
    ResetClockHelpersForTest();
  }
  void TearDown() override {
    platform::VideoSink::Instance().SetTickWaiter(nullptr);
    platform::HoldVirtualFrameStepsForTest(false);
    platform::SetVirtualClockForTest(false);
    ResetClockHelpersForTest();
    FramePacing().Start(false);
  }
};

// The frame loop's pacing (the frame wait, 2 ms of drawing, the present)
// with vertical sync on a display that holds 60 Hz, or does not: every
// second of clock after the first holds 60 frames.
TEST_P(PresentPacing, TheGameRuns60FramesASecondOfClockOnAnyDisplay) {
  GfxEnv env(kD3D32);
  ASSERT_TRUE(env.ok);
  DDConfig.bVSync = 1;
  FramePacing().Start(true);
  platform::VideoSink::Instance().SetTickWaiter(GetParam().present);
  const DWORD start = timeGetTime();
  int framesInSecond[4] = {};
  int frames = 0;
  for (DWORD t = start; t - start < 4000 && frames < 5000; t = timeGetTime(), ++frames) {
    WaitFrame(60);
    const DWORD second = (timeGetTime() - start) / 1000;
    if (second < 4) ++framesInSecond[second];
    platform::SetVirtualTimeForTest(timeGetTime() + 2);
    ASSERT_EQ(1, DDPresent(60));
  }
  EXPECT_EQ(GetParam().pacedByClock, FramePacing().ByClock());
  for (int second = 1; second < 4; ++second) EXPECT_EQ(60, framesInSecond[second]) << "second " << second;
}

INSTANTIATE_TEST_SUITE_P(Gfx, PresentPacing,
                         testing::Values(DisplayCase{"At60Hz", RefreshesAt60Hz, false},
                                         DisplayCase{"At144Hz", RefreshesAt144Hz, true},
                                         DisplayCase{"NeverBlocking", ReturnsAtOnce, true}),
                         [](const testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

TEST(Present, VSyncIsClearedOnADisplayThatIsNotAt60Hz) {
  platform::SetDesktopRefreshRateOverride(75);
  ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 1, 1, 1, 60, 1, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT));
  EXPECT_EQ(0, DDConfig.bVSync);
  DDReleaseAll();
  platform::SetDesktopRefreshRateOverride(60);
  ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 1, 1, 1, 60, 1, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT));
  EXPECT_EQ(1, DDConfig.bVSync);
  DDReleaseAll();
  platform::SetDesktopRefreshRateOverride(0);
  DDConfig = DDCONFIG{};
}

TEST(VirtualBackBuffer, CopiesOntoTheBackBufferOnceAtTheSwitchOff) {
  GfxEnv env(kD3D32);
  ASSERT_TRUE(env.ok);
  DDClear(&BackBuffer, 1);
  DDSetVirBackBuffer(1);
  DDClear(&BackBuffer, 2);  // goes to VirBackBuffer
  auto deviceBack = [] { return lpDevice->BackBuffer()->Row32(5)[5] & 0xFFFFFF; };
  EXPECT_EQ(2, PalNumAt(&VirBackBuffer, 5, 5));
  EXPECT_EQ(TestColour(1), deviceBack());
  DDSetVirBackBuffer(0);
  EXPECT_EQ(TestColour(2), deviceBack());
  DDClear(&VirBackBuffer, 3);
  DDSetVirBackBuffer(0);  // already off: nothing copied
  EXPECT_EQ(TestColour(2), deviceBack());
}

TEST(Combiner, HalfTranslucentQuadBlendsAllFourChannels) {
  GfxEnv env(kD3D32);
  ASSERT_TRUE(env.ok);
  env.WriteFile("w.bmp", Bmp24(2, 1, {0xFFFFFF, 0xFFFFFF}));
  DDSURFACEDATA white;
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&white, "w.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0));
  DDFillRectColor(&BackBuffer, 0, 0, 2, 1, 0xFF000000u);
  DDSetDiffuse(0x80FFFFFF);
  DDSetAlphaOp(D3DTOP_MODULATE);
  DDBlt(&BackBuffer, 0, 0, 2, 1, &white, 0, 0, 1);
  DDResetAlphaOp();
  DDResetDiffuse();
  // Colour 255 * 128 / 255 over black; alpha (128 * 128 + 255 * 127) / 255 = 191.
  EXPECT_EQ(0xBF808080u, RawAt(&BackBuffer, 0, 0));
  DDReleaseSurface(&white);
}

}  // namespace
