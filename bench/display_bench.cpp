// The stage's whole-screen treatments and a message window, each reported
// as a share of the 16.7 ms frame budget (counter "frame_%"): every
// screen-effect kind and the screen colour over a composed 640 x 480 frame
// per pixel personality, and a window of 200 characters with escapes laid
// out and drawn.
#include <benchmark/benchmark.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "data/database/database.h"
#include "media/gfx/gfx.h"
#include "stage/display_host.h"
#include "stage/msg_text.h"
#include "stage/msg_wnd.h"
#include "stage/scr_effect_anim.h"
#include "stage/scr_effects.h"
#include "stage/screen_colour.h"

namespace {

// Entries of every screen-effect kind at mid-run values.
const int kKinds[][6] = {
    {1, 10, 0, 0, 80, 40},  {2, 10, 12, 4, 0, 0},  {3, 10, 12, 4, 0, 0},  {4, 10, 0, 80, 12, 0},
    {5, 10, 0, 80, 12, 0},  {6, 10, 0, 24, 3, 4},  {7, 10, 0, 24, 3, 4},  {8, 10, 6, 0, 0, 0},
    {9, 10, 0, 360, 0, 0},  {10, 10, 400, 40, 4, 0}, {11, 10, 640, 1280, 0, 0}, {12, 10, 0, 160, 0, 0},
    {13, 10, 1, 24, 0, 0}};

class BenchHost : public cDisplayHost {
 public:
  double ScrollX() const override { return 0; }
  double ScrollY() const override { return 0; }
  int PlayFrameCounter() const override { return 1; }
  bool FindChara(int, DisplayCharaBox&) const override { return false; }
  bool HeroBox(DisplayCharaBox& box) const override {
    box.screenLeft = 300;
    box.screenTop = 220;
    box.drawWidth = box.drawHeight = 32;
    return true;
  }
  std::vector<int>& CommonVariables() override { return common; }
  std::vector<int>& StageVariables() override { return stage; }
  std::list<DDSURFACEDATA>& MsgSurfaces() override { return surfaces; }
  std::list<DDSURFACEINFO>& MsgSurfaceInfos() override { return infos; }
  DDSURFACEDATA* EffectSheet(int) override { return nullptr; }
  int VideoStretch() const override { return 0; }
  void DrawBackgrounds(DDSURFACEDATA* target, int) override { DDBlt(target, 0, 0, 640, 480, picture, 0, 0, 0); }
  void DrawSpriteIcon(DDSURFACEDATA*, int, int, int, int, int) override {}

  std::vector<int> common = std::vector<int>(1001, 12345), stage = std::vector<int>(1001, -42);
  std::list<DDSURFACEDATA> surfaces;
  std::list<DDSURFACEINFO> infos;
  DDSURFACEDATA* picture = nullptr;
};

// A started personality with the work surfaces and a composed picture.
struct Screen {
  Screen(int useD3D, int bpp) {
    DDInit(useD3D, nullptr, 640, 480, bpp, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT);
    if (useD3D) LinkSurfaceTables();
    for (int i = 0; i < 256; ++i) {
      Palette[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
    }
    std::memcpy(PaletteBase, Palette, sizeof(Palette));
    DDSetTransmit(0, 0, 0);
    SetupSurfaceInfoTable();
    const int work[] = {67, 68};
    DDLoadSurfaces(SurfaceTable, work, 2);
    DDCreateSurface(&picture, 640, 480, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
    for (int y = 0; y < 480; y += 16) {
      for (int x = 0; x < 640; x += 16) DDFillRect(&picture, x, y, 16, 16, static_cast<DWORD>(1 + (x + y) / 16 % 200));
    }
    host.picture = &picture;
    GameDatabase = cDatabase();
    GamePreparedTables = PreparedTables();
    GameDatabase.scrEffects.resize(std::size(kKinds) + 1);
    for (size_t i = 0; i < std::size(kKinds); ++i) {
      GameDatabase.scrEffects[i + 1].kind = kKinds[i][0];
      for (int k = 0; k < 5; ++k) GameDatabase.scrEffects[i + 1].param[k] = kKinds[i][k + 1];
    }
    GameDatabase.ResetNoneEffects();
    PrepareDatabaseTables(GameDatabase, GamePreparedTables);
  }
  ~Screen() {
    DDReleaseSurfaceList(host.surfaces);
    DDReleaseSurface(&picture);
    DDReleaseAll();
    for (DDSURFACEDATA& sd : SurfaceTable) sd = DDSURFACEDATA{};
  }
  DDSURFACEDATA picture;
  BenchHost host;
};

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
  Screen screen(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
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
  Screen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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
  Screen screen(1, 32);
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
