/*
 * Registers, loads and saves conditions and key conditions, and upgrades conditions written by
 * older versions. RegisterFields picks the layout by version. Load reads the base part and then,
 * for files before version 829, runs the fix-ups in version order, each one seeing the values left
 * by the one before. The list functions pass a default element to ReadElementList and write
 * through WriteElementList, for both condition types.
 */
#include "data/event/condition.h"

#include "data/database/element_list.h"
#include "data/list_io.h"

namespace {

// Byte fields keep the byte arithmetic of the stored values.
void AddToByte(std::int8_t& field, int amount) { field = static_cast<std::int8_t>(field + amount); }

// The status-index shift of an old file: indices from `from` on moved up.
void ShiftStatusIndices(cEdCond& c, int from) {
  // A status index shifts only when a status is compared and the subject is not 2. When the value
  // source is a status, its index gets the same shift under the same subject rule.
  if (c.compared == 0 && c.subject != 2 && c.item >= from) AddToByte(c.item, 1);
  if (c.valueSource == 2 && c.sourceSubject != 2 && c.sourceStatus >= from) AddToByte(c.sourceStatus, 1);
}

}  // namespace

void cEdCond::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  AddField1(&kind);
  AddField4(&value);
  if (version >= 110) {
    AddField4(&randomLow);
    AddField4(&randomHigh);
    AddField1(&subject);
    AddField1(&item);
    AddField1(&compared);
    AddField1(&varScope);
    AddField2(&varIndex);
    AddField1(&valueSource);
    AddField1(&sourceSubject);
    AddField1(&sourceStatus);
    AddField1(&sourceVarScope);
    AddField2(&sourceVarIndex);
  } else {
    AddField2(&discarded_[0]);
    AddField2(&discarded_[1]);
  }
  AddField1(&op);
  if (version >= 43) AddField1(&percent);
  AddField1(&shape);
}

bool cEdCond::Load(cRecordFile& file) {
  if (!cRecord::Load(file)) return false;
  const std::uint32_t v = file.Version();
  // Files from version 829 on already have today's numbering and need no upgrade.
  if (v >= 829) return true;
  // Kinds 5 and 6 arrived with version 160 and moved the distance test up.
  if (v < 160 && kind >= 5) AddToByte(kind, 2);
  // This tests the kind after the shift above. In a file before 160, kind 6 has become 8, and old
  // kinds below 5 stay below 5, so only files of version 160 itself reach the flip. Example: kind
  // 6 with item 2 and op 0 ends with op 1.
  if (v <= 160 && kind == 6 && item == 2) op = static_cast<std::int8_t>(op ^ 1);
  if (v < 168 && kind == 4) ShiftStatusIndices(*this, 10);
  if (v < 203 && kind == 4) ShiftStatusIndices(*this, 5);
  if (v < 210 && kind == 5 && subject != 2 && item >= 6) AddToByte(item, 1);
  // Distance conditions get fixed values here rather than shifted ones, so whatever an older file
  // stored in these fields is lost.
  if (v < 657 && kind == 7) subject = 0;
  if (v < 745 && kind == 7) compared = 0;
  if (v < 746 && kind == 7) {
    valueSource = 1;
    sourceSubject = 1;
  }
  // The four target slots arrived before the system's subject number.
  if (v < 767 && (kind == 4 || kind == 5)) {
    // Example: in a file before 767, subject 2 becomes 5, the system's number. Subjects 0 and 1
    // stay as they are.
    if (subject >= 2) AddToByte(subject, 3);
    if (sourceSubject >= 2) AddToByte(sourceSubject, 3);
  }
  return true;
}

void cEdKeyCond::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField1(&relative);
  AddField2(&minFrames);
  AddField2(&maxFrames);
  AddField1(&anyTime);
  AddField1(&rule);
}

void cEdKeyCond::Clear() {
  cRecord::Clear();
  keys.assign(kKeys, 0);
}

// The registered fields come before the key states in the file, and Save writes them in the same
// order. A failure in either part fails the load.
bool cEdKeyCond::Load(cRecordFile& file) { return cRecord::Load(file) && ReadByteList(file, keys); }

bool cEdKeyCond::Save(cRecordFile& file) {
  cRecord::Save(file);
  WriteByteList(file, keys);
  return true;
}

bool LoadCondList(std::vector<cEdCond>& list, cRecordFile& file) {
  return ReadElementList(file, list, cEdCond());
}

bool LoadKeyCondList(std::vector<cEdKeyCond>& list, cRecordFile& file) {
  return ReadElementList(file, list, cEdKeyCond());
}

void SaveCondList(std::vector<cEdCond>& list, cRecordFile& file) { WriteElementList(file, list); }
void SaveKeyCondList(std::vector<cEdKeyCond>& list, cRecordFile& file) { WriteElementList(file, list); }
