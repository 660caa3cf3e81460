// Crowds on a wide stage: the crowded stage's map (crowded_stage.h), ten
// sub-steps, the hero near the left end, and N computer characters of one
// group spread over the whole width on four heights, one
// in ten a block character, all active wherever the screen is and walking:
// they fall, land, walk into each other and ride the block characters. With
// swords, every character is always swinging one: a sword lasts six frames
// (one tenth of a second) and follows its owner on every sub-step, and each
// character swings its next one as the last ends, the crowd's swings
// staggered over the six frames.
//
// The map is 4000 blocks wide for 10,000 characters and as much narrower
// for fewer, so every crowd is as dense. Each run builds the crowd afresh,
// plays it for a while untimed so that it settles, then times a fixed
// number of frames: every size is timed on the same kind of state, so the
// ratios show how the cost scales. Printed: the
// logic of one play frame (every sub-step) on the thread's CPU as "ms" and
// as "%frame" of the 16.7 ms frame; the last lines give the ratios (a pass
// whose cost grows with the square of the crowd shows about 4 for twice
// the crowd, a linear one about 2). The second argument 0 plays 10,000
// characters as placed characters are by default: active only near the
// screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <utility>

#include "chara/chara_ids.h"
#include "crowded_stage.h"
#include "data/database/database.h"
#include "data/event/shot.h"
#include "kit/game.h"
#include "stage/launch.h"

namespace {

constexpr int kWideWidth = 4000;
constexpr int kSubSteps = 10;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kSettleFrames = 30;
constexpr int kTimedFrames = 12;  // two rounds of swings
constexpr int kRuns = 5;

std::map<std::pair<long long, bool>, double> frameMs;  // by crowd size and swords

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Blocks of map width for a crowd: 10,000 characters on 4000 blocks.
int WidthFor(int charas) { return kWideWidth * charas / 10000; }

void AddCrowd(cSceneStage& scene, int charas, bool activeEverywhere) {
  for (int i = 0; i < charas; ++i) {
    CharaList.emplace_back();
    cCpuChara& c = CharaList.back();
    c.id = i + 1;
    c.controlKind = 1;
    c.group = 1;
    c.present = c.awake = 1;
    c.def.blockChara = i % 10 == 0 ? 1 : 0;
    c.hp = c.def.maxHp = 1000000;
    c.life = 2147483647;  // no life limit
    c.rangeWidenedX = c.rangeWidenedY = activeEverywhere ? 1 : 0;
    const double x = 320 + 10 * 32.0 + (WidthFor(charas) - 20) * 32.0 * i / charas;
    const double y = 320 + (kHeight - 4 - 5 * (i % 4)) * 32.0;
    PlaceBenchBox(c, x, y, 24, 32);
    c.vx = (i % 3 - 1) * 0.5;
    scene.m_vecGroupObj[1].push_back(&c);
  }
}

// One sword type of one part shown for a tenth of a second, in front.
void AddSwordType(cDatabase& database) {
  database.swordTypes.resize(1);
  cEdSwordPart part;
  part.width = 16;
  part.height = 8;
  part.duration = 1;
  part.side = 0;
  database.swordTypes[0].parts = {part};
}

constexpr int kSwingFrames = 6;  // a tenth of a second

// The characters whose turn it is (one in six each frame) swing a sword.
void SwingSwords(cEdShot& sword, int frame) {
  int i = 0;
  for (cCpuChara& c : CharaList)
    if ((i++ + frame) % kSwingFrames == 0 && !c.removed) LaunchSword(ShotList, c, sword);
}

void PlayFrame(cSceneStage& scene, cEdShot* sword, int frame) {
  if (sword) SwingSwords(*sword, frame);
  cCharaIds::Session ids(CharaList);  // as the play frame holds it
  for (int c = 1; c <= kSubSteps; ++c) benchmark::DoNotOptimize(scene.RunSubStep(c));
}

void BM_CrowdPlayFrame(benchmark::State& state) {
  const auto charas = state.range(0);
  const bool activeEverywhere = state.range(1) != 0;
  const bool swords = state.range(2) != 0;
  double total = 0;
  for (auto _ : state) {
    CrowdedStage crowd(0, 4, 0, 0, WidthFor(static_cast<int>(charas)));
    cDatabase database;
    AddSwordType(database);
    crowd.context.database = &database;
    cEdShot sword;
    sword.nGroup = 1;
    g_pSceneStage = crowd.scene.get();
    AddCrowd(*crowd.scene, static_cast<int>(charas), activeEverywhere);
    cEdShot* swing = swords ? &sword : nullptr;
    int frame = 0;
    for (int f = 0; f < kSettleFrames; ++f) PlayFrame(*crowd.scene, swing, frame++);
    const double start = ThreadCpuMs();
    for (int f = 0; f < kTimedFrames; ++f) PlayFrame(*crowd.scene, swing, frame++);
    const double ms = (ThreadCpuMs() - start) / kTimedFrames;
    total += ms;
    state.SetIterationTime(ms / 1e3);
    g_pSceneStage = nullptr;
  }
  const double ms = total / static_cast<double>(state.iterations() ? state.iterations() : 1);
  if (activeEverywhere) frameMs[{charas, swords}] = ms;
  state.counters["ms"] = ms;
  state.counters["%frame"] = 100.0 * ms / kFrameMs;
}
BENCHMARK(BM_CrowdPlayFrame)
    ->ArgNames({"charas", "active", "swords"})
    ->Args({2500, 1, 0})
    ->Args({5000, 1, 0})
    ->Args({10000, 1, 0})
    ->Args({10000, 0, 0})
    ->Args({2500, 1, 1})
    ->Args({5000, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kRuns);

void PrintRatio(const char* what, std::pair<long long, bool> over, std::pair<long long, bool> under) {
  if (frameMs.count(over) == 0 || frameMs.count(under) == 0 || frameMs[under] <= 0) return;
  std::printf("%s: %.2f times\n", what, frameMs[over] / frameMs[under]);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintRatio("crowd of 5000 / crowd of 2500", {5000, false}, {2500, false});
  PrintRatio("crowd of 10000 / crowd of 5000", {10000, false}, {5000, false});
  PrintRatio("sword crowd of 5000 / sword crowd of 2500", {5000, true}, {2500, true});
  PrintRatio("sword crowd of 5000 / crowd of 5000", {5000, true}, {5000, false});
  return 0;
}
