/*
 * Builds and queries the global map of the stage being played: a flat vector of cells laid out by
 * GeometryFor, each holding a block number and a latch. Build clears everything, then writes the
 * stage's placed blocks as numbers 1..P. It keeps a pointer to the stage so that BlockById can
 * turn those numbers back into records. Blocks put during play are copied into m_vecPut and
 * numbered after P. The stage given to Build is read through that pointer afterwards, so it must
 * outlive the map's use of it.
 */
#include "display/live_map.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "base/checked_at.h"
#include "data/stage/stage_data.h"

cLiveMap LiveMap;

namespace {

// The cell of the map's empty places: no graphic, passable, not kept.
cEdBlock EmptyBlock() {
  cEdBlock block;
  block.graphic = 0;
  block.collision = 0;
  block.fixed = 0;
  return block;
}

}  // namespace

cLiveMap::cLiveMap() : m_Empty(EmptyBlock()) {}

// Counts the significant bits of width + 19. Width 20 gives 39, six bits, so shift 6 and pitch 64,
// which covers the 40 columns. A value of 0 or below gives shift 0.
int cLiveMap::ShiftForWidth(int width) {
  long long v = static_cast<long long>(width) + 19;
  int shift = 0;
  while (v > 0) {
    v >>= 1;
    ++shift;
  }
  return shift;
}

cMapGeometry cLiveMap::GeometryFor(std::int32_t width, std::int32_t height) {
  auto saturated = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  };
  cMapGeometry g;
  g.columns = saturated(std::int64_t{width} + 20);
  g.rows = saturated(std::int64_t{height} + 20);
  g.shift = ShiftForWidth(width);
  // A shift of 31 or more cannot be a positive int pitch. Pitch 0 then makes cells 0, so the size
  // does not fit.
  g.pitch = g.shift < 31 ? (1 << g.shift) : 0;
  g.cells = std::int64_t{g.pitch} * std::max(g.rows, 0);
  // A 20x15 stage gives 40 columns, 35 rows, pitch 64 and 2240 cells, so it fits.
  g.fits = g.columns > 0 && g.cells > 0 && g.cells <= kMaxCells;
  return g;
}

void cLiveMap::Clear() {
  m_vecCells.clear();
  m_vecPut.clear();
  m_mapPutIds.clear();
  m_pStage = nullptr;
  m_nPlaced = 0;
}

bool cLiveMap::Build(const cStageData& stage) {
  // The geometry fields are set even when the size does not fit, while the cells stay empty.
  Clear();
  const cMapGeometry g = GeometryFor(stage.width, stage.height);
  m_nColumns = g.columns;
  m_nRows = g.rows;
  m_nShift = g.shift;
  m_nPitch = g.pitch;
  if (!g.fits) return false;
  try {
    // An allocation failure leaves an empty map and returns false instead of throwing.
    m_vecCells.assign(static_cast<std::size_t>(g.cells), cMapCell{});
  } catch (const std::bad_alloc&) {
    m_vecCells.clear();
    return false;
  }
  m_pStage = &stage;
  m_nPlaced = static_cast<std::int32_t>(stage.placedBlocks.size());
  for (std::int32_t i = 0; i < m_nPlaced; ++i) {
    const cEdBlock& block = stage.placedBlocks[static_cast<std::size_t>(i)];
    const int index = IndexOfStageBlock(block.x, block.y);
    // Outside the map (a column past the row's end would land in the next
    // row): reported as a bad index, the block left out.
    if (index < 0) {
      // Reports the index the shift formula would give, capped at INT32_MAX.
      const std::int64_t linear = (block.x + 10) + (static_cast<std::int64_t>(block.y + 10) << m_nShift);
      checked_detail::ReportBadIndex('V', linear > INT32_MAX ? INT32_MAX : static_cast<int>(linear),
                                     m_vecCells.size(), sizeof(cMapCell));
      continue;
    }
    // Numbers start at 1 because 0 is the empty cell. A later block at the same position
    // overwrites the earlier one.
    m_vecCells[static_cast<std::size_t>(index)] = cMapCell{i + 1, 0};
  }
  return true;
}

int cLiveMap::IndexOfCell(int column, int row) const {
  if (column < 0 || column >= m_nColumns || row < 0 || row >= m_nRows) return -1;
  const std::int64_t index = column + (static_cast<std::int64_t>(row) << m_nShift);
  // The size check also turns any cell into -1 when Build failed and the vector is empty.
  return index < static_cast<std::int64_t>(m_vecCells.size()) ? static_cast<int>(index) : -1;
}

cMapCell& cLiveMap::Cell(int index) { return CheckedAt(m_vecCells, index); }

const cEdBlock& cLiveMap::BlockById(std::int32_t id) const {
  if (id <= 0) return m_Empty;
  // Numbers 1..P are read from the stage's list, checked against its current size as well as P.
  if (id <= m_nPlaced && m_pStage != nullptr && static_cast<std::size_t>(id) <= m_pStage->placedBlocks.size())
    return m_pStage->placedBlocks[static_cast<std::size_t>(id - 1)];
  // Number P+1 is m_vecPut[0]; numbers past the put records give the empty block.
  const std::int64_t put = static_cast<std::int64_t>(id) - m_nPlaced - 1;
  if (put >= 0 && put < static_cast<std::int64_t>(m_vecPut.size())) return m_vecPut[static_cast<std::size_t>(put)];
  return m_Empty;
}

const cEdBlock& cLiveMap::BlockOf(int index) { return BlockById(Cell(index).block); }

std::int8_t cLiveMap::HitState(int index, int group) {
  cMapCell& cell = Cell(index);
  return static_cast<std::int8_t>(BlockById(cell.block).GetHitState(group, cell.latch));
}

bool cLiveMap::BlockAppears(int index) {
  cMapCell& cell = Cell(index);
  return CheckBlockCond(BlockById(cell.block), cell.latch);
}

void cLiveMap::PutBlock(int index, const cEdBlock& definition) {
  std::int32_t id;
  // Records are keyed by the definition's address. Putting the same object again reuses its
  // number, while an equal copy at another address gets a new record. The record is a copy made at
  // the first put, so later edits to the definition are not seen.
  auto found = m_mapPutIds.find(&definition);
  if (found != m_mapPutIds.end()) {
    id = found->second;
  } else {
    m_vecPut.push_back(definition);
    // Right after the push, the first put record gets number P + 1.
    id = m_nPlaced + static_cast<std::int32_t>(m_vecPut.size());
    m_mapPutIds.emplace(&definition, id);
  }
  // A put cell starts with latch 0, whatever the cell held before.
  Cell(index) = cMapCell{id, 0};
}

void cLiveMap::PutEmpty(int index) { Cell(index) = cMapCell{0, 0}; }
