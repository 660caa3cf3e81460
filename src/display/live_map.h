// The map of the stage being played: a grid of 32x32 block cells with ten
// cells of margin on every side, row-major with a power-of-two row pitch
// so that the cell of a map pixel is an add and a shift.
//
// A cell holds the number of the block record it shows and its latch byte
// (set once the block's conditions have held with the once flag). Block
// number 0 is the empty cell; 1..P are the stage's placed blocks in list
// order; blocks put there during play follow, one record per definition.
// Cells hold numbers rather than copies so that building a large map stays
// cheap and the whole map state is plain, hashable integers.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "data/defs/block.h"

class cStageData;

struct cMapCell {
  std::int32_t block = 0;
  std::uint8_t latch = 0;
};

// The map's shape for a stage size. Sizes come from files and replays, so
// columns and rows saturate instead of wrapping; `fits` is false for a
// size the map cannot hold (no cells, or more than cLiveMap::kMaxCells).
struct cMapGeometry {
  std::int32_t columns = 0;  // stage width + 20
  std::int32_t rows = 0;     // stage height + 20
  std::int32_t shift = 0;
  std::int32_t pitch = 0;
  std::int64_t cells = 0;
  bool fits = false;
};

class cLiveMap {
 public:
  // More cells than this are refused like a failed allocation.
  static constexpr std::int64_t kMaxCells = std::int64_t{1} << 24;

  static cMapGeometry GeometryFor(std::int32_t width, std::int32_t height);

  cLiveMap();

  // The map of a stage `width` x `height` blocks: every cell empty, then
  // every placed block of `stage` in list order in the cell of its block
  // position (a later block replaces an earlier one). False, with an empty
  // map, when the size does not fit or the cells cannot be allocated;
  // placed blocks outside the map
  // take CheckedAt's path and are left out.
  bool Build(const cStageData& stage);
  void Clear();

  // The geometry of a stage width: shift = significant bits of width + 19.
  static int ShiftForWidth(int width);

  int CellCount() const { return static_cast<int>(m_vecCells.size()); }
  // Cell index of a stage block, of a map cell (column, row) or of a map
  // pixel; -1 outside the map for the first two. Pixels are not checked:
  // callers clamp them into the map first.
  int IndexOfStageBlock(int bx, int by) const { return IndexOfCell(bx + 10, by + 10); }
  int IndexOfCell(int column, int row) const;
  int IndexOfPixel(int px, int py) const { return (px >> 5) + static_cast<int>(static_cast<unsigned>(py >> 5) << m_nShift); }

  // Through CheckedAt: a bad index is logged and cell 0 used.
  cMapCell& Cell(int index);
  const cEdBlock& BlockOf(int index);
  const cEdBlock& BlockById(std::int32_t id) const;
  // cEdBlock::GetHitState of the cell's block with the cell's latch.
  std::int8_t HitState(int index, int group);
  // Whether the cell's block appears now (CheckBlockCond with its latch).
  bool BlockAppears(int index);

  // Puts a block definition into a cell (latch 0); a definition put before
  // reuses its record.
  void PutBlock(int index, const cEdBlock& definition);
  void PutEmpty(int index);

  std::int32_t m_nColumns = 0;  // stage width + 20
  std::int32_t m_nRows = 0;     // stage height + 20
  std::int32_t m_nShift = 0;
  std::int32_t m_nPitch = 0;
  std::vector<cMapCell> m_vecCells;

 private:
  const cStageData* m_pStage = nullptr;  // whose placed blocks are numbers 1..P
  std::int32_t m_nPlaced = 0;
  cEdBlock m_Empty;
  std::vector<cEdBlock> m_vecPut;  // blocks put during play, numbers P+1..
  // Definition -> its number among the blocks put: a lookup only; numbers
  // are given in the order of first use.
  std::map<const cEdBlock*, std::int32_t> m_mapPutIds;
};

extern cLiveMap LiveMap;
