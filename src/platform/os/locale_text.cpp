#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <string>

#include "platform/os/locale_text.h"
#include "platform/os/text.h"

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
  return ConvertWhole("CP932", UserCharacterSet().c_str(), localeText, cp932);
}

}  // namespace platform
