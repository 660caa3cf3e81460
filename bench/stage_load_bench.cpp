// Reading a stage file of about a megabyte whatever it holds: a placed
// character with many empty flows (each pruned by validation), one flow of
// many empty commands, many placed blocks, characters or items; each as the
// bytes of one stage file read from memory (the file system's share is left
// out).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/data_context.h"
#include "data/database/database.h"
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"

namespace {

std::vector<std::uint8_t> BytesOf(cRecord& record) {
  auto file = cRecordFile::ForWriting(kDataVersion);
  record.Save(*file);
  std::vector<std::uint8_t> bytes = file->Bytes();
  return std::vector<std::uint8_t>(bytes.begin() + 4, bytes.end());  // the body, without the version word
}

void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A stage file whose placed character has `count` flows equal to `flow`.
// Saving validates and would prune empty flows, so the character is saved
// with one marked flow whose bytes are then replaced by the list wanted.
std::vector<std::uint8_t> StageWithFlows(cEdFlow flow, std::uint32_t count) {
  cEdFlow marker;
  marker.id = 1;
  marker.memo = "flow list goes here";
  cStageData stage;
  stage.width = 20;
  stage.height = 15;
  cEdChara chara;
  chara.op = 1;
  chara.graphic = 1;
  chara.flows = {marker};
  stage.placedCharas = {chara};
  auto file = cRecordFile::ForWriting(kDataVersion);
  stage.Save(*file);
  std::vector<std::uint8_t> bytes = file->Bytes();

  std::vector<std::uint8_t> one;
  AppendU32(one, 1);
  const std::vector<std::uint8_t> markerBytes = BytesOf(marker);
  one.insert(one.end(), markerBytes.begin(), markerBytes.end());
  std::vector<std::uint8_t> many;
  AppendU32(many, count);
  const std::vector<std::uint8_t> flowBytes = BytesOf(flow);
  for (std::uint32_t i = 0; i < count; ++i) many.insert(many.end(), flowBytes.begin(), flowBytes.end());

  auto at = std::search(bytes.begin(), bytes.end(), one.begin(), one.end());
  if (at == bytes.end()) return {};
  const auto offset = at - bytes.begin();
  bytes.erase(at, at + static_cast<std::ptrdiff_t>(one.size()));
  bytes.insert(bytes.begin() + offset, many.begin(), many.end());
  return bytes;
}

// A stage file of `count` placed definitions of one kind on a 1000 x 1000 grid.
template <class Def>
std::vector<std::uint8_t> StageWithPlaced(std::vector<Def> cStageData::*list, std::uint32_t count) {
  cStageData stage;
  stage.width = 1000;
  stage.height = 1000;
  Def def;
  def.graphic = 1;
  for (std::uint32_t i = 0; i < count; ++i) {
    def.x = static_cast<std::uint16_t>(i % 1000);
    def.y = static_cast<std::uint16_t>(i / 1000);
    (stage.*list).push_back(def);
  }
  auto file = cRecordFile::ForWriting(kDataVersion);
  stage.Save(*file);
  return file->Bytes();
}

void LoadFromBytes(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) {
    state.SkipWithError("no stage bytes");
    return;
  }
  cDatabase database;
  cEdPalette common;
  cStageData stage;
  DataContext context;
  context.database = &database;
  context.commonPalette = &common;
  context.liveStage = &stage;
  DataContextScope scope(context);
  for (auto _ : state) {
    auto file = cRecordFile::FromBytes(bytes);
    if (!file || !stage.Load(*file)) state.SkipWithError("not read");
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_LoadEmptyFlows(benchmark::State& state) {
  LoadFromBytes(state, StageWithFlows(cEdFlow(), static_cast<std::uint32_t>(state.range(0))));
}
BENCHMARK(BM_LoadEmptyFlows)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

void BM_LoadEmptyCommands(benchmark::State& state) {
  cEdFlow flow;
  flow.trigger = 1;
  flow.cmds.resize(static_cast<std::size_t>(state.range(0)));
  LoadFromBytes(state, StageWithFlows(flow, 1));
}
BENCHMARK(BM_LoadEmptyCommands)->Arg(32000)->Unit(benchmark::kMillisecond);

void BM_LoadPlacedBlocks(benchmark::State& state) {
  LoadFromBytes(state, StageWithPlaced(&cStageData::placedBlocks, static_cast<std::uint32_t>(state.range(0))));
}
BENCHMARK(BM_LoadPlacedBlocks)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_LoadPlacedCharas(benchmark::State& state) {
  LoadFromBytes(state, StageWithPlaced(&cStageData::placedCharas, static_cast<std::uint32_t>(state.range(0))));
}
BENCHMARK(BM_LoadPlacedCharas)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_LoadPlacedItems(benchmark::State& state) {
  LoadFromBytes(state, StageWithPlaced(&cStageData::placedItems, static_cast<std::uint32_t>(state.range(0))));
}
BENCHMARK(BM_LoadPlacedItems)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
