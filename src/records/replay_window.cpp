/*
 * Connects the main window's replay file requests to the program's global replay, live stage,
 * stage snapshot and progress objects. When asked for the previous attempt, it uses that attempt's
 * replay and its start progress instead.
 */
#include "records/replay_window.h"

#include "data/stage/stage_data.h"
#include "records/progress.h"
#include "records/replay.h"
#include "records/replay_file.h"
#include "records/replay_stage.h"

bool MakeReplayFileName(std::string& path) { return MakeReplayFileName(path, Progress.m_strStageName); }

bool SaveReplayFile(const std::string& path, int previousAttempt) {
  // A non-zero previousAttempt picks the previous attempt's replay and the progress saved when
  // that attempt began.
  if (previousAttempt) return SaveReplayFile(PrevReplay, path, LiveStage, StageSnapshot, PrevStartProgress);
  return SaveReplayFile(Replay, path, LiveStage, StageSnapshot, StartProgress);
}

bool LoadReplayFile(const std::string& path) {
  return LoadReplayFile(Replay, path, LiveStage, StageSnapshot, Progress);
}
