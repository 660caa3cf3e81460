// Comparisons and assignment operators on stored game values. Every
// operation works at the stored value's width with two's-complement wrap and
// never traps: division and remainder by 0 leave the value, INT_MIN / -1
// gives INT_MAX (wrapped at narrower widths), % -1 gives 0.
#pragma once

#include <cstdint>

// Comparison operators: 0 equal, 1 not equal, 2 >=, 3 <=, 4 >, 5 <,
// 6 |left| divisible by right (right 0 counts as divisible), 7 not divisible.
// Any other operator is false.
bool CompareValues(std::int32_t left, std::int32_t right, int op);
bool CompareShorts(std::int16_t left, std::int16_t right, int op);
bool CompareBytes(std::int8_t left, std::int8_t right, int op);
// The right side given as a percentage of `maximum` (HP and SP): the
// percentage, kept within 0..999999, is compared.
bool ComparePercentInt(std::int32_t left, std::int32_t maximum, std::int32_t percent, int op);
bool ComparePercentShort(std::int16_t left, std::int16_t maximum, std::int16_t percent, int op);

// a x b / 100 to the nearest integer, halves away from zero, from the product
// wrapped to 32 bits. The narrower forms take their operands at that width.
std::int32_t PercentOf(std::int32_t a, std::int32_t b);
std::int32_t PercentOfShort(std::int16_t a, std::int16_t b);
std::int32_t PercentOfByte(std::int8_t a, std::int8_t b);

// Operators: 0 assign, 1 add, 2 subtract, 3 multiply, 4 divide, 5 remainder,
// 6 percent; any other leaves the value. A product whose sign came out wrong
// takes `high` (same signs) or `low` (different signs). Then the target is
// clamped to low..high.
void ApplyVarOp(std::int32_t& target, std::int32_t value, int op, std::int32_t low, std::int32_t high);
void ApplyVarOpShort(std::int16_t& target, std::int16_t value, int op, std::int32_t low, std::int32_t high);
void ApplyVarOpByte(std::int8_t& target, std::int8_t value, int op, std::int32_t low, std::int32_t high);

std::int32_t ClampInt(std::int32_t& value, std::int32_t low, std::int32_t high);
std::int8_t ClampByte(std::int8_t& value, std::int32_t low, std::int32_t high);

// Two's-complement cut of a wide value to a narrower width.
inline std::int32_t Wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
