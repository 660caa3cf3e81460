/*
 * Implements the Shift-JIS string helpers. StrMid and RandRange widen to 64 bits so that start
 * plus count and the random span cannot overflow.
 */
#include "base/string_helpers.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/os/crt_rand.h"
#include "platform/os/text.h"

int StrSync(std::string& s) {
  s.resize(std::strlen(s.c_str()));
  return static_cast<int>(s.size());
}

std::string StrMid(std::string& s, int start, int count) {
  std::int64_t from = start;
  std::int64_t n = count;
  // On "abcdef", start -2 with count 4 gives from 0 and n 2, so "ab". Start 4 with count 5 runs
  // past the end and takes "ef".
  if (from < 0) {
    n += from;
    from = 0;
  } else if (from > StrSync(s)) {
    return std::string();
  }
  if (n == 0) return std::string();
  std::int64_t length = StrSync(s);
  if (n < 0 || from + n > length) return s.substr(static_cast<size_t>(from));
  return s.substr(static_cast<size_t>(from), static_cast<size_t>(n));
}

int RandRange(int a, int b) {
  std::int64_t lo = a < b ? a : b;
  std::int64_t hi = a < b ? b : a;
  // For a = INT_MIN and b = INT_MAX the span is 2^32, which overflows int but fits in 64 bits.
  return static_cast<int>(lo + platform::rand() % (hi - lo + 1));
}

int SaturatingAtoi(const char* text) {
  const long long value = std::strtoll(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool IsDbcsPair(const char* p) {
  return platform::IsSjisLead(static_cast<unsigned char>(p[0])) &&
         platform::IsSjisTrail(static_cast<unsigned char>(p[1]));
}

int CountChars(const char* text) {
  int count = 0;
  for (const char* p = text; *p;) {
    // A lead byte counts together with the next byte only when that byte is a valid trail. A lone
    // lead byte counts as one.
    if (IsDbcsPair(p)) {
      ++count;
      p += 2;
      continue;
    }
    if (*p != '\n') ++count;
    ++p;
  }
  return count;
}
