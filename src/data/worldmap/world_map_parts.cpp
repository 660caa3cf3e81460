/*
 * Defines the chip, event entry and event records of the world map. An event stores its own fields
 * and then its entry list, and a new event starts with one default entry whose number1 is 1.
 */
#include "data/worldmap/world_map_parts.h"

#include "data/database/element_list.h"

void cWorldChip::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&kept);
  AddField4(&blocked);
  AddField4(&picture);
  AddStringField(&name);
  AddStringField(&second);
}

cWorldEventEntry::cWorldEventEntry() { SetDefaults(); }

void cWorldEventEntry::SetDefaults() {
  Clear();
  number1 = 1;
}

void cWorldEventEntry::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  AddField4(&kind);
  AddField4(&icon);
  AddField4(&clearSwitch);
  AddField4(&passable);
  AddField4(&replayable);
  AddField4(&afterClear);
  AddField4(&progressSwitch);
  AddField4(&variable);
  AddField4(&value);
  AddField4(&comparison);
  // The field table depends on the file version: requiredTotal is read from 209 on, and the
  // numbering fields from 758 on.
  if (version >= 209) AddField4(&requiredTotal);
  if (version >= 758) {
    AddField4(&numbered);
    AddField4(&number1);
    AddField4(&number2);
  }
  AddStringField(&title);
  AddStringField(&stageFile);
}

bool cWorldEventEntry::Load(cRecordFile& file) {
  if (!cRecord::Load(file)) return false;
  // Set to zero because files up to version 208 never read this field.
  if (file.Version() <= 208) requiredTotal = 0;
  return true;
}

void cWorldEvent::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&x);
  AddField4(&y);
  AddStringField(&name);
}

void cWorldEvent::SetDefaults() {
  Clear();
  entries.assign(1, cWorldEventEntry());
}

bool cWorldEvent::Load(cRecordFile& file) {
  return cRecord::Load(file) && ReadElementList(file, entries, cWorldEventEntry());
}

bool cWorldEvent::Save(cRecordFile& file) {
  cRecord::Save(file);
  return WriteElementList(file, entries);
}
