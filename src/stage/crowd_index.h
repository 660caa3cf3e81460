// What the pass over the computer characters looks up among all of them,
// indexed for the pass so that a crowd costs time in proportion to its size:
// the block characters near a box (filed by their boxes in a grid over x,
// hit_grid.h). It answers as a walk of the whole list would: the block
// characters in list order (the caller still tests each one as the plain
// walk does). Characters by id are found through chara/chara_ids.h.
//
// The index serves one pass (`Session`). During it the list only grows at its end (removals are erased after the pass).
// The edges of the filed boxes report every change of their own, whoever
// writes them (chara/box_edge.h): after one, the filed boxes are compared
// with the live ones and filed again if one moved; a character that became
// or stopped being a block character has them gathered afresh; characters
// added at the end are indexed with the rest (an element taken off the list
// in the pass must be reported: Regather). A pass that had to file the
// boxes too often goes on with plain walks.
#pragma once

#include <cstdint>
#include <vector>

#include "chara/object_lists.h"
#include "stage/hit_grid.h"

class cCrowdIndex {
 public:
  // Opens the index for a pass over `list`; each part is built at its first
  // question.
  class Session {
   public:
    explicit Session(CpuCharaList& list);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

   private:
    bool wasOpen_;
  };

  // The block characters whose boxes may overlap `box`, in list order, into
  // `out`. False (and `out` untouched) when no pass holds the index open, or
  // it does not pay, or the box spans too many columns: the caller walks the
  // whole list instead.
  static bool QueryBlockCharas(const HitGridBox& box, std::vector<cCpuChara*>& out);
  // The list lost an element other than by a removal mark (a launched
  // character taken back): what was gathered is gathered afresh.
  static void Regather();

  // Lists below this size are walked plainly (unless the broad phase is
  // forced on through SetHitBroadPhase).
  static constexpr std::size_t kMinCharas = 24;
  // Filings of one pass after its first; beyond it the pass walks plainly.
  static constexpr int kMaxRefilings = 16;
};

// The answer buffer of one walk: borrowed from a pool, so that the walks of
// a pass allocate nothing once the pool has grown, and so that a walk
// started inside another gets its own.
class BlockCharaFound {
 public:
  BlockCharaFound();
  ~BlockCharaFound();
  BlockCharaFound(const BlockCharaFound&) = delete;
  BlockCharaFound& operator=(const BlockCharaFound&) = delete;
  std::vector<cCpuChara*>& operator*() { return found_; }

 private:
  std::vector<cCpuChara*> found_;
};

// Walks the characters that may overlap `box` in list order (the index's
// block characters near it, or the whole list) until `visit` returns true.
// True when the index answered.
template <class Visit>
bool WalkBlockCharasNear(CpuCharaList& list, const HitGridBox& box, Visit visit) {
  BlockCharaFound found;
  if (cCrowdIndex::QueryBlockCharas(box, *found)) {
    for (cCpuChara* b : *found)
      if (visit(*b)) break;
    return true;
  }
  for (cCpuChara& b : list)
    if (visit(b)) break;
  return false;
}
