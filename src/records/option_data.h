// user_data\Option.dat: what the player sets in the options scene (colour
// set of 8-bit mode, music on or off, sound volume, ranking registration
// mode and the registered name).
#pragma once

#include <string>

#include "base/record.h"

class cOptionData : public cRecord {
 public:
  cOptionData();
  void RegisterFields(std::uint32_t version) override;
  // Values from a file that would index past their tables are brought to
  // the nearest entry (in memory only; the file stays as it is).
  void ClampToTables();

  std::int32_t m_nColourSet = 0;   // 0..23
  std::int32_t m_nMusic = 1;       // 1: music plays
  std::int32_t m_nVolume = 7;      // 0..10, a step of DSVolumeSteps
  std::int32_t m_nRegisterMode = 0;
  std::string m_strName;           // registered name, up to 3 characters
};

extern cOptionData OptionData;

constexpr int kColourSetCount = 24;
constexpr int kVolumeStepCount = 11;
constexpr int kRegisterModeCount = 4;

// user_data\Option.dat into OptionData through the user-file reader (a
// damaged file is reported once and kept aside before the next save; the
// defaults stay), then clamped to the tables. True when it was read.
bool LoadOptionFile();
// OptionData written through the user-file writer.
bool SaveOptionFile();
