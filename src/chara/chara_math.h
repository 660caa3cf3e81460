// Arithmetic shared by the stage objects: the one way a double becomes an
// int, map cells of a coordinate, and integer sums that wrap at 32 bits
// instead of overflowing.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncates toward zero; NaN gives 0, values beyond the int range give its
// nearest end. Every double the characters turn into an int goes here.
inline int DoubleToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// The map cell column or row of a coordinate: truncated, then shifted right
// by 5 (arithmetic, so -1 is cell -1).
inline int CellOf(double v) { return DoubleToInt(v) >> 5; }

// Two's-complement sums and products without undefined behaviour.
inline int WrapAdd(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline int WrapSub(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline int WrapMul(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
// a >> 1 for the halvings written as shifts.
inline int HalfShift(int a) { return a >> 1; }
// a / 2 rounding toward zero for the halvings written as divisions.
inline int HalfDiv(int a) { return a / 2; }
