#include "data/data_context.h"

#include "data/database/database.h"
#include "data/system/system_data.h"

namespace {
DataContext* current = nullptr;
}  // namespace

DataContext& GameDataContext() {
  static DataContext context = [] {
    DataContext c;
    c.database = &GameDatabase;
    c.prepared = &GamePreparedTables;
    c.systemData = &SystemData;
    return c;
  }();
  return context;
}

DataContext& CurrentData() { return current ? *current : GameDataContext(); }

DataContextScope::DataContextScope(DataContext& context) : previous_(current) { current = &context; }

DataContextScope::~DataContextScope() { current = previous_; }

std::size_t PaletteDefCount(const DataContext& context, bool common, PaletteDefKind kind) {
  return context.paletteSizes.counts[common ? 0 : 1][static_cast<int>(kind)];
}
