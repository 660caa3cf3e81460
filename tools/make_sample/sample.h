// The sample game is written in parts (database, system data, and later
// palettes, stages, pictures, sounds). Each part lives in its own file and
// registers itself with an order; main runs the parts in that order inside
// the game folder, then each part's check reads its files back.
#pragma once

#include "data/data_context.h"

struct SampleGame;

struct SamplePart {
  int order;           // parts run by ascending order
  const char* name;
  bool (*write)(SampleGame& game);
  bool (*check)(SampleGame& game);  // reads back and compares; may be null
};

// Registers a part; used through a static object in the part's file.
struct SamplePartRegistrar {
  explicit SamplePartRegistrar(const SamplePart& part);
};

// What the parts share: the data context the records see while they are
// saved (so that checks against the database see the sample's database).
struct SampleGame {
  DataContext context;
};
