// The stage section of a replay file over the stage data: written from the
// live stage and its settings copy, read into a scratch stage that becomes
// live only when the whole file was read.
#pragma once

#include <memory>
#include <string>

#include "records/replay_file.h"

class cStageData;
class cReplay;
class cProgress;

class cStageDataSection : public cReplayStageSection {
 public:
  cStageDataSection(cStageData& live, cStageData& header);
  ~cStageDataSection() override;

  bool Save(cRecordFile& file) override;
  bool Load(cRecordFile& file) override;
  void Commit() override;

 private:
  cStageData& live_;
  cStageData& header_;
  std::unique_ptr<cStageData> scratch_;
};

bool SaveReplayFile(cReplay& replay, const std::string& path, cStageData& live, cStageData& header,
                    cProgress& progress);
bool LoadReplayFile(cReplay& replay, const std::string& path, cStageData& live, cStageData& header,
                    cProgress& progress);
