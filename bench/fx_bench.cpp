// Full-screen effects and 2000 characters of text per frame, each reported
// as a share of the 16.7 ms frame budget (counter "frame_%").
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "screen_text_block.h"
#include "media/font/font.h"
#include "media/gfx/filters.h"
#include "media/gfx/draw_ops.h"
#include "media/gfx/geometry_effects.h"
#include "media/gfx/gfx.h"

namespace {

// A started personality with a 640 x 480 picture to draw from.
struct Screen {
  // Unlike DisplayScreen, no work surfaces, host or database are set up, and the picture is filled
  // pixel by pixel through a lock rather than by rectangles.
  Screen(int useD3D, int bpp) {
    DDInit(useD3D, nullptr, 640, 480, bpp, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT);
    for (int i = 0; i < 256; ++i) {
      Palette[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
    }
    std::memcpy(PaletteBase, Palette, sizeof(Palette));
    DDSetTransmit(0, 0, 0);
    DDCreateSurface(&picture, 640, 480, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
    cDDLock lock;
    lock.Lock(&picture);
    // The m_lpPixels test skips the fill when the lock yields no pixels; m_nPitch indexes the
    // typed pointer, so it serves as a row stride counted in pixels.
    for (int y = 0; y < 480 && lock.m_lpPixels; ++y) {
      for (int x = 0; x < 640; ++x) {
        // Diagonal bands of 8 pixels: x / 8 + y / 8 is at most 79 + 59 = 138, so n runs 1..139 and
        // is never 0; at (100, 50), n = 1 + 12 + 6 = 19.
        const int n = 1 + (x / 8 + y / 8) % 200;
        if (lock.m_nBpp == 8) {
          lock.Pixels8()[y * lock.m_nPitch + x] = static_cast<BYTE>(n);
        } else {
          // At 32 bits each pixel holds the palette colour of n with its top byte forced to 0xFF.
          lock.Pixels32()[y * lock.m_nPitch + x] = PalNumToRGB(static_cast<DWORD>(n)) | 0xFF000000u;
        }
      }
    }
    lock.Unlock();
  }
  ~Screen() {
    DDReleaseSurface(&picture);
    DDReleaseAll();
    // After the picture and DDReleaseAll, every SurfaceTable entry is emptied, so the next
    // benchmark's Screen starts from cleared entries.
    for (DDSURFACEDATA& sd : SurfaceTable) sd = DDSURFACEDATA{};
  }
  DDSURFACEDATA picture;
};

// Inverting an iteration-invariant rate of 0.0167 / 100 gives seconds per iteration divided by 167
// µs: a 5 ms iteration reports about 29.9.
void Report(benchmark::State& state) {
  // seconds per frame / 16.7 ms, in per cent.
  state.counters["frame_%"] =
      benchmark::Counter(0.0167 / 100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Personality(benchmark::internal::Benchmark* b) {
  // Three personalities: Direct3D at 32 bits, and the other path at 8 and at 32 bits.
  b->ArgNames({"d3d", "bpp"})->Args({1, 32})->Args({0, 8})->Args({0, 32})->Unit(benchmark::kMillisecond);
}

void BM_Wave(benchmark::State& state) {
  Screen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int phase = 0;
  for (auto _ : state) {
    // phase grows by 5 per iteration, so each frame draws a shifted wave.
    DDBltWave(&BackBuffer, 0, 0, 640, 480, 3, 8.0, phase += 5, 1, &screen.picture, 0, 0, 0, 0);
  }
  Report(state);
}
BENCHMARK(BM_Wave)->Apply(Personality);

void BM_Mosaic(benchmark::State& state) {
  Screen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) DDMosaic(&BackBuffer, 0, 0, 640, 480, 8, &screen.picture, 0, 0, 1);
  Report(state);
}
BENCHMARK(BM_Mosaic)->Apply(Personality);

void BM_Blur(benchmark::State& state) {
  Screen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) DDBlur(&BackBuffer, 0, 0, 640, 480, 2, 2, &screen.picture, 0, 0, 1);
  Report(state);
}
// Blur has its own argument list without the 8-bit personality, so Personality does not apply.
BENCHMARK(BM_Blur)->ArgNames({"d3d", "bpp"})->Args({1, 32})->Args({0, 32})->Unit(benchmark::kMillisecond);

void BM_Rotate(benchmark::State& state) {
  Screen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int angle = 0;
  // angle grows by 7 per iteration, rotating about the centre (320, 240) of both the source and
  // the destination.
  for (auto _ : state) DDBltRotate(&BackBuffer, 320, 240, 640, 480, 320, 240, angle += 7, &screen.picture, 0, 0, 1);
  Report(state);
}
BENCHMARK(BM_Rotate)->Apply(Personality);

// 2000 characters per frame: a screen block of 25 lines of 40 characters
// (half-width, full-width and letters mixed) drawn twice, with 16 x 16 cells,
// cached (font 1) or not.
void BM_Text(benchmark::State& state) {
  Screen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const bool cached = state.range(2) != 0;
  Font font;
  // The last argument chooses the cached (1) or uncached (0) font.
  font.Create(Sjis("ＭＳ ゴシック").c_str(), 0, 16, 16, 16, 241, nullptr, 1, 240, nullptr, cached ? 1 : 0);
  const std::string text = ScreenTextBlock();
  for (auto _ : state) {
    font.Draw(&BackBuffer, 0, 0, text.c_str());
    font.Draw(&BackBuffer, 0, 0, text.c_str());
  }
  Report(state);
  // Called while the personality is still up; screen's destructor runs DDReleaseAll only when the
  // function returns.
  font.Release();
}
BENCHMARK(BM_Text)
    ->ArgNames({"d3d", "bpp", "cached"})
    ->Args({1, 32, 1})
    ->Args({0, 8, 1})
    ->Args({0, 32, 1})
    ->Args({1, 32, 0})
    ->Args({0, 8, 0})
    ->Args({0, 32, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
