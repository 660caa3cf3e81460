// The program's one bounds-checked element access. A bad index never reads
// outside the container: it is logged ("err V[%d] ( %d , %d )" or
// "err L[%d] ( %d , %d )"; the run's first only, the rest are counted as
// closing notices), WM_CLOSE is posted to the main window, and the
// access goes on with a harmless element so that the frame can finish:
// element 0, or for an empty vector and for lists one static element of the
// type in its default state, kept for the run. Nothing is thrown.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <vector>

namespace checked_detail {
// Logs the line (the run's first) and posts WM_CLOSE to the main window.
void ReportBadIndex(char kind, int index, size_t count, size_t elementSize);
}  // namespace checked_detail

template <class T, class A>
T& CheckedAt(std::vector<T, A>& v, int index) {
  if (index >= 0 && static_cast<size_t>(index) < v.size()) return v[static_cast<size_t>(index)];
  checked_detail::ReportBadIndex('V', index, v.size(), sizeof(T));
  if (!v.empty()) return v[0];
  // An empty vector has no element to fall back on: one per type, as for lists.
  static T fallback{};
  return fallback;
}

template <class T, class A>
const T& CheckedAt(const std::vector<T, A>& v, int index) {
  return CheckedAt(const_cast<std::vector<T, A>&>(v), index);
}

template <class T, class A>
T& CheckedAt(std::list<T, A>& l, int index) {
  if (index >= 0 && static_cast<size_t>(index) < l.size()) {
    auto it = l.begin();
    std::advance(it, index);
    return *it;
  }
  checked_detail::ReportBadIndex('L', index, l.size(), sizeof(T));
  // One fallback element per type, built on first use, kept for the run.
  static T fallback{};
  return fallback;
}

template <class T, class A>
const T& CheckedAt(const std::list<T, A>& l, int index) {
  return CheckedAt(const_cast<std::list<T, A>&>(l), index);
}

// Sets every element through CheckedAt; an empty vector is left alone.
template <class T, class A, class V>
void CheckedFill(std::vector<T, A>& v, const V& value) {
  for (size_t i = 0; i < v.size(); ++i) CheckedAt(v, static_cast<int>(i)) = value;
}
