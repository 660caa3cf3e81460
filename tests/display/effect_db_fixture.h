// Fills the game's database and prepared tables with a few effect entries
// and restores them empty afterwards.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/database/database.h"

// One test entry, copied into the kind and param fields of a database effect record.
struct EffectEntry {
  int kind;
  std::array<int, 5> param;  // running time, then values 1..4
};

// Replaces both globals with fresh ones and fills entries from index 1 up, leaving slot 0 unfilled
// for ResetNoneEffects. The prepared tables are built last so they reflect the filled lists.
inline void SetEffectLists(const std::vector<EffectEntry>& chara, const std::vector<EffectEntry>& screen) {
  GameDatabase = cDatabase();
  GamePreparedTables = PreparedTables();
  GameDatabase.charaEffects.resize(chara.size() + 1);
  GameDatabase.scrEffects.resize(screen.size() + 1);
  for (size_t i = 0; i < chara.size(); ++i) {
    GameDatabase.charaEffects[i + 1].kind = chara[i].kind;
    std::copy(chara[i].param.begin(), chara[i].param.end(), GameDatabase.charaEffects[i + 1].param);
  }
  for (size_t i = 0; i < screen.size(); ++i) {
    GameDatabase.scrEffects[i + 1].kind = screen[i].kind;
    std::copy(screen[i].param.begin(), screen[i].param.end(), GameDatabase.scrEffects[i + 1].param);
  }
  GameDatabase.ResetNoneEffects();
  PrepareDatabaseTables(GameDatabase, GamePreparedTables);
}

// Resetting both globals keeps entries from one test out of the next.
inline void ClearEffectLists() {
  GameDatabase = cDatabase();
  GamePreparedTables = PreparedTables();
}
