// Small string helpers over Shift-JIS (CP932) text.
#pragma once

#include <string>

// Cuts the string at its first zero byte (its buffer was written as a
// zero-terminated text) and returns the new length.
int StrSync(std::string& s);

// A part of s: a negative start shortens count by as much and starts at 0;
// a start past the end or a count of 0 gives ""; a count past the end or a
// negative one takes the rest. s itself is cut at its first zero byte.
std::string StrMid(std::string& s, int start, int count);

// A random int between a and b (either order), both ends included:
// lo + rand() % (hi - lo + 1), the span taken in 64 bits. rand() gives
// 0..32767, so a wider span reaches only its lowest 32768 values.
int RandRange(int a, int b);

// The C runtime's atoi without its undefined overflow: leading spaces and a
// sign, then decimal digits; out-of-range values saturate; no digits give 0.
int SaturatingAtoi(const char* text);

// True when p[0] is a Shift-JIS lead byte and p[1] a trail byte.
bool IsDbcsPair(const char* p);

// Characters of a zero-terminated text: a double-byte pair counts one, a
// line feed none, every other byte one.
int CountChars(const char* text);
inline int CountChars(const std::string& text) { return CountChars(text.c_str()); }
