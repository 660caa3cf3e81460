/*
 * Defines the four entry types that name a file. Each registers a reserved integer only from
 * version 151 on (152 for Bmp_CharaExc), plus its own version-gated fields. On load, reserved is
 * zeroed for files before version 153.
 */
#include "data/database/media_entries.h"

#include <algorithm>

cEdBmpCharaExc::cEdBmpCharaExc() { Clear(); cellWidth = 2; }

void cEdBmpCharaExc::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  if (version >= 152) AddField4(&reserved);
  // Files before version 172 store neither the large-cell flag nor the width, so those entries
  // keep the width they already had (2 for a new element).
  if (version >= 172) {
    AddField4(&largeCells);
    AddField4(&cellWidth);
  }
  AddStringField(&name);
  AddStringField(&file);
}

bool cEdBmpCharaExc::Load(cRecordFile& f) {
  if (!cRecord::Load(f)) return false;
  ResetOldReserved(f, reserved);
  // A width outside 1..16 gives no cell layout (16 / width).
  cellWidth = std::clamp(cellWidth, 1, 16);
  return true;
}

int cEdBmpCharaExc::CellsPerRow() const {
  // Large cells of width 3 give 16 / 3 = 5 cells per row; the clamp repeats the load clamp for
  // widths set after loading.
  return largeCells ? 16 / std::clamp(cellWidth, 1, 16) : 16;
}

cEdPicture::cEdPicture() { Clear(); }

void cEdPicture::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  if (version >= 151) AddField4(&reserved);
  AddStringField(&name);
  AddStringField(&file);
}

bool cEdPicture::Load(cRecordFile& f) {
  if (!cRecord::Load(f)) return false;
  ResetOldReserved(f, reserved);
  return true;
}

cEdSound::cEdSound() { Clear(); }

void cEdSound::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  if (version >= 151) AddField4(&reserved);
  AddStringField(&name);
  AddStringField(&file);
}

bool cEdSound::Load(cRecordFile& f) {
  if (!cRecord::Load(f)) return false;
  ResetOldReserved(f, reserved);
  return true;
}

cEdBgm::cEdBgm() { Clear(); volume = 100; }

void cEdBgm::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  if (version >= 151) AddField4(&reserved);
  // Files before version 814 store no volume, so it stays at its prior value (100 for a new
  // element).
  if (version >= 814) AddField4(&volume);
  AddStringField(&name);
  AddStringField(&file);
}

bool cEdBgm::Load(cRecordFile& f) {
  if (!cRecord::Load(f)) return false;
  ResetOldReserved(f, reserved);
  return true;
}
