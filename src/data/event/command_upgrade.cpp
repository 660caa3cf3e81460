// The upgrades of commands written by older versions. Until the renumbering
// of version 734 the kinds are those stored in the file; event commands take
// the steps of main kind k + 15. The steps touch raw numbers only and index
// no table: validation afterwards brings kinds and counts into range.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/event/command.h"

namespace {

std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Parameter access of the fix-ups. A damaged file may store fewer
// parameters than a step reads: a missing one reads as 0 and a write grows
// the list to hold it, as if the list had been padded with zeros first.
class ParamFixer {
 public:
  explicit ParamFixer(std::vector<std::int32_t>& p) : p_(p) {}
  std::int32_t operator[](std::size_t i) const { return i < p_.size() ? p_[i] : 0; }
  void Set(std::size_t i, std::int32_t v) {
    if (i >= p_.size()) p_.resize(i + 1);
    p_[i] = v;
  }
  void Add(std::size_t i, std::int32_t d) { Set(i, WrapAdd((*this)[i], d)); }
  void Resize(std::size_t n) { p_.resize(n); }
  void Clear() { p_.clear(); }
  // After a resize: elements i.. move up one place, the last drops out.
  void Insert(std::size_t i, std::int32_t v) {
    if (i >= p_.size()) return;
    p_.insert(p_.begin() + static_cast<std::ptrdiff_t>(i), v);
    p_.pop_back();
  }

 private:
  std::vector<std::int32_t>& p_;
};

// The status-index shift of the status operation (kind 22): indices from
// `from` on moved up by one.
void ShiftStatusOperation(ParamFixer& p, int from) {
  if (p[0] == 0 && p[3] != 2 && p[4] >= from) p.Add(4, 1);
  if (p[6] == 2 && p[12] != 2 && p[13] >= from) p.Add(13, 1);
}

std::int32_t PlusOneAtMost119(std::int32_t v) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{v} + 1, 119));
}

}  // namespace

void cEdCmd::UpgradeFromVersion(std::uint32_t v) {
  ParamFixer p(params);
  // The kind the steps are written for; event kinds 0 and 1 have none.
  auto k = [this]() -> int {
    if (family == kEventFamily) return kind >= 2 ? kind + kEventKindOffset : -1;
    return kind;
  };

  if (v < 145 && k() == 17) p.Resize(9);
  if (v < 166 && k() == 35) {
    p.Resize(2);
    p.Set(1, 1);
  }
  if (v < 168 && k() == 22) ShiftStatusOperation(p, 10);
  if (v < 189 && k() == 21) {
    p.Resize(16);
    p.Insert(2, 0);
  }
  if (v < 194 && k() == 31) {
    p.Resize(15);
    p.Insert(6, 1);
  }
  if (v < 195 && (k() == 29 || k() == 30)) {
    p.Resize(3);
    p.Insert(1, 0);
  }
  if (v < 203 && (k() == 14 || k() == 15)) p.Clear();
  if (v < 203 && k() == 16) p.Resize(4);
  if (v < 203 && k() == 22) ShiftStatusOperation(p, 5);
  if (v < 210 && k() == 23 && p[0] != 2 && p[1] >= 6) p.Add(1, 1);
  if (v < 219 && k() == 25 && p[0] == 3) p.Set(1, PlusOneAtMost119(p[1]));
  if (v < 220 && k() == 11 && shot) shot->nGraphic = static_cast<std::int16_t>(PlusOneAtMost119(shot->nGraphic));
  if (v < 514 && k() == 5 && move) {
    move->angle = 0;
    move->angleStep = 0;
    move->mirrorAngle = 1;
  }
  if (v < 545 && k() == 19) {
    p.Resize(18);
    p.Set(10, 1);
  }
  if (v < 545 && k() == 31) {
    p.Resize(15);
    p.Set(11, 0);
  }
  if (v < 546 && k() == 19) p.Set(10, (p[0] == 0 || p[0] == 7) ? 1 : 0);
  if (v < 547 && k() == 19) {
    p.Resize(18);
    p.Set(11, 0);
    p.Set(12, 0);
    p.Set(13, 0);
    p.Set(14, 1);
    p.Set(15, 0);
  }
  if (v < 547 && k() == 31) {
    p.Resize(15);
    p.Set(12, 0);
    p.Set(13, 0);
  }
  if (v < 556 && k() == 19) {
    p.Resize(18);
    p.Set(16, 1);
  }
  if (v < 722 && k() == 17 && p[0] >= 2) p.Add(0, 1);
  if (v < 723 && k() == 19) {
    p.Resize(18);
    p.Set(17, 0);
  }
  if (v < 723 && k() == 31) {
    p.Resize(15);
    p.Set(14, 0);
  }
  if (v < 726 && k() == 37) {
    p.Resize(5);
    p.Set(0, 11);
  }
  // The arrange command's rows of the shot catalogue grew one by one.
  if (v < 727 && k() == 37 && p[0] == 11) {
    for (int row : {2, 3, 4, 14, 15, 16, 17})
      if (p[1] >= row) p.Add(1, 1);
  }
  if (v < 734) {
    // A kind was inserted at 24 (event family: at 9).
    const int from = family == kEventFamily ? 9 : 24;
    if (kind >= from) kind = static_cast<std::int8_t>(kind + 1);
  }
  // From here on the kinds are today's.
  if (v < 734 && k() == 38 && p[0] >= 24) p.Add(0, 1);
  if (v < 747 && k() == 21) {
    p.Resize(16);
    p.Set(10, 0);
    p.Set(11, 1);
    p.Set(14, 0);
  }
  if (v < 760 && k() == 16) {
    p.Resize(4);
    p.Set(3, 0);
  }
  if (v < 764 && k() == 16) CreateSubRecord(condList);
  if (v < 767 && k() == 9 && p[0] >= 4) p.Add(0, 6);
  if (v < 767 && k() == 20 && move && move->specMode >= 2)
    move->specMode = static_cast<std::int8_t>(move->specMode + 3);
  if (v < 767 && k() == 21) {
    p.Resize(16);
    p.Insert(0, 0);
  }
  if (v < 767 && k() == 22) {
    if (p[0] == 0 && p[3] >= 2) p.Add(3, 3);
    if (p[6] == 2 && p[12] >= 2) p.Add(12, 3);
  }
  if (v < 767 && k() == 23 && p[0] >= 2) p.Add(0, 3);
  if (v < 820 && k() == 23) p.Resize(5);
}
