// The broad phase of the hit pass: the boxes of one list, filed by columns of
// a uniform grid over x, answer which of them overlap a query box, as their
// ordinals (positions in the order they were added) in ascending order, so
// that a caller walking the answer meets the same objects in the same order
// as a walk of the whole list. Overlap is inclusive on both axes, tested on
// the values the boxes had when they were added.
//
// Any double works: a box whose edges are not finite or that spans many
// columns is kept aside and tested against every query; coordinates beyond
// the grid's range share its end columns.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "base/broad_phase.h"

struct HitGridBox {
  double left, top, right, bottom;
};

inline bool HitBoxesOverlap(const HitGridBox& a, const HitGridBox& b) {
  return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

class cHitGrid {
 public:
  void Clear();
  // Files the next box; its ordinal is the number of boxes added before it.
  void Add(const HitGridBox& box);
  // Sorts the filed columns; call after the last Add and before Query.
  void Build();
  // The ordinals of the boxes overlapping `query`, ascending, into `out`.
  // False (and `out` untouched) when the query spans too many columns for
  // the grid to pay: the caller tests the whole list instead.
  bool Query(const HitGridBox& query, std::vector<std::uint32_t>& out) const;

  std::size_t Size() const { return boxes_.size(); }

  static constexpr int kCellShift = 6;  // 64-pixel columns
  static constexpr std::int64_t kMaxSpan = 16;  // columns a filed box or a query may span
  static constexpr std::int64_t kMaxTableColumns = 4096;  // 256 K pixels

 private:
  struct Filed {
    HitGridBox box;
    std::uint32_t ordinal;
  };
  std::vector<HitGridBox> boxes_;
  std::vector<std::pair<std::int64_t, std::uint32_t>> cells_;  // (column, ordinal), sorted by Build
  std::vector<Filed> filed_;  // cells_ with their boxes, in the same order
  std::vector<std::uint32_t> starts_;  // by column - firstColumn_: the first of filed_ in it; one more at the end
  std::int64_t firstColumn_ = 0;
  std::vector<Filed> wide_;  // tested against every query
};

