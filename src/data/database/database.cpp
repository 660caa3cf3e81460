#include "data/database/database.h"

#include "data/database/element_list.h"
#include "data/load_failed.h"
#include "data/tables/path_table.h"
#include "platform/text.h"

cDatabase GameDatabase;
PreparedTables GamePreparedTables;

cDatabase::cDatabase() { SetDefaults(); }

void cDatabase::RegisterFields(std::uint32_t) { ClearFieldTables(); }

void cDatabase::SetDefaults() {
  Clear();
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
  bool ok = ReadElementList(*file, list, T(), true);
  if (ok && StripCR) {
    for (T& element : list) element.StripCR();
  }
  CloseRecordFile(std::move(file));
  if (!ok) LoadFailedMessage(path);
  return ok;
}

template <class T>
bool SaveDatabaseList(std::vector<T>& list, const std::string& path, std::uint32_t version) {
  RecordFilePtr file = CreateRecordFileAtVersion(path.c_str(), version);
  WriteElementList(*file, list);
  return CloseRecordFile(std::move(file));
}

// The file name after "data\database\".
std::string DatabaseFileName(int pathIndex) {
  std::string path = PathTable[pathIndex];
  return path.substr(path.rfind('\\') + 1);
}

}  // namespace

bool cDatabase::Load() {
  if (!LoadDatabaseList(animeSets, PathTable[kPathAnimeSet])) return false;
  if (!LoadDatabaseList(animes, PathTable[kPathAnime])) return false;
  if (!LoadDatabaseList(bmpCharaExc, PathTable[kPathBmpCharaExc])) return false;
  if (!LoadDatabaseList(swordTypes, PathTable[kPathSwordType])) return false;
  if (FileVersion < kSwordTypesFixedBefore) swordTypes.resize(kSwordTypeCount, cEdSwordType());
  if (!LoadDatabaseList(effects, PathTable[kPathEffect])) return false;
  if (!LoadDatabaseList(charaEffects, PathTable[kPathCharaEffect])) return false;
  if (!LoadDatabaseList(scrEffects, PathTable[kPathScrEffect])) return false;
  if (!LoadDatabaseList(pictures, PathTable[kPathPicture])) return false;
  if (!LoadDatabaseList(sounds, PathTable[kPathSound])) return false;
  if (!LoadDatabaseList(bgms, PathTable[kPathBgm])) return false;
  ResetNoneEffects();
  return true;
}

bool cDatabase::SaveFiles(const std::string& folder, std::uint32_t version) {
  bool ok = SaveDatabaseList(animeSets, folder + DatabaseFileName(kPathAnimeSet), version);
  ok = SaveDatabaseList(animes, folder + DatabaseFileName(kPathAnime), version) && ok;
  ok = SaveDatabaseList(bmpCharaExc, folder + DatabaseFileName(kPathBmpCharaExc), version) && ok;
  ok = SaveDatabaseList(swordTypes, folder + DatabaseFileName(kPathSwordType), version) && ok;
  ok = SaveDatabaseList(effects, folder + DatabaseFileName(kPathEffect), version) && ok;
  ok = SaveDatabaseList(charaEffects, folder + DatabaseFileName(kPathCharaEffect), version) && ok;
  ok = SaveDatabaseList(scrEffects, folder + DatabaseFileName(kPathScrEffect), version) && ok;
  ok = SaveDatabaseList(pictures, folder + DatabaseFileName(kPathPicture), version) && ok;
  ok = SaveDatabaseList(sounds, folder + DatabaseFileName(kPathSound), version) && ok;
  ok = SaveDatabaseList(bgms, folder + DatabaseFileName(kPathBgm), version) && ok;
  return ok;
}

void cDatabase::ResetNoneEffects() {
  // Entry 0 stands for "no effect"; an empty list gets it.
  if (charaEffects.empty()) charaEffects.emplace_back();
  if (scrEffects.empty()) scrEffects.emplace_back();
  charaEffects[0].kind = 0;
  scrEffects[0].kind = 0;
}

void cDatabase::FillWorkingLists() {
  charaEffectWork.assign(charaEffects.size(), cEdCharaEffect());
  for (size_t i = 0; i < charaEffects.size(); ++i) charaEffectWork[i] = charaEffects[i];
  scrEffectWork.assign(scrEffects.size(), cEdScrEffect());
  for (size_t i = 0; i < scrEffects.size(); ++i) scrEffectWork[i] = scrEffects[i];
  charaEffectTablesBuilt = false;
  scrEffectTablesBuilt = false;
}

void BuildEffectTables(const cDatabase& db, std::vector<AnimPatternSteps>& patterns) {
  patterns.resize(db.effects.size());
  for (size_t i = 0; i < db.effects.size(); ++i) {
    const cEdEffect& effect = db.effects[i];
    AnimPatternSteps& steps = patterns[i];
    steps.assign(effect.frames.size() + 1, ANIMSTEP{0, 0, 0});
    for (size_t k = 0; k < effect.frames.size(); ++k) {
      steps[k].frame = effect.frames[k].cell;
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
  size_t count = db.scrEffects.size();
  tables[0].assign(count, ScrEffectParam());
  tables[1].assign(count, ScrEffectParam());
  for (size_t i = 0; i < count; ++i) {
    BuildScrEffectParam(tables[0][i], static_cast<int>(i), 0, db);
    BuildScrEffectParam(tables[1][i], static_cast<int>(i), 1, db);
  }
}

void PrepareDatabaseTables(cDatabase& db, PreparedTables& tables) {
  db.FillWorkingLists();
  BuildAnimeTables(db.animes, tables.animePatterns);
  BuildEffectTables(db, tables.effectPatterns);
  BuildCharaEffectTables(db, tables.charaEffectParams);
  BuildScrEffectTables(db, tables.scrEffectParams);
}
