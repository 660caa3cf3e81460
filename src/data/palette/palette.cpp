#include "data/palette/palette.h"

#include "data/data_context.h"
#include "data/event/event_limits.h"
#include "data/stage/stage_loader.h"

cEdPalette CommonPalette;

namespace {

// The smallest definition body: the base counts, x, y and the list counts.
constexpr std::size_t kMinDefBody = cRecord::kMinRecordBodySize + 4 + 8;

template <class T>
bool LoadDefs(cRecordFile& file, std::vector<T>& list) {
  std::uint32_t count;
  if (!file.ReadCount(count, kMinDefBody)) return false;
  list.clear();
  list.resize(count);
  for (T& def : list) {
    if (StageLoadCancelled()) file.Fail();
    if (!def.Load(file)) return false;
  }
  return true;
}

template <class T>
void SwitchesOff(std::vector<T>& list) {
  for (T& def : list) std::fill(def.switches.begin(), def.switches.end(), 0);
}

}  // namespace

bool LoadDefList(cRecordFile& file, std::vector<cEdBlock>& list) { return LoadDefs(file, list); }
bool LoadDefList(cRecordFile& file, std::vector<cEdChara>& list) { return LoadDefs(file, list); }
bool LoadDefList(cRecordFile& file, std::vector<cEdItem>& list) { return LoadDefs(file, list); }

cEdPalette::cEdPalette() : blocks(1), charas(1), items(1) {}

void cEdPalette::RegisterFields(std::uint32_t) { ClearFieldTables(); }

bool cEdPalette::Load(cRecordFile& file) {
  // Kind-1 references met while this palette is read (parents, then the
  // reference checks) name this palette's own lists: start-up reads the
  // common palette into a scratch copy, not into the context's palette.
  DataContext context = CurrentData();
  context.commonPalette = this;
  DataContextScope scope(context);
  if (!cRecord::Load(file) || !LoadDefList(file, blocks) || !LoadDefList(file, charas) ||
      !LoadDefList(file, items))
    return false;
  ResetEntryZero(blocks);
  ResetEntryZero(charas);
  ResetEntryZero(items);
  SwitchesOff(blocks);
  SwitchesOff(charas);
  SwitchesOff(items);
  Validate();
  return true;
}

bool cEdPalette::Save(cRecordFile& file) {
  Validate();
  cRecord::Save(file);
  WriteDefList(file, blocks);
  WriteDefList(file, charas);
  WriteDefList(file, items);
  return true;
}

void cEdPalette::Validate() {
  FillUpDefList(blocks);
  FillUpDefList(charas);
  FillUpDefList(items);
  ValidateDefs(blocks);
  ValidateDefs(charas);
  ValidateDefs(items);
}
