/*
 * Writes and reads replay files as one sequence: stage section, replay record, then progress. It
 * also proposes a file name for a new replay. Loading works on scratch copies and changes the live
 * stage, replay and progress only after ReadUserFile reports the whole file loaded.
 */
#include "records/replay_file.h"

#include "base/format.h"
#include "base/log.h"
#include "base/path_helpers.h"
#include "records/progress.h"
#include "records/replay.h"
#include "records/user_files.h"
#include "platform/os/files.h"
#include "platform/os/local_time.h"

namespace {
// Replay files before this version end after the replay record.
constexpr std::uint32_t kLastVersionWithoutProgress = 172;
constexpr int kLastNumberedName = 999;
}  // namespace

bool SaveReplayFile(cReplay& replay, const std::string& path, cReplayStageSection& stage,
                    cProgress& progress) {
  return SaveUserFile(path, [&](cRecordFile& file) {
    file.Reserve(replay.WrittenSize());
    // This order must match LoadReplayFile; the reserve uses the replay's size only.
    return stage.Save(file) && replay.Write(file) && progress.Write(file);
  });
}

bool LoadReplayFile(cReplay& replay, const std::string& path, cReplayStageSection& stage,
                    cProgress& progress) {
  cReplay scratchReplay;
  // A copy of the live progress, so a failed read leaves the caller's progress as it was.
  cProgress scratchProgress = progress;
  bool withProgress = false;
  std::uint32_t version = 0;
  const UserFileRead read = ReadUserFile(path, [&](cRecordFile& file) {
    // Captured inside the callback because the version and progress rule are used after the file
    // is closed.
    version = file.Version();
    withProgress = version > kLastVersionWithoutProgress;
    return stage.Load(file) && scratchReplay.Read(file) && (!withProgress || scratchProgress.Read(file));
  });
  if (read != UserFileRead::Loaded) return false;
  stage.Commit();
  replay.Assign(scratchReplay);
  // Assign keeps the old playback position, so the replay is rewound after the version is set.
  replay.m_nFileVersion = version;
  replay.RewindPlayback();
  // A file without progress was recorded when playback started every part
  // from a stage score and tallies of 0: so it still does.
  if (withProgress) progress = scratchProgress;
  else progress.ClearStageTallies();
  return true;
}

bool MakeReplayFileName(std::string& out, const std::string& stageName) {
  out.clear();
  // No stage name (a stage path without a '.'): nothing is proposed, the
  // player names the file.
  if (stageName.empty()) return true;
  std::string name = stageName;
  StripDirectory(name);
  AddCourseSuffix(name, Progress.m_bCourse, Progress.m_nCourseVar, Progress.m_nCourseValue);
  std::string path = StrFormat("user_data\\rpl4\\%s", name.c_str());
  StripExtension(path);
  SYSTEMTIME now;
  GetLocalTime(&now);
  path = StrFormat("%s__%04d__%02d_%02d__%02d_%02d.", path.c_str(), now.wYear, now.wMonth, now.wDay,
                   now.wHour, now.wMinute);
  std::string base;
  ChangeExtension(base, path, StrFormat("rpl4_%u", kDataVersion).c_str());
  std::string candidate = base;
  // Tries " (2)" upward while the name exists. If the 999th name also exists, the loop stops and
  // that name is still used.
  for (int n = 2; n <= kLastNumberedName && platform::FileExists(candidate); ++n)
    MakeNumberedName(candidate, base, n);
  // The check runs on the relative path, before it is made absolute.
  if (!IsInsideUserData(candidate)) {
    GameLog("replay path outside user_data refused: %s", candidate.c_str());
    return false;
  }
  ToAbsolutePath(candidate);
  out = candidate;
  return true;
}
