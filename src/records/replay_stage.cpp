#include "records/replay_stage.h"

#include "data/data_context.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"

cStageDataSection::cStageDataSection(cStageData& live, cStageData& header) : live_(live), header_(header) {}

cStageDataSection::~cStageDataSection() = default;

bool cStageDataSection::Save(cRecordFile& file) { return live_.SaveForReplay(file, header_); }

bool cStageDataSection::Load(cRecordFile& file) {
  scratch_ = std::make_unique<cStageData>();
  // While it loads, the scratch stage is the stage whose palettes its
  // definitions inherit from.
  DataContext context = CurrentData();
  context.liveStage = scratch_.get();
  DataContextScope scope(context);
  return scratch_->Load(file);
}

void cStageDataSection::Commit() {
  if (!scratch_) return;
  // The file holds no path of its own: the live stage keeps the one it has
  // (in playback the replay file's, read again at every attempt start).
  const std::string path = live_.stagePath;
  live_ = *scratch_;
  live_.stagePath = path;
  CopySettings(header_, live_);
  scratch_.reset();
}

bool SaveReplayFile(cReplay& replay, const std::string& path, cStageData& live, cStageData& header,
                    cProgress& progress) {
  cStageDataSection stage(live, header);
  return SaveReplayFile(replay, path, stage, progress);
}

bool LoadReplayFile(cReplay& replay, const std::string& path, cStageData& live, cStageData& header,
                    cProgress& progress) {
  cStageDataSection stage(live, header);
  return LoadReplayFile(replay, path, stage, progress);
}
