/*
 * Keeps the options record: name "aaa" by default, fields registered in file order, and colour set
 * and volume clamped into their table ranges.
 */
#include "front/option_data.h"

#include <algorithm>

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
}
