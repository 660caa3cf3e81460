// The pixel paths side by side, in one run: every figure is the CPU time of
// one operation (median of 5 repetitions), printed beside two references
// measured in the same run (memcpy of a 640 x 480 32-bit frame and a plain
// 50% blend of two such frames) and as a share of the 16.7 ms frame. The
// machine is shared, so the ratios are the figures to compare between runs.
// Run it pinned to one core (taskset -c N); an argument keeps only the
// figures whose name holds it.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "chara_draw_scene.h"
#include "display_screen.h"
#include "media/font/font.h"
#include "media/gfx/filters.h"
#include "media/gfx/geometry_effects.h"
#include "media/gfx/gfx.h"
#include "screen_text_block.h"
#include "display/scr_effect_anim.h"
#include "stage/scr_effects.h"
#include "stage/screen_colour.h"

namespace {

constexpr int kRepetitions = 5;
constexpr double kRepetitionSeconds = 0.06;
constexpr double kFrameMicros = 16700.0;
constexpr size_t kFramePixels = 640 * 480;

double CpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// Median CPU microseconds of one call of body.
template <class Body>
double Measure(Body&& body) {
  body();  // warm caches and first-use work
  long iterations = 1;
  for (;;) {
    const double start = CpuMicros();
    for (long i = 0; i < iterations; ++i) body();
    const double spent = CpuMicros() - start;
    if (spent >= kRepetitionSeconds * 1e6 / 4 || iterations >= (1L << 24)) break;
    iterations *= 2;
  }
  iterations = std::max(1L, static_cast<long>(iterations * 4));
  std::vector<double> each;
  for (int r = 0; r < kRepetitions; ++r) {
    const double start = CpuMicros();
    for (long i = 0; i < iterations; ++i) body();
    each.push_back((CpuMicros() - start) / static_cast<double>(iterations));
  }
  std::sort(each.begin(), each.end());
  return each[kRepetitions / 2];
}

double memcpyMicros = 1, blendMicros = 1;
const char* nameFilter = nullptr;  // the first argument: only figures whose name holds it

void Print(const std::string& name, double micros) {
  std::printf("%-44s %9.1f %9.2f %8.2f %8.2f\n", name.c_str(), micros, micros / memcpyMicros, micros / blendMicros,
              100.0 * micros / kFrameMicros);
  std::fflush(stdout);
}

template <class Body>
void Figure(const std::string& name, Body&& body) {
  if (nameFilter && name.find(nameFilter) == std::string::npos) return;
  Print(name, Measure(body));
}

struct Personality {
  int d3d, bpp;
  const char* label;
};
constexpr Personality kPersonalities[] = {{1, 32, "D3D32"}, {0, 8, "DD8"}, {0, 32, "DD32"}};

void References() {
  std::vector<std::uint32_t> a(kFramePixels), b(kFramePixels);
  for (size_t i = 0; i < kFramePixels; ++i) a[i] = static_cast<std::uint32_t>(i * 2654435761u);
  memcpyMicros = Measure([&] {
    std::memcpy(b.data(), a.data(), kFramePixels * 4);
    benchmark::ClobberMemory();
  });
  // 50% source over destination in all four channels, rounded, as the
  // translucent blit computes it; the compiler vectorises the loop.
  blendMicros = Measure([&] {
    std::uint32_t* d = b.data();
    const std::uint32_t* s = a.data();
    for (size_t i = 0; i < kFramePixels; ++i) {
      std::uint32_t rb = (s[i] & 0xFF00FFu) * 128 + (d[i] & 0xFF00FFu) * 127 + 0x800080u;
      rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
      std::uint32_t ag = ((s[i] >> 8) & 0xFF00FFu) * 128 + ((d[i] >> 8) & 0xFF00FFu) * 127 + 0x800080u;
      ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
      d[i] = rb | ag;
    }
    benchmark::ClobberMemory();
  });
  Print("memcpy 640x480x32", memcpyMicros);
  Print("plain 50% blend 640x480x32", blendMicros);
}

// Figures over the composed display picture, per personality.
void DisplayFigures(const Personality& p) {
  const std::string tag = std::string(" ") + p.label;
  DisplayScreen screen(p.d3d, p.bpp);
  {
    ScreenColourBlock block;
    const std::int32_t params[8] = {255, 96, 0, 60, 0, 10, 1, 1000000};  // flashing for good
    SetScreenColor(block, params);
    Figure("screen colour" + tag, [&] {
      DDBlt(&BackBuffer, 0, 0, 640, 480, &screen.picture, 0, 0, 0);
      ApplyScreenColor(block, 0);
    });
  }
  static const char* const kKindNames[] = {"",       "move",   "shake H", "shake V", "split H", "split V", "wave H",
                                           "wave V", "blink",  "rotate",  "circle",  "zoom",    "lens",    "mosaic"};
  for (int kind = 1; kind <= 13; ++kind) {
    if (kind == 8) continue;  // blink only redraws the backgrounds
    cScrEffectAnim anim;
    anim.Start(kind, 0, 1);
    for (int i = 0; i < 30; ++i) RunScrEffect(anim, screen.host, 0);  // mid-run values
    Figure(std::string("screen effect ") + kKindNames[kind] + tag, [&] {
      if (bUseD3D) DDSetVirBackBuffer(1);
      DDBlt(&BackBuffer, 0, 0, 640, 480, &screen.picture, 0, 0, 0);
      RunScrEffect(anim, screen.host, 0);
      if (anim.number == 0) anim.Start(kind, 0, 1);
      DDSetVirBackBuffer(0);
    });
  }
  Figure("copy 640x480" + tag, [&] { DDBlt(&BackBuffer, 0, 0, 640, 480, &screen.picture, 0, 0, 0); });
  Figure("keyed copy 640x480" + tag, [&] { DDBlt(&BackBuffer, 0, 0, 640, 480, &screen.picture, 0, 0, 1); });
  if (p.bpp == 32) {
    Figure("blur 640x480" + tag, [&] { DDBlur(&BackBuffer, 0, 0, 640, 480, 2, 2, &screen.picture, 0, 0, 1); });
  }
  int angle = 0;
  Figure("rotation 640x480" + tag, [&] {
    DDBltRotate(&BackBuffer, 320, 240, 640, 480, 320, 240, angle += 7, &screen.picture, 0, 0, 1);
  });
  if (p.d3d) {
    Figure("translucent copy 640x480" + tag, [&] {
      DDSetDiffuse(0x80FFFFFF);
      DDSetAlphaOp(D3DTOP_MODULATE);
      DDBlt(&BackBuffer, 0, 0, 640, 480, &screen.picture, 0, 0, 1);
      DDResetAlphaOp();
      DDResetDiffuse();
    });
  }
  // The distance display: circles of radius 20 to 200 plotted point by point.
  Figure("distance circles r20..200" + tag, [&] {
    for (int r = 20; r <= 200; r += 20) DDDrawCircle(&BackBuffer, 320, 240, r, 40);
  });
  {
    Font font;
    font.Create(Sjis("ＭＳ ゴシック").c_str(), 0, 16, 16, 16, 241, nullptr, 1, 240, nullptr, 1);
    const std::string text = ScreenTextBlock();
    Figure("text 1000 characters" + tag, [&] { font.Draw(&BackBuffer, 0, 0, text.c_str()); });
    font.Release();
  }
  if (p.d3d) {
    DDSetFrameLimiter([](int, DDSURFACEDATA*, int) { return true; });
    Figure("present" + tag, [&] { DDPresent(60, nullptr, 0); });
    DDSetFrameLimiter(nullptr);
  } else {
    // Full screen with flips, where a blit present also leaves the frame
    // for the primary; then presenting by blit only (windowed, or full
    // screen without flips).
    Figure("present" + tag, [&] { DDBltToPrimary(); });
    PresentByBlit = 1;
    Figure("present by blit" + tag, [&] { DDBltToPrimary(); });
    PresentByBlit = 0;
  }
}

void CharaFigures(const Personality& p) {
  if (p.d3d == 0 && p.bpp == 32) return;  // the character scene runs on Direct3D and 8 bits
  const std::string tag = std::string(" ") + p.label;
  CharaScene scene(p.d3d, p.bpp);
  Figure("300 sprites + 30 with effects" + tag, [&] { scene.Draw(0, kPlain + kEffected); });
  Figure("ten lens characters" + tag, [&] {
    for (int i = 0; i < 10; ++i) scene.Draw(kPlain + 3 * i + 1, 1);
  });
}

void Header() {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) < 0) load[0] = load[1] = load[2] = -1;
  std::printf("pixel paths: %ld cores online, load %.2f %.2f %.2f, %d repetitions, CPU-time medians\n",
              sysconf(_SC_NPROCESSORS_ONLN), load[0], load[1], load[2], kRepetitions);
  std::printf("%-44s %9s %9s %8s %8s\n", "figure", "us", "x memcpy", "x blend", "% frame");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) nameFilter = argv[1];
  Header();
  References();
  for (const Personality& p : kPersonalities) DisplayFigures(p);
  for (const Personality& p : kPersonalities) CharaFigures(p);
  Print("memcpy 640x480x32 (again)", Measure([] {
          static std::vector<std::uint32_t> a(kFramePixels, 1), b(kFramePixels);
          std::memcpy(b.data(), a.data(), kFramePixels * 4);
          benchmark::ClobberMemory();
        }));
  return 0;
}
