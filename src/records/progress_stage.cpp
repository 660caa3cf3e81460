// The stage name and record key, stage results, the variables around an
// attempt, the next round of the map and the shown ranking kind.
#include <algorithm>
#include <cstdint>

#include "base/checked_at.h"
#include "base/format.h"
#include "data/data_context.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"
#include "records/shell_queries.h"
#include "records/number_text.h"
#include "records/progress.h"

namespace {
cSystemData& System() { return *CurrentData().systemData; }
constexpr int kRankingKinds = 5;
}  // namespace

// Does nothing when the flag is 0. Otherwise a trailing dot moves after the suffix, which is the
// variable as at least three zero-padded digits plus the value: "stage." with variable 7 and value
// 2 gives "stage_c007_2.".
void AddCourseSuffix(std::string& text, int courseFlag, int courseVar, int courseValue) {
  if (courseFlag == 0) return;
  const bool dot = !text.empty() && text.back() == '.';
  if (dot) text.pop_back();
  std::string number;
  FormatNumber(number, courseVar, 3, true);
  AppendFormat(text, "_c%s_%d", number.c_str(), courseValue);
  if (dot) text += '.';
}

// Stores the course values, then cuts the path to the stage name ending in a dot; that name is
// also the record key before the course suffix.
void cProgress::SetStageName(const char* path, int courseFlag, int courseVar, int courseValue) {
  std::string name = path ? path : "";
  m_bCourse = courseFlag;
  m_nCourseVar = courseVar;
  m_nCourseValue = courseValue;
  StageChain = 0;
  // '-', '1' and '.' are never the trail byte of a double-byte character.
  size_t chain = std::string::npos;
  // Scans backwards from the second-to-last character for the last "-1". If found, the name is cut
  // there and given a dot, and the stage is marked as part of a chain: "cave-1.stg" becomes
  // "cave." with StageChain 1.
  for (size_t i = name.size() >= 2 ? name.size() - 2 : std::string::npos; i != std::string::npos; --i) {
    if (name[i] == '-' && name[i + 1] == '1') {
      chain = i;
      break;
    }
  }
  if (chain != std::string::npos) {
    StageChain = 1;
    name = name.substr(0, chain) + ".";
  } else {
    // Without a "-1" the name keeps everything up to and including its last dot, so "cave.stg"
    // gives "cave."; a name with no dot becomes empty.
    const size_t dot = name.rfind('.');
    name = dot == std::string::npos ? std::string() : name.substr(0, dot + 1);
  }
  m_strStageName = name;
  m_strRecordKey = name;
  AddCourseSuffix(m_strRecordKey, courseFlag, courseVar, courseValue);
}

// Results are matched by key. A new key appends a result and adds its score to the best total. A
// known key changes only on a higher score, and the total then grows by the difference: best 300
// and new 450 add 150. Sums are clamped to the int range.
void cProgress::RecordStageResult(const std::string& stageName, const std::string& key, int courseFlag,
                                  int courseVar, int courseValue, int score) {
  auto found = std::find_if(m_vecStageResult.begin(), m_vecStageResult.end(),
                            [&](const cStageResult& r) { return r.m_strKey == key; });
  if (found == m_vecStageResult.end()) {
    cStageResult result;
    result.m_strStageName = stageName;
    result.m_strKey = key;
    result.m_bCourse = courseFlag;
    result.m_nCourseVar = courseVar;
    result.m_nCourseValue = courseValue;
    result.m_nBestScore = score;
    m_vecStageResult.push_back(result);
    m_nBestTotal = ClampToInt(std::int64_t{m_nBestTotal} + score);
    return;
  }
  if (found->m_nBestScore >= score) return;
  m_nBestTotal = ClampToInt(std::int64_t{m_nBestTotal} + (std::int64_t{score} - found->m_nBestScore));
  found->m_nBestScore = score;
}

int cProgress::FindBestScore(const std::string& key) const {
  for (const cStageResult& r : m_vecStageResult)
    if (r.m_strKey == key) return r.m_nBestScore;
  // A key with no result scores 0.
  return 0;
}

