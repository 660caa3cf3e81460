// The 99 story save slots (user_data\story\Story01.dat .. Story99.dat) and
// the list of what they hold, as the title and the world-map menu show it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"
#include "platform/os/win_types.h"

constexpr int kSaveSlots = 99;

// One slot-list entry; never written to a file.
class cSaveSlotInfo : public cRecord {
 public:
  cSaveSlotInfo();
  cSaveSlotInfo(const cSaveSlotInfo&) = default;
  cSaveSlotInfo& operator=(const cSaveSlotInfo&) = default;
  void RegisterFields(std::uint32_t version) override;

  std::int32_t m_bUsed = 0;
  SYSTEMTIME m_Time{};
};

extern std::vector<cSaveSlotInfo> SaveSlotList;

// "user_data\story\StoryNN.dat" of slot index s (NN = s + 1, two digits).
void MakeSlotFileName(std::string& out, int slot);
// Whether a file name (no folder) has the form of MakeSlotFileName's names,
// in any case.
bool IsSlotFileName(const std::string& name);
// Refreshes every entry from the slot files. A file that exists but does
// not load lists as used, with what time was read.
void ScanSaveSlots(std::vector<cSaveSlotInfo>& list);

// "YYYY/MM/DD hh:mm" of a slot's save time, as the list shows it.
std::string SlotTimeText(const cSaveSlotInfo& info);
