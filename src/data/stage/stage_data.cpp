/*
 * Reads, upgrades, checks and writes a stage file using the record fields registered for each
 * version plus the lists the stage carries itself. Load reads the settings, rankings, five
 * margins, the three palette lists, the three placed lists, the backgrounds, the variable names
 * and then the trailer word. Only after all of that does it upgrade values older versions lack and
 * validate. Save and SaveForReplay validate and then write the same sequence; the replay form
 * takes the settings, margins, backgrounds and variable names from another stage. Validate clamps
 * scroll limits and box sizes, repairs the frame rate and music, and gives every palette list at
 * least two entries.
 */
#include "data/stage/stage_data.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "data/data_context.h"
#include "data/database/database.h"
#include "data/database/element_list.h"
#include "data/event/event_limits.h"
#include "data/list_io.h"
#include "data/palette/palette.h"
#include "data/stage/stage_loader.h"

cStageData LiveStage;
cStageData StageSnapshot;

namespace {

// Copies the listed values into the array from its first element; any elements past the end of the
// list keep their values.
template <std::size_t N>
void Set(std::int32_t (&member)[N], std::initializer_list<std::int32_t> values) {
  std::copy(values.begin(), values.end(), member);
}

// Placed objects: each body follows a u32 the editor writes as 0.
template <class T>
bool LoadPlacedList(cRecordFile& file, std::vector<T>& list) {
  std::uint32_t count;
  // ReadCount is given each entry's least size: the skipped u32 plus a minimal record body.
  if (!file.ReadCount(count, 4 + cRecord::kMinRecordBodySize)) return false;
  // Clearing before the resize makes every entry start as a default-constructed definition rather
  // than a leftover one.
  list.clear();
  list.resize(count);
  for (T& def : list) {
    std::uint32_t ignored;
    // Checked before each object, so a cancel ends the read between objects.
    if (StageLoadCancelled()) file.Fail();
    if (!file.ReadU32(ignored) || !def.Load(file)) return false;
    def.RegisterFields(CurrentVersion);
  }
  return true;
}

template <class T>
void SavePlacedList(cRecordFile& file, std::vector<T>& list) {
  file.WriteU32(static_cast<std::uint32_t>(list.size()));
  for (T& def : list) {
    file.WriteU32(0);
    def.Save(file);
  }
}

// A scroll limit above size - less comes down to it; sizes are file values,
// so the difference is taken in 64 bits and saturated.
void LowerToSizeLess(std::int32_t& limit, std::int32_t size, std::int32_t less) {
  // Taken in 64 bits because a size near INT32_MIN minus less would overflow int; the result is
  // floored at INT32_MIN before narrowing.
  const std::int64_t most = std::int64_t{size} - less;
  // Only limits above the bound change: width 100 and less 20 give 80, so an xMin of 90 becomes 80
  // and one of 50 stays.
  if (limit > most) limit = static_cast<std::int32_t>(std::max<std::int64_t>(most, INT32_MIN));
}

// Box sizes far beyond any character's: the sums of box edges and
// positions made from them stay within int.
constexpr std::int32_t kBoxSizeLimit = 1 << 16;

template <std::size_t N>
void BoundBoxSizes(std::int32_t (&sizes)[N]) {
  // Example: 100000 becomes 65536 and -70000 becomes -65536; sizes inside the bound are kept.
  for (std::int32_t& size : sizes) size = std::clamp(size, -kBoxSizeLimit, kBoxSizeLimit);
}

}  // namespace

cStageData::cStageData() {
  // The margins are cleared here, and Clear then sets all five through Set.
  for (cScreenMargin& m : margins) m.Clear();
  Clear();
}

