// The player records: scanning 99 full save slots, and saving and loading
// the replay of a 30-minute attempt whose input changes every frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "records/progress.h"
#include "records/replay.h"
#include "records/replay_file.h"
#include "records/save_slots.h"
#include "platform/os/files.h"

namespace {

// A folder of its own, the current folder while the benchmarks run.
struct BenchFolder {
  std::string path;
  BenchFolder() {
    char name[] = "/tmp/qm_records_bench_XXXXXX";
    path = mkdtemp(name);
    std::filesystem::current_path(path);
    for (const char* folder : {"user_data", "user_data\\story", "user_data\\rpl4"}) platform::MakeDirectory(folder);
  }
  ~BenchFolder() { std::filesystem::remove_all(path); }
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

// A progress as a long game leaves it: many stage results, all switches and variables used.
cProgress FullProgress() {
  cProgress p;
  for (int i = 0; i < 300; ++i) {
    std::string name = "data\\stg4\\stage" + std::to_string(i) + ".";
    p.RecordStageResult(name, name, 0, 0, 0, i * 10);
  }
  for (size_t i = 0; i < p.m_vecSwitch.size(); ++i) p.m_vecSwitch[i] = static_cast<int>(i & 1);
  for (size_t i = 0; i < p.m_vecVariable.size(); ++i) p.m_vecVariable[i] = static_cast<int>(i * 7);
  return p;
}

void BM_ScanSaveSlots(benchmark::State& state) {
  Folder();
  cProgress p = FullProgress();
  for (int s = 0; s < kSaveSlots; ++s) p.SaveToSlot(s);
  std::vector<cSaveSlotInfo> list(kSaveSlots);
  for (auto _ : state) {
    ScanSaveSlots(list);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_ScanSaveSlots)->Unit(benchmark::kMillisecond);

struct NoStage : cReplayStageSection {
  bool Save(cRecordFile&) override { return true; }
  bool Load(cRecordFile&) override { return true; }
  void Commit() override {}
};

constexpr int kThirtyMinutes = 30 * 60 * 60;

cReplay LongReplay() {
  cReplay r;
  for (int f = 0; f < kThirtyMinutes; ++f)
    r.RecordFrame(static_cast<std::uint16_t>(f & 15), static_cast<std::uint16_t>((f >> 1) & 255));
  return r;
}

void BM_SaveLongReplay(benchmark::State& state) {
  Folder();
  cReplay r = LongReplay();
  NoStage stage;
  cProgress p = FullProgress();
  for (auto _ : state)
    if (!SaveReplayFile(r, "user_data\\rpl4\\long.rpl4_829", stage, p)) state.SkipWithError("not written");
}
BENCHMARK(BM_SaveLongReplay)->Unit(benchmark::kMillisecond);

// The same file built in memory: the program's own share of a save (the
// rest is the file system writing and flushing 1.3 MB).
void BM_SerializeLongReplay(benchmark::State& state) {
  cReplay r = LongReplay();
  NoStage stage;
  cProgress p = FullProgress();
  for (auto _ : state) {
    auto file = cRecordFile::ForWriting(kDataVersion);
    file->Reserve(r.WrittenSize());
    stage.Save(*file);
    r.Write(*file);
    p.Write(*file);
    benchmark::DoNotOptimize(file->Bytes().data());
  }
}
BENCHMARK(BM_SerializeLongReplay)->Unit(benchmark::kMillisecond);

void BM_LoadLongReplay(benchmark::State& state) {
  Folder();
  cReplay r = LongReplay();
  NoStage stage;
  cProgress p = FullProgress();
  SaveReplayFile(r, "user_data\\rpl4\\long.rpl4_829", stage, p);
  cReplay loaded;
  for (auto _ : state) {
    if (!LoadReplayFile(loaded, "user_data\\rpl4\\long.rpl4_829", stage, p)) state.SkipWithError("not read");
  }
  state.counters["frames"] = static_cast<double>(loaded.m_vecDirection.size());
}
BENCHMARK(BM_LoadLongReplay)->Unit(benchmark::kMillisecond);

// One attempt's recording: a held input is one run, a change one append.
void BM_RecordFrame(benchmark::State& state) {
  const bool changing = state.range(0) != 0;
  for (auto _ : state) {
    cReplay r;
    for (int f = 0; f < kThirtyMinutes; ++f)
      r.RecordFrame(changing ? static_cast<std::uint16_t>(f & 15) : 2, 0);
    benchmark::DoNotOptimize(r.m_vecDirection.data());
  }
  state.SetItemsProcessed(state.iterations() * kThirtyMinutes);
}
BENCHMARK(BM_RecordFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
