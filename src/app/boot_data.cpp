/*
 * Defines the global Boot.dat record, registering its two fields before Clear and then setting the
 * defaults.
 */
#include "app/boot_data.h"

cBootData BootData;

cBootData::cBootData() {
  RegisterFields(kDataVersion);
  Clear();
  m_nDontAsk = 0;
  m_nDrawing = 1;
}

void cBootData::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&m_nDrawing);
  AddField4(&m_nDontAsk);
}
