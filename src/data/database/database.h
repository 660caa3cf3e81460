// The project database: one list per database file, the working copies of
// the character-effect and screen-effect lists, and the loader of the ten
// files in their order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"
#include "data/database/anime.h"
#include "data/database/effect.h"
#include "data/database/effect_params.h"
#include "data/database/media_entries.h"
#include "data/database/sword.h"

// The project folder data\ or its first-run source default\ (the twin paths
// of the path table).
enum class DataFolder { kData, kDefault };

class cDatabase : public cRecord {
 public:
  cDatabase();
  cDatabase(const cDatabase&) = default;
  cDatabase& operator=(const cDatabase&) = default;

  void RegisterFields(std::uint32_t version) override;
  void SetDefaults();

  using cRecord::Load;
  // Reads the ten files from data\database\ in order. After the first
  // failure (message shown) it returns false: the lists read before keep
  // their new contents, the others their previous ones.
  bool Load(DataFolder folder = DataFolder::kData);
  // Writes the ten files at a version: for the sample-game tool and tests;
  // the game never saves them.
  bool SaveFiles(DataFolder folder, std::uint32_t version = CurrentVersion);

  // Entry 0 of both effect lists becomes kind 0; an empty list first gets
  // one entry.
  void ResetNoneEffects();
  // The working lists become copies of the loaded effect lists.
  void FillWorkingLists();

  std::vector<cEdAnimeSet> animeSets;
  std::vector<cEdAnime> animes;
  std::vector<cEdBmpCharaExc> bmpCharaExc;
  std::vector<cEdSwordType> swordTypes;
  std::vector<cEdEffect> effects;
  std::vector<cEdCharaEffect> charaEffects;
  std::vector<cEdScrEffect> scrEffects;
  std::vector<cEdPicture> pictures;
  std::vector<cEdSound> sounds;
  std::vector<cEdBgm> bgms;
  std::vector<cEdCharaEffect> charaEffectWork;
  std::vector<cEdScrEffect> scrEffectWork;

  // Whether the effect passes have swapped the working lists already.
  bool charaEffectTablesBuilt = false;
  bool scrEffectTablesBuilt = false;
};

// The tables prepared from the database at start-up.
struct PreparedTables {
  std::vector<AnimPatternSteps> animePatterns;   // one per Anime.dat entry
  std::vector<AnimPatternSteps> effectPatterns;  // one per Effect.dat entry
  std::vector<CharaEffectParam> charaEffectParams[2];  // forward, backward
  std::vector<ScrEffectParam> scrEffectParams[2];
};

extern cDatabase GameDatabase;
extern PreparedTables GamePreparedTables;

// One pattern per effect: frames of duration x 6 ticks ending in -4; effect
// 0 with zero durations, looping.
void BuildEffectTables(const cDatabase& db, std::vector<AnimPatternSteps>& patterns);
// Both variants of every character effect (and screen effect). The backward
// variant swaps start and end in the working list, so each pass runs once
// per filling of the working lists; a second call does nothing.
void BuildCharaEffectTables(cDatabase& db, std::vector<CharaEffectParam> (&tables)[2]);
void BuildScrEffectTables(cDatabase& db, std::vector<ScrEffectParam> (&tables)[2]);
// Start-up after a successful load: working lists, then the four passes in
// the order animations, effects, character effects, screen effects.
void PrepareDatabaseTables(cDatabase& db, PreparedTables& tables);
