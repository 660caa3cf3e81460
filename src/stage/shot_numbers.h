// Number helpers of the shot engine: conversions from double to int that
// never trap, and the angle convention of launches (degrees, 0 pointing
// left, 90 up; a speed s at angle a moves by (-cos a x s, -sin a x s)).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncation toward zero; NaN gives 0 and values past the int range the
// nearest end, so no hostile value makes the conversion undefined.
inline std::int32_t TruncInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
// The diagonal factor of the launch layouts, 1 / sqrt(2).
constexpr double kDiagonal = 0.7071067811865475;

// Sum and product of two ints wrapped to 32 bits without undefined
// behaviour (game values may be anything a file holds).
inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
