// Conversions of the display code from doubles to pixels: truncation toward
// zero that saturates instead of overflowing (hostile values stay defined).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// An int computed wider and brought back into range.
inline int ClampToInt(std::int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
