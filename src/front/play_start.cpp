/*
 * Begins play from a stage file. The path is length-checked, the shared progress is reset, and the
 * stage is loaded into the shared snapshot and hero definition. Progress then gets its clear and
 * part numbers, its lives and the relative stage name.
 */
#include "front/play_start.h"

#include <cstdint>

#include "base/checked_at.h"
#include "base/log.h"
#include "base/path_helpers.h"
#include "data/data_context.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "records/progress.h"
#include "records/shell_queries.h"

namespace {
constexpr std::size_t kPathCapacity = 259;
}

bool StartStageFileSession(const std::string& path, int resolve) {
  // Progress is reset here as well, so a refused path leaves no earlier session's state behind.
  if (path.size() > kPathCapacity) {
    GameLog("stage path longer than %zu characters refused: %.60s...", kPathCapacity, path.c_str());
    Progress.Reset();
    return false;
  }
  std::string copy = path;
  Progress.Reset();
  if (!LoadStageFile(copy.c_str(), resolve, &StageSnapshot, &HeroDef)) return false;
  Progress.m_nClearNumber = 1;
  Progress.m_nPartNumber = 1;
  const cSystemData& system = *CurrentData().systemData;
  if (StartedWithStageFile() || CheckedAt(system.m_vecInfiniteLives, 2)) {
    Progress.m_nLivesAtStart = Progress.m_nLivesLeft = kUnlimitedLives;
  } else {
    Progress.m_nLivesAtStart = CheckedAt(system.m_vecLives, 2);
    // Lives left is one below the start count, and the guard keeps the subtraction from
    // overflowing at INT32_MIN.
    Progress.m_nLivesLeft = Progress.m_nLivesAtStart - (Progress.m_nLivesAtStart == INT32_MIN ? 0 : 1);
  }
  ToRelativePath(copy);
  Progress.SetStageName(copy.c_str(), 0, 0, 0);
  return true;
}
