/*
 * Defines the three global progress records and how a progress is serialised. Read loads the
 * registered fields and the save time, then the carry flags, hero statuses, stage results,
 * courses, switches and variables. After that come Upgrade for older versions, Validate against
 * the world map and system data, and FixListSizes. Write mirrors that order, choosing the layout
 * by the file's version. Reset and ResetProgressForNewGame set up a fresh game.
 */
#include "records/progress.h"

#include <algorithm>

#include "base/checked_at.h"
#include "data/data_context.h"
#include "data/list_io.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"
#include "records/save_slots.h"

cProgress Progress;
cProgress StartProgress;
cProgress PrevStartProgress;

namespace {

// Reads the eight SYSTEMTIME words in member order into a local and copies it only after all eight
// succeed, so a short file leaves time unchanged.
bool ReadSaveTime(cRecordFile& file, SYSTEMTIME& time) {
  SYSTEMTIME read{};
  for (WORD* w : {&read.wYear, &read.wMonth, &read.wDayOfWeek, &read.wDay, &read.wHour,
                  &read.wMinute, &read.wSecond, &read.wMilliseconds})
    if (!file.ReadU16(*w)) return false;
  time = read;
  return true;
}

void WriteSaveTime(cRecordFile& file, const SYSTEMTIME& time) {
  for (WORD w : {time.wYear, time.wMonth, time.wDayOfWeek, time.wDay, time.wHour, time.wMinute,
                 time.wSecond, time.wMilliseconds})
    file.WriteU16(w);
}

cSystemData& System() { return *CurrentData().systemData; }

// Lives left besides the one in play.
std::int32_t OneLifeTaken(std::int32_t lives) { return lives == INT32_MIN ? lives : lives - 1; }

}  // namespace

cProgress::cProgress() { Reset(); }

// Each field is registered only when the file version is at least its second argument, so older
// files are read without fields they never held. At version 700 the three course fields (from 758)
// are skipped and keep what the object held.
void cProgress::RegisterFields(std::uint32_t v) {
  ClearFieldTables();
  auto field = [&](std::int32_t& member, std::uint32_t from) {
    if (v >= from) AddField4(&member);
  };
  field(m_bHeroStored, 0);
  field(m_nMapX, 0);
  field(m_nMapY, 0);
  field(m_nMapEntryStored, 0);
  field(m_nMapRestarts, 0);
  field(m_bCourse, 758);
  field(m_nCourseVar, 758);
  field(m_nCourseValue, 758);
  field(m_nClearNumber, 0);
  field(m_nPartNumber, 0);
  field(m_nLivesAtStart, 0);
  field(m_nLivesLeft, 0);
  field(m_nPartScore, 0);
  field(m_nStageScore, 0);
  field(m_nBestTotal, 0);
  field(m_nTimeTally, 0);
  field(m_nClearTimeTally, 0);
  field(m_nHpTally, 182);
  field(m_nSpTally, 182);
  field(StageChain, 0);
  field(StageBgmIndex, 0);
  field(m_bBgmLoop, 166);
  field(m_nMapFacing, 194);
  field(ReturnToMap, 190);
  field(m_nPrevMapX, 191);
  field(m_nPrevMapY, 191);
  field(m_nCoursesOpen, 0);
  field(m_nSaveSlot, 0);
  field(m_bAutoSave, 169);
  field(m_bRankingPanel, 0);
  field(m_nRankingKind, 0);
  field(m_bNextStart, 678);
  field(m_nNextStartX, 678);
  field(m_nNextStartY, 678);
  field(m_nNextStartFacing, 679);
  AddStringField(&m_strStageName);
  if (v >= 724) AddStringField(&m_strRecordKey);
  AddStringField(&m_strPlayerName);
}

bool cProgress::Read(cRecordFile& file) {
  const std::uint32_t v = file.Version();
  bool ok = cRecord::Load(file) && ReadSaveTime(file, m_SaveTime);
  if (ok && v > 500) ok = ReadIntList(file, m_vecCarryFlags);
  // The lists grow one element read at a time: a damaged count allocates no more than the file holds.
  ok = ok && LoadRecordList(file, m_vecHeroStatus) && LoadRecordList(file, m_vecStageResult) &&
       LoadRecordList(file, m_vecCourse) && ReadIntList(file, m_vecSwitch) && ReadIntList(file, m_vecVariable);
  if (!ok) {
    file.Fail();
    return false;
  }
  // Zeroed after every read, as Write also stores 0 here.
  m_nMapEntryStored = 0;
  if (v < kDataVersion) Upgrade(v);
  Validate();
  FixListSizes();
  return true;
}

