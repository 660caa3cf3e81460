/*
 * Defines the record layouts of effects with their frame lists, and of character and screen
 * effects. Each class registers its fields by file version. cEdEffect keeps its frame list after
 * its own record in the file. The two effect-kind loaders fill roughness parameters from
 * descriptor defaults for files before version 511.
 */
#include "data/database/effect.h"

#include "data/database/element_list.h"
#include "data/database/media_entries.h"
#include "data/tables/name_tables.h"

cEdEffectFrame::cEdEffectFrame() {
  Clear();
  duration = 1;
}

void cEdEffectFrame::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&cell);
  AddField4(&duration);
}

cEdEffect::cEdEffect() { SetDefaults(); }

void cEdEffect::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  // Files before version 151 store no reserved field, so the record starts at cellWidth.
  if (version >= 151) AddField4(&reserved);
  AddField4(&cellWidth);
  AddField4(&cellHeight);
  AddField4(&scalable);
  AddStringField(&name);
  AddStringField(&file);
}

void cEdEffect::SetDefaults() {
  Clear();
  cellWidth = 32;
  cellHeight = 32;
  frames.assign(1, cEdEffectFrame());
}

bool cEdEffect::Load(cRecordFile& f) {
  // Frames follow the record body in the file, so the frame list is read only after the base
  // record loads.
  if (!cRecord::Load(f) || !ReadElementList(f, frames, cEdEffectFrame())) return false;
  ResetOldReserved(f, reserved);
  return true;
}

bool cEdEffect::Save(cRecordFile& f) {
  cRecord::Save(f);
  return WriteElementList(f, frames);
}

cEdEffectKindRecord::cEdEffectKindRecord() {
  Clear();
  kind = 1;
}

void cEdEffectKindRecord::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&kind);
  AddField4(param, 5);
  AddStringField(&name);
}

namespace {

// Parameter p (1..5) default of a kind from its descriptor table.
int DescriptorDefault(const cParamInfo* table, int kind, int p) {
  // The table holds five descriptors per kind; for example, kind 4 parameter 5 is entry 5*4+4 =
  // 24.
  return table[5 * kind + (p - 1)].defaultValue;
}

}  // namespace

bool cEdCharaEffect::Load(cRecordFile& f) {
  if (!cRecord::Load(f)) return false;
  if (f.Version() < kEffectRoughnessFrom) {
    // param[4] holds parameter 5 and param[3] holds parameter 4.
    if (kind == 4 || kind == 5) param[4] = DescriptorDefault(CharaEffectParamTable, kind, 5);
    if (kind == 10) param[3] = DescriptorDefault(CharaEffectParamTable, kind, 4);
  }
  return true;
}

bool cEdScrEffect::Load(cRecordFile& f) {
  if (!cRecord::Load(f)) return false;
  if (f.Version() < kEffectRoughnessFrom) {
    if (kind == 6 || kind == 7) param[4] = DescriptorDefault(ScrEffectParamTable, kind, 5);
    if (kind == 10) param[3] = DescriptorDefault(ScrEffectParamTable, kind, 4);
  }
  return true;
}
