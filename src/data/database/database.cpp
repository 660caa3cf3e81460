/*
 * Holds the game-wide database and its prepared tables. It resets the lists to small default sets
 * and loads or saves the ten lists file by file through one path table. It then turns the loaded
 * lists into prepared tables: the working effect lists are refilled and the build flags cleared,
 * then the animation, effect, character-effect and screen-effect tables are built in that order.
 * The two effect passes swap values inside the working lists, so the flags let each pass run once
 * per refill.
 */
#include "data/database/database.h"

#include "data/database/element_list.h"
#include "data/load_failed.h"
#include "data/tables/path_table.h"
#include "platform/os/text.h"

// Default-constructed, so before any Load it holds the SetDefaults lists.
cDatabase GameDatabase;
PreparedTables GamePreparedTables;

cDatabase::cDatabase() { SetDefaults(); }

void cDatabase::RegisterFields(std::uint32_t) { ClearFieldTables(); }

void cDatabase::SetDefaults() {
  Clear();
  // Load reads each file over these existing elements rather than fresh ones, because
  // ReadElementList is called with keepFirstEntries set.
  animeSets.assign(1, cEdAnimeSet());
  animes.assign(2, cEdAnime());
  animes[0].name = Sjis("なし");
  animes[1].name = Sjis("アクションA");
  bmpCharaExc.assign(2, cEdBmpCharaExc());
  swordTypes.assign(1, cEdSwordType());
  effects.assign(2, cEdEffect());
  charaEffects.assign(2, cEdCharaEffect());
  scrEffects.assign(2, cEdScrEffect());
  pictures.assign(2, cEdPicture());
  sounds.assign(2, cEdSound());
  bgms.assign(2, cEdBgm());
  // The working lists stay empty until FillWorkingLists runs, and the variant-1 builds index them.
  charaEffectWork.clear();
  scrEffectWork.clear();
  charaEffectTablesBuilt = false;
  scrEffectTablesBuilt = false;
}

namespace {

// Opens one database file and reads its list; the failure message names the
// path. A damaged file counts as a failed read.
template <class T>
bool LoadDatabaseList(std::vector<T>& list, const char* path) {
  RecordFilePtr file = OpenRecordFile(path);
  if (!file) {
    LoadFailedMessage(path);
    return false;
  }
  // Passing true keeps the existing elements and reads over them; a larger stored count appends
  // copies of a default T, and a smaller one cuts the list.
  bool ok = ReadElementList(*file, list, T(), true);
  // The StripCR pass runs only on a successful read when the StripCR setting is on.
  if (ok && StripCR) {
    for (T& element : list) element.StripCR();
  }
  // The file is closed before any failure message, and the close result does not change the
  // returned value.
  CloseRecordFile(std::move(file));
  if (!ok) LoadFailedMessage(path);
  return ok;
}

template <class T>
bool SaveDatabaseList(std::vector<T>& list, const char* path, std::uint32_t version) {
  // Creates the file at the requested version and writes the count and then each element; the
  // result is the close result alone, since WriteElementList always returns true.
  RecordFilePtr file = CreateRecordFileAtVersion(path, version);
  WriteElementList(*file, list);
  return CloseRecordFile(std::move(file));
}

// The path of a database file in the data folder or its default twin.
const char* DatabasePath(int pathIndex, DataFolder folder) {
  // The table stores each data path followed by its default twin, so the default folder for path
  // index i uses PathTable[i + 1].
  return PathTable[folder == DataFolder::kDefault ? pathIndex + 1 : pathIndex];
}

}  // namespace

bool cDatabase::Load(DataFolder folder) {
  if (!LoadDatabaseList(animeSets, DatabasePath(kPathAnimeSet, folder))) return false;
  if (!LoadDatabaseList(animes, DatabasePath(kPathAnime, folder))) return false;
  if (!LoadDatabaseList(bmpCharaExc, DatabasePath(kPathBmpCharaExc, folder))) return false;
  if (!LoadDatabaseList(swordTypes, DatabasePath(kPathSwordType, folder))) return false;
  // When FileVersion is below kSwordTypesFixedBefore (828), the sword list is padded with default
  // entries or cut to exactly 128.
  if (FileVersion < kSwordTypesFixedBefore) swordTypes.resize(kSwordTypeCount, cEdSwordType());
  if (!LoadDatabaseList(effects, DatabasePath(kPathEffect, folder))) return false;
  if (!LoadDatabaseList(charaEffects, DatabasePath(kPathCharaEffect, folder))) return false;
  if (!LoadDatabaseList(scrEffects, DatabasePath(kPathScrEffect, folder))) return false;
  if (!LoadDatabaseList(pictures, DatabasePath(kPathPicture, folder))) return false;
  if (!LoadDatabaseList(sounds, DatabasePath(kPathSound, folder))) return false;
  if (!LoadDatabaseList(bgms, DatabasePath(kPathBgm, folder))) return false;
  // Entry 0 of both effect lists is forced to kind 0 only after all ten files have loaded; a
  // failed load returns before this line.
  ResetNoneEffects();
  return true;
}