void cProgress::Upgrade(std::uint32_t v) {
  if (v < 166) m_bBgmLoop = 1;
  if (v < 169) m_bAutoSave = 0;
  if (v < 182) m_nHpTally = m_nSpTally = 0;
  if (v < 190) ReturnToMap = 0;
  if (v <= 190) m_nPrevMapX = m_nPrevMapY = 0;
  if (v < 194) m_nMapFacing = 0;
  // Files of 500 and older hold no carry flags, so every item counts as stored.
  if (v <= 500) m_vecCarryFlags.assign(kCarryItems, 1);
  if (v < 754) {
    // Those files held 1000 variables; the one added since starts at 0, so
    // the flows of an old save can read it.
    m_vecVariable.resize(1000, 0);
    // The first resize keeps at most 1000 entries and pads a shorter list; the second then adds
    // the new variable at 0.
    m_vecVariable.resize(kVariableCount, 0);
    m_vecSavedVariable.assign(kVariableCount, 0);
  }
  if (v < 804 && !m_vecSwitch.empty()) m_vecSwitch[0] = 1;
}

void cProgress::FixListSizes() {
  m_vecCarryFlags.resize(kCarryItems, 0);
  // An empty hero list gets one entry so index 0 can be looked up.
  if (m_vecHeroStatus.empty()) ResizeHeroStatus(1);
  m_vecSwitch.resize(kSwitchCount, 0);
  m_vecSwitch[0] = 1;
  // Flows read any of the common variables; a longer list stays as stored.
  if (m_vecVariable.size() < kVariableCount) m_vecVariable.resize(kVariableCount, 0);
  // The auto-save writes into this slot: a stored number outside the slots
  // means no slot.
  if (m_nSaveSlot < 0 || m_nSaveSlot >= kSaveSlots) m_nSaveSlot = -1;
}

bool cProgress::Write(cRecordFile& file) {
  Validate();
  const std::uint32_t v = file.Version();
  // Zeroed before saving, so the file holds 0 here.
  m_nMapEntryStored = 0;
  cRecord::Save(file);
  WriteSaveTime(file, m_SaveTime);
  // Readers of 500 and older skip the flags; only an older layout leaves them out.
  if (v > 500) WriteIntList(file, m_vecCarryFlags);
  SaveRecordList(file, m_vecHeroStatus);
  SaveRecordList(file, m_vecStageResult);
  SaveRecordList(file, m_vecCourse);
  WriteIntList(file, m_vecSwitch);
  WriteIntList(file, m_vecVariable);
  return true;
}

void cProgress::Validate() {
  // A coordinate at or past the map's width or height moves to the map's start position.
  if (m_nMapX >= WorldMap.width) m_nMapX = WorldMap.startX;
  if (m_nMapY >= WorldMap.height) m_nMapY = WorldMap.startY;
  // A negative course count counts as 0. The course list is cut or padded to the count, and the
  // open count is capped by it.
  const int courses = std::max(0, System().m_nCourseCount);
  m_vecCourse.resize(static_cast<size_t>(courses));
  if (m_nCoursesOpen > courses) m_nCoursesOpen = courses;
}

void cProgress::Reset() {
  Clear();
  m_vecCarryFlags.assign(kCarryItems, 0);
  // Resizing to 0 first discards every old status, so the one left is default-constructed rather
  // than the previous first entry.
  ResizeHeroStatus(0);
  ResizeHeroStatus(1);
  m_vecSwitch.assign(kSwitchCount, 0);
  m_vecSwitch[0] = 1;
  m_vecVariable.assign(kVariableCount, 0);
  m_vecStageResult.clear();
  m_vecCourse.clear();
  m_nCoursesOpen = 1;
  m_nSaveSlot = -1;
  m_strPlayerName = "aaa";
}

void cProgress::ResizeHeroStatus(int n) { m_vecHeroStatus.resize(static_cast<size_t>(std::max(0, n))); }

void ResetProgressForNewGame() {
  Progress.Reset();
  Progress.m_nMapX = WorldMap.startX;
  Progress.m_nMapY = WorldMap.startY;
  Progress.m_nMapRestarts = 0;
  cSystemData& system = System();
  if (CheckedAt(system.m_vecInfiniteLives, 0)) {
    // Unlimited lives set both counts to kUnlimitedLives, with no life taken.
    Progress.m_nLivesAtStart = Progress.m_nLivesLeft = kUnlimitedLives;
  } else {
    Progress.m_nLivesAtStart = CheckedAt(system.m_vecLives, 0);
    Progress.m_nLivesLeft = OneLifeTaken(Progress.m_nLivesAtStart);
  }
}
