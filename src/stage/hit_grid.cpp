#include "stage/hit_grid.h"

#include <algorithm>

namespace {

// Columns beyond +-2^60 are clamped, so that spans never overflow.
constexpr double kColumnLimit = 1152921504606846976.0;
constexpr double kColumnScale = 1.0 / (1 << cHitGrid::kCellShift);  // exact: a power of two

// The column of x (not a NaN): floor(x / cell width), clamped; monotonic in
// x, so that boxes overlapping on x always share a column.
std::int64_t ColumnOf(double x) {
  const double column = x * kColumnScale;
  if (column <= -kColumnLimit) return -static_cast<std::int64_t>(kColumnLimit);
  if (column >= kColumnLimit) return static_cast<std::int64_t>(kColumnLimit);
  auto whole = static_cast<std::int64_t>(column);  // toward zero
  if (static_cast<double>(whole) > column) --whole;
  return whole;
}

// The columns a box covers, whichever way round its edges are; false when
// an edge is not a number.
bool ColumnSpan(const HitGridBox& box, std::int64_t& first, std::int64_t& last) {
  if (box.left != box.left || box.right != box.right) return false;
  first = ColumnOf(box.left < box.right ? box.left : box.right);
  last = ColumnOf(box.left < box.right ? box.right : box.left);
  return true;
}

}  // namespace

void cHitGrid::Clear() {
  boxes_.clear();
  cells_.clear();
  filed_.clear();
  starts_.clear();
  wide_.clear();
}

void cHitGrid::Add(const HitGridBox& box) {
  const auto ordinal = static_cast<std::uint32_t>(boxes_.size());
  boxes_.push_back(box);
  std::int64_t first = 0, last = 0;
  if (!ColumnSpan(box, first, last) || last - first >= kMaxSpan) {
    wide_.push_back(Filed{box, ordinal});
    return;
  }
  for (std::int64_t column = first; column <= last; ++column) cells_.emplace_back(column, ordinal);
}

void cHitGrid::Build() {
  std::sort(cells_.begin(), cells_.end());
  filed_.clear();
  for (const auto& [column, ordinal] : cells_) filed_.push_back(Filed{boxes_[ordinal], ordinal});
  // A table from column to its first entry when the columns lie close
  // together (a few screens); spread far apart, the sorted cells are searched.
  starts_.clear();
  if (cells_.empty() || cells_.back().first - cells_.front().first >= kMaxTableColumns) return;
  firstColumn_ = cells_.front().first;
  starts_.assign(static_cast<std::size_t>(cells_.back().first - firstColumn_) + 2, 0);
  for (const auto& cell : cells_) ++starts_[static_cast<std::size_t>(cell.first - firstColumn_) + 1];
  for (std::size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
}

bool cHitGrid::Query(const HitGridBox& query, std::vector<std::uint32_t>& out) const {
  std::int64_t first = 0, last = 0;
  if (!ColumnSpan(query, first, last)) {
    out.clear();  // a box with an edge that is not a number overlaps nothing
    return true;
  }
  if (last - first >= kMaxSpan) return false;
  out.clear();
  std::size_t from = 0, to = 0;
  if (!starts_.empty()) {
    const std::int64_t lastColumn = firstColumn_ + static_cast<std::int64_t>(starts_.size()) - 2;
    if (last >= firstColumn_ && first <= lastColumn) {
      from = starts_[static_cast<std::size_t>(std::max(first, firstColumn_) - firstColumn_)];
      to = starts_[static_cast<std::size_t>(std::min(last, lastColumn) - firstColumn_) + 1];
    }
  } else {
    const auto byColumn = [](const std::pair<std::int64_t, std::uint32_t>& cell, std::int64_t column) {
      return cell.first < column;
    };
    from = static_cast<std::size_t>(std::lower_bound(cells_.begin(), cells_.end(), first, byColumn) - cells_.begin());
    to = static_cast<std::size_t>(std::lower_bound(cells_.begin(), cells_.end(), last + 1, byColumn) - cells_.begin());
  }
  for (std::size_t i = from; i < to; ++i)
    if (HitBoxesOverlap(filed_[i].box, query)) out.push_back(filed_[i].ordinal);
  const bool oneColumn = first == last;
  const std::size_t filedFound = out.size();
  for (const Filed& f : wide_)
    if (HitBoxesOverlap(f.box, query)) out.push_back(f.ordinal);
  // One column's entries come in ordinal order; anything else is merged.
  if (!oneColumn || out.size() != filedFound) {
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }
  return true;
}