bool cDatabase::SaveFiles(DataFolder folder, std::uint32_t version) {
  bool ok = SaveDatabaseList(animeSets, DatabasePath(kPathAnimeSet, folder), version);
  // Each save is evaluated before && ok, so one failure does not stop later files from being
  // written; the result is true only if every file closed successfully.
  ok = SaveDatabaseList(animes, DatabasePath(kPathAnime, folder), version) && ok;
  ok = SaveDatabaseList(bmpCharaExc, DatabasePath(kPathBmpCharaExc, folder), version) && ok;
  ok = SaveDatabaseList(swordTypes, DatabasePath(kPathSwordType, folder), version) && ok;
  ok = SaveDatabaseList(effects, DatabasePath(kPathEffect, folder), version) && ok;
  ok = SaveDatabaseList(charaEffects, DatabasePath(kPathCharaEffect, folder), version) && ok;
  ok = SaveDatabaseList(scrEffects, DatabasePath(kPathScrEffect, folder), version) && ok;
  ok = SaveDatabaseList(pictures, DatabasePath(kPathPicture, folder), version) && ok;
  ok = SaveDatabaseList(sounds, DatabasePath(kPathSound, folder), version) && ok;
  ok = SaveDatabaseList(bgms, DatabasePath(kPathBgm, folder), version) && ok;
  return ok;
}

void cDatabase::ResetNoneEffects() {
  // Entry 0 stands for "no effect"; an empty list gets it.
  if (charaEffects.empty()) charaEffects.emplace_back();
  if (scrEffects.empty()) scrEffects.emplace_back();
  // The lines above leave at least one entry in each list, and that entry becomes kind 0 whatever
  // the file stored.
  charaEffects[0].kind = 0;
  scrEffects[0].kind = 0;
}

void cDatabase::FillWorkingLists() {
  // The element-by-element copies give each working list the same size and contents as its loaded
  // list.
  charaEffectWork.assign(charaEffects.size(), cEdCharaEffect());
  for (size_t i = 0; i < charaEffects.size(); ++i) charaEffectWork[i] = charaEffects[i];
  scrEffectWork.assign(scrEffects.size(), cEdScrEffect());
  for (size_t i = 0; i < scrEffects.size(); ++i) scrEffectWork[i] = scrEffects[i];
  // Clearing both flags lets the next character and screen passes rebuild from the fresh copies.
  charaEffectTablesBuilt = false;
  scrEffectTablesBuilt = false;
}

// Each effect yields one step per frame plus a final step. For example, effect 3 with frame
// durations 2 and 5 gives {cell, 12, 0}, {cell, 30, 0} and then {kAnimEnd, 0, 0}.
void BuildEffectTables(const cDatabase& db, std::vector<AnimPatternSteps>& patterns) {
  patterns.resize(db.effects.size());
  for (size_t i = 0; i < db.effects.size(); ++i) {
    const cEdEffect& effect = db.effects[i];
    AnimPatternSteps& steps = patterns[i];
    // The extra slot holds the final step, so an effect with no frames still gets one step.
    steps.assign(effect.frames.size() + 1, ANIMSTEP{0, 0, 0});
    for (size_t k = 0; k < effect.frames.size(); ++k) {
      steps[k].frame = effect.frames[k].cell;
      // ClampedProduct keeps duration x 6 inside the 32-bit range; every frame of effect 0 gets
      // duration 0 and flag 1.
      steps[k].duration = i == 0 ? 0 : ClampedProduct(effect.frames[k].duration, 6);
      steps[k].flag = i == 0 ? 1 : 0;
    }
    steps.back() = i == 0 ? ANIMSTEP{kAnimLoop, 0, 1} : ANIMSTEP{kAnimEnd, 0, 0};
  }
}

void BuildCharaEffectTables(cDatabase& db, std::vector<CharaEffectParam> (&tables)[2]) {
  if (db.charaEffectTablesBuilt) return;
  db.charaEffectTablesBuilt = true;
  size_t count = db.charaEffects.size();
  // tables[0] reads the loaded list and tables[1] the working list, so the working list must be at
  // least as long as charaEffects; FillWorkingLists sizes it that way.
  tables[0].assign(count, CharaEffectParam());
  tables[1].assign(count, CharaEffectParam());
  for (size_t i = 0; i < count; ++i) {
    BuildCharaEffectParam(tables[0][i], static_cast<int>(i), 0, db);
    BuildCharaEffectParam(tables[1][i], static_cast<int>(i), 1, db);
  }
}

void BuildScrEffectTables(cDatabase& db, std::vector<ScrEffectParam> (&tables)[2]) {
  if (db.scrEffectTablesBuilt) return;
  db.scrEffectTablesBuilt = true;
  // Same scheme as the character pass, over scrEffects and scrEffectWork.
  size_t count = db.scrEffects.size();
  tables[0].assign(count, ScrEffectParam());
  tables[1].assign(count, ScrEffectParam());
  for (size_t i = 0; i < count; ++i) {
    BuildScrEffectParam(tables[0][i], static_cast<int>(i), 0, db);
    BuildScrEffectParam(tables[1][i], static_cast<int>(i), 1, db);
  }
}

void PrepareDatabaseTables(cDatabase& db, PreparedTables& tables) {
  // This must run first: it sizes the working lists for the variant-1 builds and clears the flags
  // that would otherwise make both effect passes return without rebuilding.
  db.FillWorkingLists();
  BuildAnimeTables(db.animes, tables.animePatterns);
  BuildEffectTables(db, tables.effectPatterns);
  BuildCharaEffectTables(db, tables.charaEffectParams);
  BuildScrEffectTables(db, tables.scrEffectParams);
}
