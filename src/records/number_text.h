// Number and time texts of the ranking window, the result panel, the slot
// list and the record keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 1 plus how often v can be divided by 10 before reaching 0 (at most 10);
// a negative value counts its digits the same way.
int DigitCount(int v);

// out := the n lowest decimal digits of |v| (n := the digit count when 0 or
// smaller), leading zeros turned into blanks unless zeroPad, "-" in front
// of a negative value and "+" in front of the others when plus is set.
void FormatNumber(std::string& out, int v, int minDigits, bool zeroPad, bool plus = false);

// "MM:SS.hh" of a time in hundredths of a second, minutes widening as needed.
void FormatTimeText(std::string& out, int hundredths);

int CountEqual(const std::vector<std::int32_t>& values, std::int32_t value);

// A sum of game values kept inside the int range instead of overflowing.
std::int32_t ClampToInt(std::int64_t value);
