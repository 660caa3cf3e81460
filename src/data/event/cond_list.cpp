/*
 * Reads and writes a command's condition list: the use flag and rule as registered fields, then
 * the conditions from version 766 on.
 */
#include "data/event/cond_list.h"

namespace {
constexpr std::uint32_t kCondsStoredFrom = 766;
}  // namespace

void cCondList::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField1(&use);
  AddField1(&rule);
}

bool cCondList::Load(cRecordFile& file) {
  if (!cRecord::Load(file)) return false;
  // In an older file the conditions already in the list stay as they were.
  return file.Version() < kCondsStoredFrom || LoadCondList(conds, file);
}

bool cCondList::Save(cRecordFile& file) {
  cRecord::Save(file);
  if (file.Version() >= kCondsStoredFrom) SaveCondList(conds, file);
  return true;
}
