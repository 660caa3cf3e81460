#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/os/locale_text.h"

namespace platform {
namespace {

// The character set of the user's LC_CTYPE, read without changing the
// process's own locale (number formats and character classes stay "C").
// The plain C locale counts as UTF-8: it is what a bare ssh session or a
// script gets, and its terminal still sends UTF-8.
std::string UserCharacterSet() {
  std::string set = "UTF-8";
  locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return set;
  const char* codeset = nl_langinfo_l(CODESET, user);
  if (codeset && *codeset && std::strcmp(codeset, "ANSI_X3.4-1968") != 0) set = codeset;
  freelocale(user);
  return set;
}

}  // namespace

bool LocaleTextToCp932(std::string_view localeText, std::string& cp932) {
  cp932.clear();
  bool ascii = true;
  for (char c : localeText) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    cp932.assign(localeText);
    return true;
  }
  iconv_t cd = iconv_open("CP932", UserCharacterSet().c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string out;
  char* src = const_cast<char*>(localeText.data());
  size_t srcLeft = localeText.size();
  bool whole = true;
  char buffer[512];
  for (;;) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    const size_t r = srcLeft > 0 ? iconv(cd, &src, &srcLeft, &dst, &dstLeft) : iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    if (r != static_cast<size_t>(-1)) {
      if (srcLeft == 0 && dst == buffer) break;
      continue;
    }
    if (errno == E2BIG) continue;
    whole = false;  // EILSEQ (not text, or no CP932 form) or EINVAL (cut short)
    break;
  }
  iconv_close(cd);
  if (whole) cp932 = std::move(out);
  return whole;
}

}  // namespace platform
