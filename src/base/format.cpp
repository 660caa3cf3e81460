/*
 * Formats in two passes: vsnprintf first measures the text on a copy of the argument list, then
 * writes into a string of that length. The other three functions wrap VStrFormat.
 */
#include "base/format.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

std::string VStrFormat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A format error (negative count) or empty text gives "".
  if (n <= 0) return std::string();
  std::string out(static_cast<size_t>(n), '\0');
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  // Trims at the first zero byte: StrFormat("ab%ccd", 0) measures 5 bytes, then keeps "ab".
  out.resize(std::strlen(out.c_str()));
  return out;
}

void FormatString(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  out = VStrFormat(format, args);
  va_end(args);
}

std::string& AppendFormat(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  out += VStrFormat(format, args);
  va_end(args);
  return out;
}

std::string StrFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = VStrFormat(format, args);
  va_end(args);
  return out;
}
