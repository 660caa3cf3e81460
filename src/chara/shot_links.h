// The shots that hold a character (as their target or their owner), in the
// order they took hold. Adding and removing cost the same however many
// shots a character has: each shot keeps where its two links sit, a removed
// link leaves a hole that walks skip, and the holes are squeezed out once
// they outnumber the links.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class cShot;

// A shot that holds a character: kind 0 its target link, 4 its owner link.
struct ShotLink {
  cShot* shot = nullptr;
  std::int32_t kind = 0;
};
constexpr int kShotTargetLink = 0;
constexpr int kShotOwnerLink = 4;

// Where a shot's target and owner links sit in their characters' lists
// (-1 nowhere). A stale place is harmless: it is checked before it is used.
struct ShotLinkPlaces {
  std::int32_t target = -1;
  std::int32_t owner = -1;
};

class ShotLinkList {
 public:
  class const_iterator {
   public:
    const_iterator(const ShotLink* at, const ShotLink* end) : at_(at), end_(end) { Skip(); }
    const ShotLink& operator*() const { return *at_; }
    const ShotLink* operator->() const { return at_; }
    const_iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    bool operator==(const const_iterator& o) const { return at_ == o.at_; }
    bool operator!=(const const_iterator& o) const { return at_ != o.at_; }

   private:
    void Skip() {
      while (at_ != end_ && at_->shot == nullptr) ++at_;
    }
    const ShotLink* at_;
    const ShotLink* end_;
  };

  // Adds the pair unless it is there already.
  void Add(cShot* shot, int kind);
  // Removes the pair (nothing when it is not there).
  void Remove(const cShot* shot, int kind);
  // Empties the list and hands its pairs over, in order.
  std::vector<ShotLink> TakeAll();
  void clear();

  std::size_t size() const { return live_; }
  bool empty() const { return live_ == 0; }
  const ShotLink& front() const { return *begin(); }
  const_iterator begin() const { return {entries_.data(), entries_.data() + entries_.size()}; }
  const_iterator end() const {
    const ShotLink* e = entries_.data() + entries_.size();
    return {e, e};
  }

 private:
  bool At(std::int64_t place, const cShot* shot, int kind) const;
  void Vacate(std::size_t index);
  void Squeeze();

  std::vector<ShotLink> entries_;  // holes have no shot
  std::size_t live_ = 0;
};
