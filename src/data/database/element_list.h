// Lists of records as the database files and nested lists store them: a u32
// count, then each element's record image. The count is checked against the
// bytes left before the list grows, and new elements start as copies of the
// class's default element. Nested lists are emptied first; a database list
// keeps its first entries (the database's defaults) and loads over them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/record.h"

template <class T>
bool ReadElementList(cRecordFile& file, std::vector<T>& list, const T& defaultElement,
                     bool keepFirstEntries = false) {
  std::uint32_t count;
  if (!file.ReadCount(count, cRecord::kMinRecordBodySize)) return false;
  if (!keepFirstEntries) list.clear();
  list.resize(count, defaultElement);
  for (T& element : list)
    if (!element.Load(file)) return false;
  return true;
}

template <class T>
bool WriteElementList(cRecordFile& file, std::vector<T>& list) {
  file.WriteU32(static_cast<std::uint32_t>(list.size()));
  for (T& element : list) element.Save(file);
  return true;
}

// Values of game records multiplied without overflow (a stored duration may
// hold any 32-bit value).
inline std::int32_t ClampedProduct(std::int32_t a, std::int32_t b) {
  std::int64_t p = static_cast<std::int64_t>(a) * b;
  if (p > INT32_MAX) return INT32_MAX;
  if (p < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(p);
}
