/*
 * Sets the field layouts of the system data's three sub-records and loads the two that need more
 * than their base fields. cStatusItem adds fields by file version and gives old files a number
 * value. cRankingRule stores its kinds list after the base fields.
 */
#include "data/system/system_records.h"

#include "data/list_io.h"

cStatusItem::cStatusItem() { Clear(); }

void cStatusItem::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  AddField4(&shown);
  AddField4(&icon);
  AddField4(&width);
  if (version >= 204) AddField4(&number);
  if (version >= 587) {
    AddField4(&threshold);
    AddField4(&percent);
  }
  AddStringField(&label);
}

bool cStatusItem::Load(cRecordFile& file) {
  if (!cRecord::Load(file)) return false;
  // Files before 204 hold no number field, so their HP and SP values are drawn as numbers.
  if (file.Version() < 204) number = 1;
  return true;
}

cRankingRule::cRankingRule() {
  Clear();
  // A new rule has five kinds, all off.
  kinds.assign(5, 0);
}

void cRankingRule::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&on);
}

bool cRankingRule::Load(cRecordFile& file) {
  return cRecord::Load(file) && ReadByteList(file, kinds);
}

bool cRankingRule::Save(cRecordFile& file) {
  cRecord::Save(file);
  WriteByteList(file, kinds);
  return true;
}

cIniKey::cIniKey() { Clear(); }

cIniKey::cIniKey(const char* keyName, std::int32_t numberDefault) : cIniKey() {
  key = keyName;
  number = numberDefault;
}

void cIniKey::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&kind);
  AddField4(&number);
  AddStringField(&key);
  AddStringField(&text);
}