// The order of registration is the order of the fields in the file; a version check leaves out a
// field older files do not hold, and UpgradeFromVersion supplies its value after a load.
void cStageData::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  AddStringField(&name);
  // Twenty 4-byte settings, registered in the order of this list.
  for (std::int32_t* m : {&width, &kept1, &kept2, &height, &xMinLimited, &xMaxLimited, &yMinLimited, &yMaxLimited,
                          &xMin, &xMax, &yMin, &yMax, &frameRate, &timeLimitOn, &timeLimit, &timeWarning, &xScroll,
                          &yScroll, &xAutoSpeed, &yAutoSpeed})
    AddField4(m);
  AddField8(&gravity);
  AddField4(&hitCheckLevel);
  AddField4(&hitPasses);
  AddField4(&music);
  if (version >= 166) AddField4(&musicLoop);
  if (version >= 199) AddField4(&keepMusic);
  AddField4(&drawPriorities);
  AddField4(&setting29);
  AddField4(&setting30);
  // The file has these two in this order, unlike the record.
  if (version >= 183) AddField4(&setting31);
  if (version >= 184) AddField4(&resultLeaves);
  AddField4(&firstBanner);
  if (version >= 225) AddField4(&secondBanner);
  AddField4(&resultBanner);
  AddField4(&gameOverBanner);
  // Registers count consecutive array elements as 4-byte fields, so that part of an array can be
  // gated by version.
  auto each = [this](std::int32_t* first, int count) {
    for (int i = 0; i < count; ++i) AddField4(first + i);
  };
  if (version >= 200) each(heroBox, 4);
  each(heroSizes2, 2);
  if (version >= 155) each(heroSizes3, 2);
  each(heroSizes4, 4);
  if (version >= 200) each(heroBoxPlace, 2);
  if (version >= 155) each(heroOptions2, 2);
  // Hit-list elements 0 and 4 exist only from version 200; elements 1..3 and 5..7 are in every
  // version.
  if (version >= 200) each(&heroHitList[0], 1);
  each(&heroHitList[1], 3);
  if (version >= 200) each(&heroHitList[4], 1);
  each(&heroHitList[5], 3);
  if (version >= 200) each(charaBox, 4);
  each(charaSizes2, 2);
  if (version >= 155) each(charaSizes3, 2);
  each(charaSizes4, 2);
  if (version >= 200) each(charaBoxPlace, 2);
  if (version >= 155) each(charaOptions2, 2);
  each(itemHit, 2);
  each(shotSizes, 8);
  AddField4(&setting85);
  each(outerExtents, 2);
  AddField4(&subSteps);
  // The values derived from the hit-check level are registered too, so they are written with the
  // stage.
  for (double* d : {&subStepsD, &subStepsSq, &speedLimitD, &limitPerSubStep, &gravityPerSubStep}) AddField8(d);
  AddField4(&derivedCount);
  AddField4(&setting95);
  each(invincibility, 4);
}

void cStageData::SetDefaults() {
  Set(heroBox, {16, 24, 16, 16});
  Set(heroSizes2, {16, 24});
  Set(heroSizes3, {16, 16});
  Set(heroSizes4, {12, 8, 16, 16});
  Set(heroBoxPlace, {1, 0});
  Set(heroOptions2, {1, 0});
  Set(heroHitList, {0, 0, 0, 0, 0, 0, 0, 0});
  Set(charaBox, {16, 24, 16, 16});
  Set(charaSizes2, {12, 24});
  Set(charaSizes3, {12, 16});
  Set(charaSizes4, {30, 30});
  Set(charaBoxPlace, {1, 0});
  Set(charaOptions2, {1, 0});
  Set(itemHit, {28, 28});
  Set(shotSizes, {16, 16, 16, 16, 16, 16, 16, 16});
}

void cStageData::Clear() {
  // The base Clear runs first so it cannot overwrite the stage defaults assigned below.
  cRecord::Clear();
  placedBlocks.clear();
  placedCharas.clear();
  placedItems.clear();
  // Each palette starts with only its default entry; Validate later adds a second.
  blockPalette.assign(1, cEdBlock());
  charaPalette.assign(1, cEdChara());
  itemPalette.assign(1, cEdItem());
  frameRate = 60;
  timeLimit = 200;
  timeWarning = 20;
  gravity = 0.4;
  hitCheckLevel = 10;
  drawPriorities = 1;
  setting31 = 1;
  secondBanner = 1;
  resultBanner = 1;
  gameOverBanner = 1;
  SetDefaults();
  setting85 = 1;
  setting95 = 1;
  Set(invincibility, {30, 0, 30, 0});
  backgrounds.assign(1, cStageBg());
  backgrounds[0].fill = 1;
  // Every ranking kind starts ranked (1).
  rankings.assign(kRankingKinds, 1);
  margins[0].Set(0, 0, 0, 0, 0, 0, 0, 0);
  margins[1].Set(0, 0, 0, 0, 0, 0, 0, 0);
  margins[2].Set(0, 0, 0, 0, 0, 0, 0, 0);
  // Only areas 3 and 4 start switched on, and area 4 also starts at 10 blocks on each side.
  margins[3].Set(1, 1, 1, 1, 0, 0, 0, 0);
  margins[4].Set(1, 1, 1, 1, 10, 10, 10, 10);
}

