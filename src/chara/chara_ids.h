// The computer characters by id while a stage step runs, so that the swords
// of a crowd finding their owners and the pushed characters finding their
// pushers cost constant time each instead of a walk of the list.
//
// The table serves one step (`Session`). During it the list only grows at
// its end and no character's id changes; an element that leaves the list
// meanwhile (a launch taken back, a purge) must be reported (Regather). The
// answer is that of a walk: the first character of the list with the id
// that is not removed. Where the ids do not rise along the list the table
// cannot tell and the caller walks.
#pragma once

#include <cstddef>

#include "chara/object_lists.h"

class cCharaIds {
 public:
  class Session {
   public:
    explicit Session(CpuCharaList& list);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

   private:
    bool wasOpen_;
  };

  // The character of `list` with `id`, or null, into `out`. False when the
  // table cannot tell (no step open on that list, the list too small, ids
  // not rising): the caller walks the list.
  static bool Find(const CpuCharaList& list, int id, cCpuChara*& out);
  // The list lost an element other than by a removal mark.
  static void Regather();

  // Lists below this size are walked plainly (unless the broad phase is
  // forced on through SetHitBroadPhase).
  static constexpr std::size_t kMinCharas = 24;
};
