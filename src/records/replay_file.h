// Replay files (user_data\rpl4\NAME__YYYY__MM_DD__hh_mm.rpl4_829): the stage
// data as it was played, the replay record, and the progress as it stood
// when the attempt started (files of version 172 and older have none).
#pragma once

#include <string>

#include "base/record_file.h"

class cReplay;
class cProgress;

// The stage section of a replay file.
class cReplayStageSection {
 public:
  virtual ~cReplayStageSection() = default;
  // Writes the live stage data in its replay form.
  virtual bool Save(cRecordFile& file) = 0;
  // Reads the section into a scratch copy; nothing live changes yet.
  virtual bool Load(cRecordFile& file) = 0;
  // The scratch copy becomes the live stage data, and the header copy is
  // refreshed from it.
  virtual void Commit() = 0;
};

// True when the file was written (a failure is shown naming the file).
bool SaveReplayFile(cReplay& replay, const std::string& path, cReplayStageSection& stage,
                    cProgress& progress);
// True when the whole file was read; only then do the stage data, the
// replay (rewound) and, above version 172, the progress change.
bool LoadReplayFile(cReplay& replay, const std::string& path, cReplayStageSection& stage,
                    cProgress& progress);

// The proposed absolute path of a replay of the stage, numbered " (2)" ..
// " (999)" while taken; empty for an empty stage name. False (out empty)
// for a name that would not stay inside user_data.
bool MakeReplayFileName(std::string& out, const std::string& stageName);
