/*
 * Keeps the story slot list and moves progress between memory and the slot and challenge files.
 * ScanSaveSlots reads each slot into a scratch progress only to learn its save time. LoadFromSlot
 * and LoadChallenge go through ReadProgressFile, which commits only a file read to its end, then
 * adjust the lives for their play mode. Saves stamp the local time before writing and put the old
 * stamp back on failure. A successful slot save also updates its list entry, so the menu needs no
 * rescan.
 */
#include "records/save_slots.h"

#include <strings.h>

#include <algorithm>
#include <string_view>

#include "base/checked_at.h"
#include "base/format.h"
#include "base/path_helpers.h"
#include "data/data_context.h"
#include "data/system/system_data.h"
#include "data/tables/path_table.h"
#include "records/number_text.h"
#include "records/progress.h"
#include "records/user_files.h"
#include "platform/os/local_time.h"

std::vector<cSaveSlotInfo> SaveSlotList(kSaveSlots);

cSaveSlotInfo::cSaveSlotInfo() { RegisterFields(CurrentVersion); }

void cSaveSlotInfo::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&m_bUsed);
  // The SYSTEMTIME is registered as 2-byte fields, as many as the struct holds 16-bit words.
  AddField2(&m_Time, sizeof(SYSTEMTIME) / 2);
}

void MakeSlotFileName(std::string& out, int slot) {
  std::string number;
  // Slot index s is numbered s + 1, two digits wide: index 0 names file 01 and index 98 names file
  // 99.
  FormatNumber(number, slot + 1, 2, true);
  FormatString(out, "%s%s.dat", PathTable[kPathStorySlot], number.c_str());
}

bool IsSlotFileName(const std::string& name) {
  std::string stem = PathTable[kPathStorySlot];
  StripDirectory(stem);
  constexpr std::string_view kExtension = ".dat";
  // digits is the length left between the stem and ".dat". The min keeps it at zero, not a wrapped
  // count, for short names. With a 5-character stem, an 11-character name leaves 11 - 9 = 2
  // digits.
  const size_t digits = name.size() - std::min(name.size(), stem.size() + kExtension.size());
  return digits >= 2 && strncasecmp(name.c_str(), stem.c_str(), stem.size()) == 0 &&
         std::all_of(name.begin() + stem.size(), name.begin() + stem.size() + digits,
                     [](char c) { return c >= '0' && c <= '9'; }) &&
         strcasecmp(name.c_str() + stem.size() + digits, kExtension.data()) == 0;
}

std::string SlotTimeText(const cSaveSlotInfo& info) {
  const SYSTEMTIME& t = info.m_Time;
  return StrFormat("%04d/%02d/%02d %02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
}

namespace {

// A progress file that is zero from end to end (space the disk gave but
// never filled) is damaged, not a save: the slot list shows it as used,
// dated 0000/00/00, and loading it reports the damage.
bool ReadProgressBody(cProgress& progress, cRecordFile& file) {
  const std::vector<std::uint8_t>& bytes = file.Bytes();
  if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) return false;
  return progress.Read(file);
}

}  // namespace

void ScanSaveSlots(std::vector<cSaveSlotInfo>& list) {
  cProgress scratch;
  std::string path;
  for (size_t s = 0; s < list.size(); ++s) {
    MakeSlotFileName(path, static_cast<int>(s));
    // Cleared for each slot so a file that fails before its time is read shows a zero time, not
    // the previous slot's.
    scratch.m_SaveTime = SYSTEMTIME{};
    const UserFileRead read = ReadUserFile(path, [&](cRecordFile& file) { return ReadProgressBody(scratch, file); });
    // Only Missing frees a slot: a Failed read still lists as used, with whatever time the scratch
    // got.
    list[s].m_bUsed = read == UserFileRead::Missing ? 0 : 1;
    list[s].m_Time = read == UserFileRead::Missing ? SYSTEMTIME{} : scratch.m_SaveTime;
  }
}

namespace {

cSystemData& System() { return *CurrentData().systemData; }

// Reads a progress file as a whole: the progress changes only when every
// byte of it was read.
bool ReadProgressFile(cProgress& progress, const std::string& path) {
  // Starts from a copy so that fields the file does not set keep their values, and a failed read
  // leaves the progress unchanged.
  cProgress scratch = progress;
  if (ReadUserFile(path, [&](cRecordFile& file) { return ReadProgressBody(scratch, file); }) != UserFileRead::Loaded)
    return false;
  progress = scratch;
  return true;
}

}  // namespace

void cProgress::ApplyLoadedLives(int playMode) {
  cSystemData& system = System();
  // A mode marked infinite in the system data sets both counts to unlimited. Otherwise an
  // unlimited count read from the file is replaced by the mode's starting lives.
  if (CheckedAt(system.m_vecInfiniteLives, playMode)) {
    m_nLivesAtStart = m_nLivesLeft = kUnlimitedLives;
  } else if (m_nLivesLeft == kUnlimitedLives) {
    m_nLivesLeft = CheckedAt(system.m_vecLives, playMode);
  }
}

bool cProgress::SaveToSlot(int slot) {
  cSaveSlotInfo& entry = CheckedAt(SaveSlotList, slot);
  if (slot < 0 || slot >= static_cast<int>(SaveSlotList.size())) return false;
  // The stamp is set before writing so the file carries it; on failure it is restored, keeping
  // memory matched to the file on disk.
  SYSTEMTIME previous = m_SaveTime;
  GetLocalTime(&m_SaveTime);
  std::string path;
  MakeSlotFileName(path, slot);
  if (!SaveUserFile(path, [&](cRecordFile& file) { return Write(file); })) {
    m_SaveTime = previous;
    return false;
  }
  // The list entry is updated here, so the menu shows the new time without calling ScanSaveSlots.
  entry.m_bUsed = 1;
  entry.m_Time = m_SaveTime;
  return true;
}

bool cProgress::LoadFromSlot(int slot) {
  std::string path;
  MakeSlotFileName(path, slot);
  if (!ReadProgressFile(*this, path)) return false;
  // Story slots take play mode 0's lives rules; the challenge file below takes mode 1's.
  ApplyLoadedLives(0);
  // A slot file copied by the user saves into the slot it was loaded from.
  m_nSaveSlot = slot;
  return true;
}

bool cProgress::LoadChallenge() {
  if (!ReadProgressFile(*this, PathTable[kPathChallenge])) return false;
  ApplyLoadedLives(1);
  return true;
}

bool cProgress::SaveChallenge() {
  return SaveUserFile(PathTable[kPathChallenge], [&](cRecordFile& file) { return Write(file); });
}