void cProgress::ClearStageTallies() {
  m_nStageScore = 0;
  m_nTimeTally = 0;
  m_nClearTimeTally = 0;
  m_nHpTally = 0;
  m_nSpTally = 0;
}

// Recomputes the best total from only the results whose stage is on the current world map.
void cProgress::SumTotal() {
  std::int64_t total = 0;
  for (const cStageResult& r : m_vecStageResult)
    if (WorldMap.IsStageOnMap(r.m_strStageName, r.m_bCourse != 0, r.m_nCourseVar, r.m_nCourseValue))
      total += r.m_nBestScore;
  m_nBestTotal = ClampToInt(total);
}

void cProgress::SaveVariables() {
  m_vecSavedVariable = m_vecVariable;
  m_nSavedLivesLeft = m_nLivesLeft;
  m_nSavedStageScore = m_nStageScore;
}

// Flag 1 brings back the saved variables and lives. Otherwise the variables come back only when
// the system data asks for it for how the game was started: a stage file, or play mode 0, 1 or 2,
// with any other mode restoring them. The stage score is restored in both cases and returned.
int cProgress::RestoreVariables(int flag) {
  if (flag == 1) {
    m_vecVariable = m_vecSavedVariable;
    m_nLivesLeft = m_nSavedLivesLeft;
  } else {
    const cSystemData& system = System();
    bool restore;
    if (StartedWithStageFile()) {
      restore = system.m_bFileResetVars != 0;
    } else {
      switch (CurrentPlayMode()) {
        case 0: restore = system.m_bStoryResetVars != 0; break;
        case 1: restore = system.m_bChallengeResetVars != 0; break;
        case 2: restore = system.m_bFreeResetVars != 0; break;
        default: restore = true; break;
      }
    }
    if (restore) m_vecVariable = m_vecSavedVariable;
  }
  m_nStageScore = m_nSavedStageScore;
  return m_nStageScore;
}

void cProgress::StartNextRound() {
  // The restart count stops at INT32_MAX instead of overflowing; all switches go off except switch
  // 0.
  if (m_nMapRestarts < INT32_MAX) ++m_nMapRestarts;
  std::fill(m_vecSwitch.begin(), m_vecSwitch.end(), 0);
  CheckedAt(m_vecSwitch, 0) = 1;
  m_nMapX = WorldMap.startX;
  m_nMapY = WorldMap.startY;
}

// With steps 0 the kind moves forward to the first enabled kind, starting with itself. Otherwise
// it moves |steps| times to the next or previous enabled kind, wrapping over the five kinds.
void cProgress::StepRankingKind(int playMode, int steps) {
  const std::vector<std::uint8_t>& kinds = CheckedAt(System().m_vecRankingRule, playMode).kinds;
  auto enabled = [&](int kind) {
    return kind >= 0 && kind < kRankingKinds && static_cast<size_t>(kind) < kinds.size() &&
           kinds[static_cast<size_t>(kind)] != 0;
  };
  int count = 0;
  for (int k = 0; k < kRankingKinds; ++k) count += enabled(k) ? 1 : 0;
  // With nothing enabled the kind stays as it is, and the search loops below never start.
  if (count == 0) return;
  auto next = [](int k) { return k >= kRankingKinds - 1 ? 0 : k + 1; };
  auto previous = [](int k) { return k <= 0 ? kRankingKinds - 1 : k - 1; };
  int& kind = m_nRankingKind;
  // After the first step the kind cycles through the enabled ones.
  std::int64_t repeats = steps < 0 ? -std::int64_t{steps} : steps;
  // Steps past a full cycle are reduced: with 3 kinds enabled, 7 steps become 1 + 6 % 3 = 1.
  if (repeats > count) repeats = 1 + (repeats - 1) % count;
  if (steps == 0) {
    while (!enabled(kind)) kind = next(kind);
    return;
  }
  for (std::int64_t i = 0; i < repeats; ++i) {
    do {
      kind = steps > 0 ? next(kind) : previous(kind);
    } while (!enabled(kind));
  }
}
