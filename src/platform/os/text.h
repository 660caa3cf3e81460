// Shift-JIS (code page 932) text at the edges of the program. In memory
// every text is CP932 bytes; conversion to UTF-8 happens only where the
// text leaves the program (window title, boxes, file names, glyphs).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Lead bytes 0x81..0x9F and 0xE0..0xFC; trail bytes 0x40..0x7E and 0x80..0xFC.
inline bool IsSjisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
inline bool IsSjisTrail(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// CP932 bytes to UTF-8. A byte sequence that cannot be converted becomes
// U+FFFD and the conversion goes on.
std::string Cp932ToUtf8(std::string_view cp932);

// UTF-8 to CP932 bytes. A character that has no CP932 form becomes '?'.
std::string Utf8ToCp932(std::string_view utf8);

// Text from one character set to another (iconv's names; both must hold
// ASCII as ASCII), whole or not at all: false, with `out` empty, when a
// character has no form in the target, the bytes are not text of the
// source, or no such converter exists.
bool ConvertWhole(const char* toCode, const char* fromCode, std::string_view in, std::string& out);

// Converts one CP932 character (one or two bytes) to a Unicode code point;
// returns false when it has none.
bool Cp932CharToCodePoint(std::string_view cp932Char, char32_t& out);

}  // namespace platform

// A system text written in the source (UTF-8) as the CP932 bytes the program
// stores, compares and draws. Converted once per distinct literal and cached
// for the whole run; the returned reference stays valid.
const std::string& Sjis(const char* utf8Literal);
