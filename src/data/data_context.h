// The project data that data objects reach: one context holds the database,
// its prepared tables, the system data, the common palette, the live stage
// and the data-wide flags. The program runs on the game context of the
// global objects; a test or a load into a temporary object makes its own
// context current for a while (DataContextScope). Later data kinds add their
// members here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class cDatabase;
struct PreparedTables;
class cSystemData;
class cEdPalette;
class cStageData;

struct DataFlags {
  // Started by the editor to test a stage: test-only flows are kept.
  bool testPlay = false;
};

// The definition lists of a palette that commands refer to.
enum class PaletteDefKind { kBlock, kChara, kItem };

// Entry counts of the palettes' definition lists, by palette (0 the common
// palette, 1 the live stage's) and kind, for a context without that palette.
struct PaletteSizes {
  std::size_t counts[2][3] = {};
};

struct DataContext {
  cDatabase* database = nullptr;
  PreparedTables* prepared = nullptr;
  cSystemData* systemData = nullptr;
  cEdPalette* commonPalette = nullptr;
  cStageData* liveStage = nullptr;
  DataFlags flags;
  PaletteSizes paletteSizes;
  // The variables that parameter changes read; null while their owner (the
  // front end's progress, the stage being played) has none.
  std::vector<std::int32_t>* commonVariables = nullptr;
  std::vector<std::int32_t>* stageVariables = nullptr;
};

// Entries of a definition list of the common palette (common = true) or of
// the live stage's palette: the palette's own list when the context has the
// palette, else paletteSizes.
std::size_t PaletteDefCount(const DataContext& context, bool common, PaletteDefKind kind);

// The context of the running program's global data objects.
DataContext& GameDataContext();
// The context data objects use now: the game context unless a scope set
// another one. Loads run one at a time, so this needs no lock.
DataContext& CurrentData();

// Makes a context current until the scope ends.
class DataContextScope {
 public:
  explicit DataContextScope(DataContext& context);
  ~DataContextScope();
  DataContextScope(const DataContextScope&) = delete;
  DataContextScope& operator=(const DataContextScope&) = delete;

 private:
  DataContext* previous_;
};
