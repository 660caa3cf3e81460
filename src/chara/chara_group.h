// One collision group's characters, in the order they joined. Walks go over
// a list, so that characters may join while a walk is under way and the walk
// meets them; the searches that read every member each time (the nearest
// target, from every homing shot and target command) go over a contiguous
// copy of the same pointers, kept current by every change to the list.
#pragma once

#include <cstddef>
#include <list>
#include <span>
#include <vector>

#include "base/node_pool.h"

class cChara;

class CharaGroup {
 public:
  // Pooled nodes: the hit passes walk the lists every sub-step.
  using List = std::list<cChara*, PooledAllocator<cChara*>>;

  // The walked list. Read only: changes go through the members below, so
  // that the copy follows them.
  const List& Walked() const { return list_; }
  List::const_iterator begin() const { return list_.begin(); }
  List::const_iterator end() const { return list_.end(); }
  std::size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }

  // The same pointers in the same order, for searches; no longer valid once
  // the group changes.
  std::span<cChara* const> Members() const { return members_; }

  void push_back(cChara* c) {
    list_.push_back(c);
    members_.push_back(c);
  }
  void remove(cChara* c) {
    list_.remove(c);
    Resync();
  }
  template <class Pred>
  void remove_if(Pred pred) {
    list_.remove_if(pred);
    Resync();
  }
  void reverse() {
    list_.reverse();
    Resync();
  }
  void clear() {
    list_.clear();
    members_.clear();
  }

 private:
  void Resync() { members_.assign(list_.begin(), list_.end()); }

  List list_;
  std::vector<cChara*> members_;
};
