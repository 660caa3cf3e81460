/*
 * Keeps a stage's rankings as nested records. A cRanking holds one cRankTable per ranking kind,
 * and each table holds cRankEntry records, each with a used flag, a score and a name. Read and
 * Write nest the same way: record fields, then a 32-bit count, then each child. Insert keeps a
 * table sorted by its order and at a fixed length. The free functions build a file path from play
 * mode, stage name and course, and load or save a cRanking through the user-file helpers.
 */
#include "records/ranking.h"

#include <strings.h>

#include <cstdio>
#include <string_view>

#include "base/log.h"
#include "base/path_helpers.h"
#include "base/format.h"
#include "data/tables/path_table.h"
#include "records/progress.h"
#include "records/user_files.h"

// The ranking of the stage being played, shared by the game code.
cRanking Ranking;

namespace {
// Per-kind m_bHigherBetter values used by Reset and for tables a file lacks; kind 2 gets 0, so
// FindInsertPos puts lower scores first in it.
constexpr std::int32_t kDefaultOrder[kRankingKindCount] = {1, 1, 0, 1, 1};
// An entry is two record bodies' worth of counts at least.
constexpr std::size_t kMinEntrySize = cRecord::kMinRecordBodySize;
}  // namespace

cRankEntry::cRankEntry() { RegisterFields(CurrentVersion); }

void cRankEntry::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&m_bUsed);
  AddField4(&m_nScore);
  AddStringField(&m_strName);
}

cRankTable::cRankTable() {
  RegisterFields(CurrentVersion);
  Reset();
}

void cRankTable::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&m_bHigherBetter);
}

bool cRankTable::Read(cRecordFile& file) {
  if (!cRecord::Load(file)) return false;
  std::uint32_t count;
  if (!file.ReadCount(count, kMinEntrySize)) return false;
  // Entries are loaded in place, so a failure part-way leaves this table partly loaded;
  // cRanking::Read reads into temporary tables, so the live ranking is not touched then.
  m_vecEntry.assign(count, cRankEntry());
  for (cRankEntry& entry : m_vecEntry)
    if (!entry.Load(file)) return false;
  return true;
}

bool cRankTable::Write(cRecordFile& file) {
  cRecord::Save(file);
  file.WriteU32(static_cast<std::uint32_t>(m_vecEntry.size()));
  for (cRankEntry& entry : m_vecEntry) entry.Save(file);
  return true;
}

void cRankTable::Reset() {
  m_bHigherBetter = 0;
  m_vecEntry.resize(kRankEntries);
}

int cRankTable::FindInsertPos(std::int32_t score) const {
  for (size_t i = 0; i < m_vecEntry.size(); ++i) {
    const cRankEntry& e = m_vecEntry[i];
    if (!e.m_bUsed) return static_cast<int>(i);
    // The first unused slot ends the search. Because the comparison is strict, a higher-better
    // table 90, 80, 80 given a new 80 returns 3, below both equal scores.
    if (m_bHigherBetter ? score > e.m_nScore : score < e.m_nScore) return static_cast<int>(i);
  }
  return -1;
}

void cRankTable::Insert(const std::string& name, std::int32_t score) {
  const int p = FindInsertPos(score);
  cRankEntry entry;
  entry.m_bUsed = 1;
  entry.m_strName = name;
  entry.m_nScore = score;
  // Insert then pop_back keeps the length: 20 entries become 21 and the last one falls off. With p
  // of -1 the new entry is pushed and popped at once, so the table is unchanged.
  if (p >= 0 && p < static_cast<int>(m_vecEntry.size()))
    m_vecEntry.insert(m_vecEntry.begin() + p, entry);
  else
    m_vecEntry.push_back(entry);
  m_vecEntry.pop_back();
}

cRanking::cRanking() { Reset(); }

void cRanking::Reset() {
  m_vecTable.assign(kRankingKindCount, cRankTable());
  // Copies kDefaultOrder into each fresh table; cRankTable's own Reset leaves order 0.
  for (int k = 0; k < kRankingKindCount; ++k) m_vecTable[static_cast<size_t>(k)].m_bHigherBetter = kDefaultOrder[k];
}

