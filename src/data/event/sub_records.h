// The sub-records a command holds through counted shared references:
// movement, shot and condition list. A reference is empty until a command
// needs the record; copying a command copies the record, so two commands
// never share one.
#pragma once

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "data/event/cond_list.h"
#include "data/event/move.h"
#include "data/event/shot.h"

using MoveRef = boost::shared_ptr<cEdMove>;
using ShotRef = boost::shared_ptr<cEdShot>;
using CondListRef = boost::shared_ptr<cCondList>;

// Makes the reference own a new record with its defaults, releasing what it
// held before.
template <class T>
void CreateSubRecord(boost::shared_ptr<T>& ref) {
  ref = boost::make_shared<T>();
}

// The target releases its record; when the source holds one, the target
// gets its own copy of it (every field, and a condition list's conditions).
template <class T>
void AssignSubRecord(boost::shared_ptr<T>& target, const boost::shared_ptr<T>& source) {
  target.reset();
  if (source) target = boost::make_shared<T>(*source);
}

inline void AssignMoveRef(MoveRef& target, const MoveRef& source) { AssignSubRecord(target, source); }
inline void AssignShotRef(ShotRef& target, const ShotRef& source) { AssignSubRecord(target, source); }
inline void AssignCondListRef(CondListRef& target, const CondListRef& source) {
  AssignSubRecord(target, source);
}