bool cStageData::Load(cRecordFile& file) {
  if (!cRecord::Load(file) || !ReadIntList(file, rankings)) return false;
  for (cScreenMargin& m : margins)
    if (!m.Load(file)) return false;
  if (!LoadDefList(file, blockPalette) || !LoadDefList(file, charaPalette) || !LoadDefList(file, itemPalette))
    return false;
  // Entry 0 of each palette is reset to the default whatever the file held there.
  ResetEntryZero(blockPalette);
  ResetEntryZero(charaPalette);
  ResetEntryZero(itemPalette);
  if (!LoadPlacedList(file, placedBlocks) || !LoadPlacedList(file, placedCharas) ||
      !LoadPlacedList(file, placedItems))
    return false;
  if (!ReadElementList(file, backgrounds, cStageBg()) || !ReadElementList(file, varNames, cStageVarName()))
    return false;
  if (file.Version() >= kStageTrailerWrittenFrom) {
    std::uint32_t trailer;
    if (!file.ReadU32(trailer)) return false;
    // Inside a replay file nothing else tells where the stage section ends.
    if (file.Version() >= kStageTrailerCheckedFrom && trailer != kStageTrailer) return false;
  }
  // Upgrading runs after every field has been read, so it replaces values missing from older
  // files; Validate then checks the upgraded values.
  UpgradeFromVersion(file.Version());
  Validate();
  return true;
}

void cStageData::UpgradeFromVersion(std::uint32_t v) {
  if (v < 155) {
    // Before 155 the third size pairs copy the second ones, and the second option pairs are off.
    Set(heroSizes3, {heroSizes2[0], heroSizes2[1]});
    Set(charaSizes3, {charaSizes2[0], charaSizes2[1]});
    Set(heroOptions2, {0, 0});
    Set(charaOptions2, {0, 0});
  }
  if (v < 166) musicLoop = 1;
  if (v < 181) {
    // Kinds that older files lack are added as unranked, and HP and SP are made unranked even when
    // the file listed them.
    rankings.resize(kRankingKinds, 0);
    rankings[kRankHp] = 0;
    rankings[kRankSp] = 0;
  }
  if (v < 183) setting31 = 1;
  if (v < 184) resultLeaves = 0;
  if (v < 199) keepMusic = 0;
  if (v < 200) {
    // Before 200 these fields were not in the file; the character box, its placement and hit-list
    // element 4 get values that differ from SetDefaults.
    Set(heroBox, {16, 24, 16, 16});
    Set(heroBoxPlace, {1, 0});
    heroHitList[0] = 0;
    heroHitList[4] = 5;
    Set(charaBox, {16, 30, 16, 30});
    Set(charaBoxPlace, {1, 1});
  }
  if (v < 225) secondBanner = 0;
  // Older files get exactly kStageVarNameCount names, whether that pads or cuts the list.
  if (v < kStageVarNamesFixedBefore) varNames.resize(kStageVarNameCount);
}

