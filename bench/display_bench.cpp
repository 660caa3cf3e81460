// The stage's whole-screen treatments and a message window, each reported
// as a share of the 16.7 ms frame budget (counter "frame_%"): every
// screen-effect kind and the screen colour over a composed 640 x 480 frame
// per pixel personality, and a window of 200 characters with escapes laid
// out and drawn.
#include <benchmark/benchmark.h>

#include <string>

#include "display_screen.h"
#include "media/gfx/gfx.h"
#include "display/msg_text.h"
#include "display/msg_wnd.h"
#include "display/scr_effect_anim.h"
#include "stage/scr_effects.h"
#include "stage/screen_colour.h"

namespace {

void Report(benchmark::State& state) {
  state.counters["frame_%"] =
      benchmark::Counter(0.0167 / 100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void KindsAndPersonalities(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "d3d", "bpp"});
  for (int k = 1; k <= 13; ++k) {
    b->Args({k, 1, 32})->Args({k, 0, 8})->Args({k, 0, 32});
  }
  b->Unit(benchmark::kMillisecond);
}

// One drawn frame of a running effect: the composed frame, then the effect.
void BM_ScreenEffect(benchmark::State& state) {
  DisplayScreen screen(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  cScrEffectAnim anim;
  const int entry = static_cast<int>(state.range(0));
  anim.Start(entry, 0, 1);
  for (int i = 0; i < 30; ++i) RunScrEffect(anim, screen.host, 0);  // mid-run values
  for (auto _ : state) {
    if (bUseD3D) DDSetVirBackBuffer(1);
    DDBlt(&BackBuffer, 0, 0, 640, 480, &screen.picture, 0, 0, 0);
    RunScrEffect(anim, screen.host, 0);
    if (anim.number == 0) anim.Start(entry, 0, 1);
    DDSetVirBackBuffer(0);
  }
  Report(state);
}
BENCHMARK(BM_ScreenEffect)->Apply(KindsAndPersonalities);

void BM_ScreenColour(benchmark::State& state) {
  DisplayScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  ScreenColourBlock block;
  const std::int32_t params[8] = {255, 96, 0, 60, 0, 10, 1, 1000000};  // flashing for good
  SetScreenColor(block, params);
  for (auto _ : state) {
    DDBlt(&BackBuffer, 0, 0, 640, 480, &screen.picture, 0, 0, 0);
    ApplyScreenColor(block, 0);
  }
  Report(state);
}
BENCHMARK(BM_ScreenColour)
    ->ArgNames({"d3d", "bpp"})
    ->Args({1, 32})
    ->Args({0, 8})
    ->Args({0, 32})
    ->Unit(benchmark::kMillisecond);

// A 200-character window with escapes: expanded, measured, its surface
// made and drawn, then shown.
void BM_MessageWindow(benchmark::State& state) {
  DisplayScreen screen(1, 32);
  std::string text;
  while (text.size() < 200) text += "HP#C1_6Z SP#S2_4P.\n";
  text.resize(200);
  MsgWndParams p;
  p.kind = 1;
  p.text = text;
  p.expand = 1;
  p.boxed = 1;
  p.closeMode = 1;
  for (auto _ : state) {
    cMsgWnd window(p, screen.host);
    window.Draw(&BackBuffer, 0, screen.host);
    window.ReleaseSurface(screen.host);
  }
  Report(state);
}
BENCHMARK(BM_MessageWindow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