bool cRanking::Read(cRecordFile& file) {
  if (!cRecord::Load(file)) return false;
  std::uint32_t count;
  // The least a table can take: its record body plus the 32-bit entry count cRankTable::Write
  // adds.
  if (!file.ReadCount(count, kMinRecordBodySize + 4)) return false;
  std::vector<cRankTable> tables(count);
  for (cRankTable& table : tables)
    if (!table.Read(file)) return false;
  // Every version ends with five tables of 20 entries; a missing table
  // takes its kind's order.
  const size_t read = tables.size();
  // A file with three tables gets tables 3 and 4 default-constructed here, with orders 1 and 1
  // from kDefaultOrder. Tables beyond five are dropped.
  tables.resize(kRankingKindCount);
  for (size_t k = read; k < tables.size(); ++k) tables[k].m_bHigherBetter = kDefaultOrder[k];
  // Files of version 180 or older get tables 3 and 4 forced to higher-better, whatever order was
  // read.
  if (file.Version() <= 180) tables[3].m_bHigherBetter = tables[4].m_bHigherBetter = 1;
  // Entries read beyond 20 are dropped, and short tables gain empty entries.
  for (cRankTable& table : tables) table.m_vecEntry.resize(kRankEntries);
  m_vecTable = std::move(tables);
  return true;
}

bool cRanking::Write(cRecordFile& file) {
  cRecord::Save(file);
  file.WriteU32(static_cast<std::uint32_t>(m_vecTable.size()));
  for (cRankTable& table : m_vecTable) table.Write(file);
  return true;
}

bool MakeRankingPath(std::string& out, int playMode, const std::string& stageName, int courseFlag,
                     int courseVar, int courseValue) {
  // PathTable is indexed at kPathRankingStory plus the mode, so only modes 0 to 2 are accepted.
  if (playMode < 0 || playMode > 2) return false;
  std::string name = stageName;
  if (playMode == 0) AddCourseSuffix(name, courseFlag, courseVar, courseValue);
  // Stripping runs after the course suffix is added, so only the file-name part reaches the folder
  // path.
  StripDirectory(name);
  std::string path = StrFormat("%s%s%s", PathTable[kPathRankingStory + playMode], name.c_str(), FileExtTable[3]);
  if (!IsInsideUserData(path)) {
    GameLog("ranking path outside user_data refused: %s", path.c_str());
    return false;
  }
  out = path;
  return true;
}

bool IsRankingFileName(const std::string& name) {
  const std::string_view extension = FileExtTable[3];
  if (name.size() < extension.size() ||
      strcasecmp(name.c_str() + name.size() - extension.size(), extension.data()) != 0)
    return false;
  const std::string stage = name.substr(0, name.size() - extension.size());
  if (stage.empty() || stage.back() == '.') return true;
  // The course suffix alone: the numbers read back must write it again.
  int var = 0, value = 0;
  // sscanf stops after the second number. Extra text, or numbers spelled differently, pass only if
  // AddCourseSuffix writes back the exact same stage string.
  if (std::sscanf(stage.c_str(), "_c%d_%d", &var, &value) != 2) return false;
  std::string suffix;
  AddCourseSuffix(suffix, 1, var, value);
  return stage == suffix;
}

bool LoadRankingFile(cRanking& ranking, int playMode, const std::string& stageName, int courseFlag,
                     int courseVar, int courseValue) {
  std::string path;
  cRanking scratch;
  // Reading into scratch means a failed read never leaves the caller's ranking half-filled.
  if (MakeRankingPath(path, playMode, stageName, courseFlag, courseVar, courseValue) &&
      ReadUserFile(path, [&](cRecordFile& file) { return scratch.Read(file); }) == UserFileRead::Loaded) {
    ranking = scratch;
    return true;
  }
  // Both a refused path and an unread file end here with default tables.
  ranking.Reset();
  return false;
}

bool SaveRankingFile(cRanking& ranking, int playMode, const std::string& stageName, int courseFlag,
                     int courseVar, int courseValue) {
  std::string path;
  if (!MakeRankingPath(path, playMode, stageName, courseFlag, courseVar, courseValue)) return false;
  // Writes straight from the caller's ranking; on failure nothing is reset.
  return SaveUserFile(path, [&](cRecordFile& file) { return ranking.Write(file); });
}
