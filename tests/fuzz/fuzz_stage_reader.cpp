// Feeds arbitrary bytes to the stage-file reader, as the loader thread reads
// the live stage: palettes, placed objects with their flows and commands,
// backgrounds, the trailer and the upgrades of every version. Any input must
// give a clean success or failure, and whatever was read must survive
// validation and saving.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/data_context.h"
#include "data/database/database.h"
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static cDatabase database;
  static cEdPalette common;
  cStageData stage;
  DataContext context;
  context.database = &database;
  context.commonPalette = &common;
  context.liveStage = &stage;
  DataContextScope scope(context);

  auto file = cRecordFile::FromBytes(std::vector<std::uint8_t>(data, data + size));
  if (!file) return 0;
  stage.Load(*file);
  auto out = cRecordFile::ForWriting(CurrentVersion);
  stage.Save(*out);
  return 0;
}
