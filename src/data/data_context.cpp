/*
 * Keeps one current-context pointer: null stands for the lazily built game context, and each
 * DataContextScope swaps it in and restores it. PaletteDefCount reads the live palette lists when
 * the context has them, or the stored sizes otherwise.
 */
#include "data/data_context.h"

#include "data/database/database.h"
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"

namespace {
DataContext* current = nullptr;
}  // namespace

DataContext& GameDataContext() {
  // Built once on the first call, pointing at the global objects. Flags, palette sizes and
  // variable pointers keep their defaults.
  static DataContext context = [] {
    DataContext c;
    c.database = &GameDatabase;
    c.prepared = &GamePreparedTables;
    c.systemData = &SystemData;
    c.commonPalette = &CommonPalette;
    c.liveStage = &LiveStage;
    return c;
  }();
  return context;
}

DataContext& CurrentData() { return current ? *current : GameDataContext(); }

// Each destructor restores the pointer it saw, so scopes must end in the reverse order they began.
DataContextScope::DataContextScope(DataContext& context) : previous_(current) { current = &context; }

DataContextScope::~DataContextScope() { current = previous_; }

std::size_t PaletteDefCount(const DataContext& context, bool common, PaletteDefKind kind) {
  // The palettes themselves when the context has them; the stored sizes
  // stand in for a palette the context lacks.
  if (common && context.commonPalette) {
    const cEdPalette& p = *context.commonPalette;
    return kind == PaletteDefKind::kBlock ? p.blocks.size()
           : kind == PaletteDefKind::kChara ? p.charas.size()
                                            : p.items.size();
  }
  if (!common && context.liveStage) {
    const cStageData& s = *context.liveStage;
    return kind == PaletteDefKind::kBlock ? s.blockPalette.size()
           : kind == PaletteDefKind::kChara ? s.charaPalette.size()
                                            : s.itemPalette.size();
  }
  // Indexed by [0 common, 1 stage][kind].
  return context.paletteSizes.counts[common ? 0 : 1][static_cast<int>(kind)];
}
