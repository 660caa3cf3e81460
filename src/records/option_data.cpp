/*
 * Holds the global options record and reads and writes it through the user-file helpers. The
 * record registers four integers and the name as its fields. Loading goes into a scratch copy, so
 * OptionData changes only when the whole file was read.
 */
#include "records/option_data.h"

#include <algorithm>

#include "data/tables/path_table.h"
#include "records/user_files.h"

cOptionData OptionData;

cOptionData::cOptionData() : m_strName("aaa") { RegisterFields(kDataVersion); }

void cOptionData::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&m_nColourSet);
  AddField4(&m_nMusic);
  AddField4(&m_nVolume);
  AddField4(&m_nRegisterMode);
  AddStringField(&m_strName);
}

void cOptionData::ClampToTables() {
  m_nColourSet = std::clamp(m_nColourSet, 0, kColourSetCount - 1);
  m_nVolume = std::clamp(m_nVolume, 0, kVolumeStepCount - 1);
  m_nRegisterMode = std::clamp(m_nRegisterMode, 0, kRegisterModeCount - 1);
}

bool LoadOptionFile() {
  cOptionData scratch;
  const UserFileRead read =
      ReadUserFile(PathTable[kPathOption], [&](cRecordFile& file) { return scratch.Load(file); });
  if (read == UserFileRead::Loaded) {
    OptionData.m_nColourSet = scratch.m_nColourSet;
    OptionData.m_nMusic = scratch.m_nMusic;
    OptionData.m_nVolume = scratch.m_nVolume;
    OptionData.m_nRegisterMode = scratch.m_nRegisterMode;
    OptionData.m_strName = scratch.m_strName;
  }
  // Runs after a failed read too, over the values OptionData already held.
  OptionData.ClampToTables();
  return read == UserFileRead::Loaded;
}

bool SaveOptionFile() {
  return SaveUserFile(PathTable[kPathOption], [](cRecordFile& file) { return OptionData.Save(file); });
}
