/*
 * Keeps a character's (shot, kind) pairs in the order they were added, while each shot records in
 * its linkPlaces the index of its target and owner entries. Add and Remove first try that recorded
 * index, which costs one check, and scan only for kinds with no place or when the index is stale.
 * Removing blanks the slot, pops holes off the end, and calls Squeeze once holes exceed both 16
 * and the live count. Squeeze compacts the entries in order and rewrites each recorded index that
 * still points at the slot being moved.
 */
#include "chara/shot_links.h"

#include "chara/shot.h"

namespace {

// The place a shot keeps for a kind of link; null for kinds without one.
std::int32_t* PlaceOf(const cShot* shot, int kind) {
  // Remove takes a const shot but still resets its place to -1, so const is stripped here for both
  // reading and writing.
  auto* s = const_cast<cShot*>(shot);
  if (kind == kShotTargetLink) return &s->linkPlaces.target;
  if (kind == kShotOwnerLink) return &s->linkPlaces.owner;
  return nullptr;
}

// With 16 holes or fewer nothing is compacted, so short lists never pay for a squeeze.
constexpr std::size_t kHolesBeforeSqueeze = 16;

}  // namespace

bool ShotLinkList::At(std::int64_t place, const cShot* shot, int kind) const {
  // A place of -1 falls outside the range. An in-range place is believed only if the pair stored
  // there matches, which rejects indices recorded by another character's list.
  if (place < 0 || place >= static_cast<std::int64_t>(entries_.size())) return false;
  const ShotLink& l = entries_[static_cast<std::size_t>(place)];
  return l.shot == shot && l.kind == kind;
}

void ShotLinkList::Add(cShot* shot, int kind) {
  std::int32_t* place = PlaceOf(shot, kind);
  if (place != nullptr) {
    if (At(*place, shot, kind)) return;
  } else {
    for (const ShotLink& l : *this)
      if (l.shot == shot && l.kind == kind) return;
  }
  // The place is recorded before push_back because the new entry lands at the current size().
  if (place != nullptr) *place = static_cast<std::int32_t>(entries_.size());
  entries_.push_back(ShotLink{shot, kind});
  ++live_;
}

void ShotLinkList::Remove(const cShot* shot, int kind) {
  if (shot == nullptr) return;
  std::int32_t* place = PlaceOf(shot, kind);
  if (place != nullptr && At(*place, shot, kind)) {
    // The place is reset to -1 before vacating so that the shot never points at a hole.
    const std::size_t index = static_cast<std::size_t>(*place);
    *place = -1;
    Vacate(index);
    return;
  }
  // A place that belongs to another list (a copy, or a link moved
  // elsewhere): look for the pair.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].shot == shot && entries_[i].kind == kind) {
      Vacate(i);
      return;
    }
  }
}

void ShotLinkList::Vacate(std::size_t index) {
  entries_[index].shot = nullptr;
  --live_;
  while (!entries_.empty() && entries_.back().shot == nullptr) entries_.pop_back();
  // Trailing holes were popped just above. Example: 40 entries with 10 live give 30 holes, which
  // is more than 16 and more than 10, so Squeeze runs; 30 holes beside 40 live would not.
  const std::size_t holes = entries_.size() - live_;
  if (holes > kHolesBeforeSqueeze && holes > live_) Squeeze();
}

void ShotLinkList::Squeeze() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    ShotLink l = entries_[i];
    if (l.shot == nullptr) continue;
    std::int32_t* place = PlaceOf(l.shot, l.kind);
    // A place is moved only if it still names the old index i, so a place belonging to another
    // list is left alone.
    if (place != nullptr && *place == static_cast<std::int32_t>(i)) *place = static_cast<std::int32_t>(kept);
    entries_[kept++] = l;
  }
  entries_.resize(kept);
}

std::vector<ShotLink> ShotLinkList::TakeAll() {
  std::vector<ShotLink> out;
  out.reserve(live_);
  for (const ShotLink& l : *this) out.push_back(l);
  // The shots' recorded places are not reset here; At's pair check makes them inert later.
  clear();
  return out;
}

void ShotLinkList::clear() {
  entries_.clear();
  live_ = 0;
}
