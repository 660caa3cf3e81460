/*
 * Defines sword types and the parts of their swing as version-gated records. A sword type's part
 * list follows its record in the file; the list is cleared before reading and written after the
 * base record.
 */
#include "data/database/sword.h"

#include "data/database/element_list.h"
#include "data/database/media_entries.h"

cEdSwordPart::cEdSwordPart() {
  Clear();
  mirrorX = 1;
}

void cEdSwordPart::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  AddField4(&x);
  AddField4(&y);
  // Files before version 138 store no mirror fields, so parts keep mirrorX 1 and mirrorY 0.
  if (version >= 138) {
    AddField4(&mirrorX);
    AddField4(&mirrorY);
  }
  AddField4(&side);
  AddField4(&srcX);
  AddField4(&srcY);
  AddField4(&width);
  AddField4(&height);
  AddField4(&duration);
}

cEdSwordType::cEdSwordType() { SetDefaults(); }

void cEdSwordType::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  if (version >= 151) AddField4(&reserved);
  AddStringField(&name);
  AddStringField(&picture0);
  AddStringField(&picture1);
}

void cEdSwordType::SetDefaults() {
  Clear();
  parts.assign(1, cEdSwordPart());
  // The single default part lasts 1 instead of the cleared 0.
  parts[0].duration = 1;
}

bool cEdSwordType::Load(cRecordFile& file) {
  if (!cRecord::Load(file) || !ReadElementList(file, parts, cEdSwordPart())) return false;
  ResetOldReserved(file, reserved);
  return true;
}

bool cEdSwordType::Save(cRecordFile& file) {
  cRecord::Save(file);
  return WriteElementList(file, parts);
}