void cStageData::Validate() {
  // Example: width 100 caps xMin at 80 and xMax at 99; height 60 caps yMin at 45 and yMax at 59.
  LowerToSizeLess(xMin, width, 20);
  LowerToSizeLess(xMax, width, 1);
  LowerToSizeLess(yMin, height, 15);
  LowerToSizeLess(yMax, height, 1);
  BoundBoxSizes(heroBox);
  BoundBoxSizes(heroSizes2);
  BoundBoxSizes(heroSizes3);
  BoundBoxSizes(heroSizes4);
  BoundBoxSizes(charaBox);
  BoundBoxSizes(charaSizes2);
  BoundBoxSizes(charaSizes3);
  BoundBoxSizes(charaSizes4);
  BoundBoxSizes(itemHit);
  BoundBoxSizes(shotSizes);
  // Stage play divides by the frame rate.
  if (frameRate <= 0) frameRate = 60;
  DataContext& data = CurrentData();
  if (data.liveStage) data.liveStage->SetHitCheckLevel(data.liveStage->hitCheckLevel);
  const cDatabase* db = data.database;
  // music becomes 0 when OutsideList finds it outside the BGM list, whose length is taken as 0
  // when there is no database.
  if (OutsideList(music, db ? db->bgms.size() : 0)) music = 0;
  // After this, entries 0 and 1 exist in every palette, even when the file held an empty list.
  FillUpDefList(blockPalette);
  FillUpDefList(charaPalette);
  FillUpDefList(itemPalette);
  // Palettes are validated after they are filled up, and the placed objects after the palettes.
  ValidateDefs(blockPalette);
  ValidateDefs(charaPalette);
  ValidateDefs(itemPalette);
  ValidateDefs(placedBlocks);
  ValidateDefs(placedCharas);
  ValidateDefs(placedItems);
}

void cStageData::SetHitCheckLevel(std::int32_t level) {
  // Sub-steps divide the speeds below: the level stays within 1..19.
  level = std::clamp(level, 1, 19);
  hitCheckLevel = level;
  // Levels 11..19 reuse 1..9 sub-steps, with the speed limit fixed at 60.
  const bool capped = level >= 11;
  const std::int32_t s = capped ? level - 10 : level;
  subSteps = s;
  subStepsD = s;
  subStepsSq = static_cast<double>(s) * s;
  speedLimit = 6 * s;
  derivedCount = 8 * s;
  // Example: level 15 gives 5 sub-steps, subStepsSq 25, speedLimit 30, derivedCount 40,
  // speedLimitD 60, limitPerSubStep 12 and, with gravity 0.4, gravityPerSubStep 0.016; level 4
  // gives speedLimitD 24 and limitPerSubStep 6.
  speedLimitD = capped ? 60.0 : 6.0 * s;
  limitPerSubStep = speedLimitD / s;
  // Uses the gravity of the moment, so a later change of gravity needs another call.
  gravityPerSubStep = gravity / (static_cast<double>(s) * s);
}

int cStageData::FindHeroIndex() const {
  for (std::size_t i = 0; i < placedCharas.size(); ++i)
    if (placedCharas[i].graphic != 0 && placedCharas[i].op == 0) return static_cast<int>(i);
  return -1;
}

// The registered fields, the rankings and the five margins, in the order Load reads them.
void cStageData::SaveSettingsPart(cRecordFile& file) {
  cRecord::Save(file);
  WriteIntList(file, rankings);
  for (cScreenMargin& m : margins) m.Save(file);
}

void cStageData::SaveBackgroundPart(cRecordFile& file) {
  WriteElementList(file, backgrounds);
  WriteElementList(file, varNames);
}

bool cStageData::Save(cRecordFile& file) {
  // Validation comes first, so every saved file holds clamped sizes and at least two entries per
  // palette.
  Validate();
  SaveSettingsPart(file);
  WriteDefList(file, blockPalette);
  WriteDefList(file, charaPalette);
  WriteDefList(file, itemPalette);
  SavePlacedList(file, placedBlocks);
  SavePlacedList(file, placedCharas);
  SavePlacedList(file, placedItems);
  SaveBackgroundPart(file);
  // The trailer is written only for the versions Load reads it from.
  if (file.Version() >= kStageTrailerWrittenFrom) file.WriteU32(kStageTrailer);
  return true;
}

bool cStageData::SaveForReplay(cRecordFile& file, cStageData& settings) {
  Validate();
  // Settings, rankings, margins, backgrounds and variable names come from settings; palettes and
  // placed objects come from this stage.
  settings.SaveSettingsPart(file);
  WriteDefList(file, blockPalette);
  WriteDefList(file, charaPalette);
  WriteDefList(file, itemPalette);
  SavePlacedList(file, placedBlocks);
  SavePlacedList(file, placedCharas);
  SavePlacedList(file, placedItems);
  settings.SaveBackgroundPart(file);
  // Written whatever the file's version, because inside a replay this word is what ends the stage
  // section.
  file.WriteU32(kStageTrailer);
  return true;
}
