// Blits onto the 640x480 back buffer beside SDL's own blitters on the same
// pixels: keyed copy, stretched keyed copy and 50% translucent copy.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "media/gfx/gfx.h"
#include "media/gfx/soft_surface.h"

namespace {

// A picture with a quarter of its pixels transparent, in runs as sprites have them.
std::uint32_t PatternPixel(int x, int y) {
  // Marks one 8x8 tile in four along the diagonals as a hole. For example, (0,0) is a hole while
  // (8,0) is not.
  bool hole = ((x / 8 + y / 8) % 4) == 0;
  if (hole) return 0;
  // Blue is always 0x40, so an opaque pixel never equals 0, even with alpha stripped.
  return 0xFF000000u | (static_cast<std::uint32_t>(x * 3) & 255) << 16 | (static_cast<std::uint32_t>(y * 5) & 255) << 8 | 0x40;
}

struct Device {
  explicit Device(int useD3D) {
    DDInit(useD3D, nullptr, 640, 480, 32, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT);
    DDSetTransmit(0, 0, 0);
  }
  ~Device() {
    DDReleaseSurface(&source);
    DDReleaseAll();
  }
  // The source as the layer holds it: transparent texels alpha 0 (Direct3D)
  // or the key colour (DirectDraw).
  void MakeSource(int w, int h) {
    DDCreateSurface(&source, w, h, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
    cDDLock lock;
    lock.Lock(&source);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::uint32_t p = PatternPixel(x, y);
        // m_nPitch is used as a count of 32-bit pixels per row. When lpDTCon is non-null, the
        // pixel keeps its alpha. Otherwise alpha is stripped, so holes stay 0 and opaque pixels
        // are nonzero.
        lock.Pixels32()[static_cast<size_t>(y) * lock.m_nPitch + x] = lpDTCon ? p : (p & 0xFFFFFF);
      }
    }
  }
  DDSURFACEDATA source;
};

struct SdlPair {
  SdlPair(int w, int h, bool alphaChannel) {
    src = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    dst = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_LockSurface(src);
    for (int y = 0; y < h; ++y) {
      // SDL's pitch is in bytes, so each row is found through a byte pointer.
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(src->pixels) + y * src->pitch);
      for (int x = 0; x < w; ++x) row[x] = PatternPixel(x, y);
    }
    SDL_UnlockSurface(src);
    if (alphaChannel) {
      SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    } else {
      SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
      // Key 0 matches the pattern's holes exactly, since opaque pixels carry alpha 0xFF.
      SDL_SetColorKey(src, SDL_TRUE, 0);
    }
    SDL_FillRect(dst, nullptr, 0xFF203040);
  }
  ~SdlPair() {
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
  }
  SDL_Surface* src;
  SDL_Surface* dst;
};

void OursKeyed(benchmark::State& state) {
  Device d(static_cast<int>(state.range(0)));
  d.MakeSource(640, 480);
  for (auto _ : state) {
    DDBlt(&BackBuffer, 0, 0, 640, 480, &d.source, 0, 0, 1);
    // Keeps the writes to the back buffer from being treated as dead.
    benchmark::ClobberMemory();
  }
  state.SetLabel(state.range(0) ? "Direct3D 32" : "DirectDraw 32");
}
// Argument 1 runs the Direct3D personality and argument 0 the DirectDraw one.
BENCHMARK(OursKeyed)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void SdlKeyed(benchmark::State& state) {
  SdlPair s(640, 480, false);
  for (auto _ : state) {
    SDL_BlitSurface(s.src, nullptr, s.dst, nullptr);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SdlKeyed)->Unit(benchmark::kMicrosecond);

void OursStretched(benchmark::State& state) {
  Device d(static_cast<int>(state.range(0)));
  d.MakeSource(320, 240);
  for (auto _ : state) {
    // Scales 320x240 up to 640x480, twice in each direction.
    DDBltStretch(&BackBuffer, 0, 0, 640, 480, &d.source, 0, 0, 320, 240, 1);
    benchmark::ClobberMemory();
  }
  state.SetLabel(state.range(0) ? "Direct3D 32" : "DirectDraw 32");
}
BENCHMARK(OursStretched)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void SdlStretched(benchmark::State& state) {
  SdlPair s(320, 240, false);
  SDL_Rect to{0, 0, 640, 480};
  for (auto _ : state) {
    SDL_BlitScaled(s.src, nullptr, s.dst, &to);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SdlStretched)->Unit(benchmark::kMicrosecond);

void OursTranslucent(benchmark::State& state) {
  Device d(1);
  d.MakeSource(640, 480);
  for (auto _ : state) {
    // The diffuse alpha of 0x80 with modulate halves each texel's alpha. The state is set and
    // reset inside each iteration, so the timing includes the state changes.
    DDSetDiffuse(0x80FFFFFF);
    DDSetAlphaOp(D3DTOP_MODULATE);
    DDBlt(&BackBuffer, 0, 0, 640, 480, &d.source, 0, 0, 1);
    DDResetAlphaOp();
    DDResetDiffuse();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(OursTranslucent)->Unit(benchmark::kMicrosecond);

void SdlTranslucent(benchmark::State& state) {
  SdlPair s(640, 480, true);
  // An alpha of 128 out of 255 comes close to half.
  SDL_SetSurfaceAlphaMod(s.src, 128);
  for (auto _ : state) {
    SDL_BlitSurface(s.src, nullptr, s.dst, nullptr);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SdlTranslucent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
