#include "records/number_text.h"

#include <algorithm>
#include <climits>

namespace {
// Wider requests are the same digits with more leading zeros; keep them sane.
constexpr int kMaxDigits = 64;
}  // namespace

int DigitCount(int v) {
  int digits = 1;
  while (v / 10 != 0 && digits < 10) {
    v /= 10;
    ++digits;
  }
  return digits;
}

void FormatNumber(std::string& out, int v, int minDigits, bool zeroPad, bool plus) {
  int n = minDigits;
  const int d = DigitCount(v);
  if (n <= 0 || n < d) n = d;
  n = std::min(n, kMaxDigits);
  // |INT_MIN| does not fit an int.
  std::uint64_t magnitude = v < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(v))
                                  : static_cast<std::uint64_t>(v);
  std::string digits(static_cast<size_t>(n), '0');
  for (int i = n - 1; i >= 0 && magnitude != 0; --i) {
    digits[static_cast<size_t>(i)] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  if (!zeroPad) {
    for (int i = 0; i < n - 1 && digits[static_cast<size_t>(i)] == '0'; ++i)
      digits[static_cast<size_t>(i)] = ' ';
  }
  out.clear();
  // One character each (not a literal assigned): GCC 12 warns falsely about
  // an overlapping copy for a one-character literal assigned to a string.
  if (v < 0)
    out.assign(1, '-');
  else if (plus)
    out.assign(1, '+');
  out += digits;
}

void FormatTimeText(std::string& out, int t) {
  std::string minutes, seconds, hundredths;
  FormatNumber(minutes, t / 6000, 2, true);
  FormatNumber(seconds, (t / 100) % 60, 2, true);
  FormatNumber(hundredths, t % 100, 2, true);
  out = minutes + ":" + seconds + "." + hundredths;
}

int CountEqual(const std::vector<std::int32_t>& values, std::int32_t value) {
  return static_cast<int>(std::count(values.begin(), values.end(), value));
}

std::int32_t ClampToInt(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}
