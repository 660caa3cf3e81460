#include "platform/os/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>

namespace platform {
namespace {

// The bytes to drop where the converter stopped on bad input: one CP932
// byte, or one whole UTF-8 sequence (all that is left when it is cut short).
size_t BadUnitLength(bool fromUtf8, int error, const char* at, size_t left) {
  if (!fromUtf8) return 1;
  if (error != EILSEQ) return left;
  unsigned char c = static_cast<unsigned char>(*at);
  size_t n = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return std::min(n, left);
}

// glibc's "CP932" is Windows' own table (0x8160 is U+FF5E, 0x817C U+FF0D);
// "SHIFT_JIS" differs on those characters and must not be used.
std::string Convert(const char* to, const char* from, std::string_view in,
                    const std::string& replacement, bool fromUtf8) {
  std::string out;
  if (in.empty()) return out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buffer[1024];
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof(buffer);
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: replace the bad unit and go on.
      out += replacement;
      size_t skip = BadUnitLength(fromUtf8, errno, src, srcLeft);
      src += skip;
      srcLeft -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* dst = buffer;
  size_t dstLeft = sizeof(buffer);
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buffer, dst - buffer);
  iconv_close(cd);
  return out;
}

}  // namespace

// ASCII is the same in both encodings; most paths and names are ASCII, and
// they need no converter.
static bool IsAscii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  return Convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD", false);
}

std::string Utf8ToCp932(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return Convert("CP932", "UTF-8", utf8, "?", true);
}

bool Cp932CharToCodePoint(std::string_view ch, char32_t& out) {
  if (ch.empty()) return false;
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* src = const_cast<char*>(ch.data());
  size_t srcLeft = ch.size();
  unsigned char buf[8];
  char* dst = reinterpret_cast<char*>(buf);
  size_t dstLeft = sizeof(buf);
  size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || srcLeft != 0 || sizeof(buf) - dstLeft != 4) return false;
  out = static_cast<char32_t>(buf[0] | (buf[1] << 8) | (buf[2] << 16) |
                              (static_cast<char32_t>(buf[3]) << 24));
  return true;
}

}  // namespace platform

const std::string& Sjis(const char* utf8Literal) {
  static std::mutex mutex;
  static std::map<std::string, std::string> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(utf8Literal);
  if (it == cache.end()) {
    it = cache.emplace(utf8Literal, platform::Utf8ToCp932(utf8Literal)).first;
  }
  return it->second;
}
