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
// A unit that does not convert is replaced by `replacement` and the
// conversion goes on; without a replacement the conversion fails there.
// False, `out` partial, when it failed or no converter exists.
bool Convert(const char* to, const char* from, std::string_view in, std::string& out,
             const std::string* replacement, bool fromUtf8) {
  out.clear();
  if (in.empty()) return true;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buffer[1024];
  bool whole = true;
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof(buffer);
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ (no form in the target, or not text) or EINVAL (cut short).
      if (!replacement) {
        whole = false;
        break;
      }
      out += *replacement;
      size_t skip = BadUnitLength(fromUtf8, errno, src, srcLeft);
      src += skip;
      srcLeft -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  if (whole) {
    char* dst = buffer;
    size_t dstLeft = sizeof(buffer);
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
  }
  iconv_close(cd);
  return whole;
}

std::string ConvertReplacing(const char* to, const char* from, std::string_view in, const std::string& replacement,
                             bool fromUtf8) {
  std::string out;
  if (!Convert(to, from, in, out, &replacement, fromUtf8)) return std::string(in);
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
  static const std::string kReplacement = "\xEF\xBF\xBD";
  return ConvertReplacing("UTF-8", "CP932", cp932, kReplacement, false);
}

std::string Utf8ToCp932(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  static const std::string kReplacement = "?";
  return ConvertReplacing("CP932", "UTF-8", utf8, kReplacement, true);
}

bool ConvertWhole(const char* toCode, const char* fromCode, std::string_view in, std::string& out) {
  if (IsAscii(in)) {
    out.assign(in);
    return true;
  }
  std::string converted;
  if (!Convert(toCode, fromCode, in, converted, nullptr, false)) {
    out.clear();
    return false;
  }
  out = std::move(converted);
  return true;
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
