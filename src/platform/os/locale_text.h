// Text from the user's terminal (the command line) into the game's code page.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text as the user's locale encodes it to CP932 bytes. False, with `cp932`
// left empty, when the bytes are not text of that locale or a character
// has no CP932 form: a name must reach the files whole or not at all.
bool LocaleTextToCp932(std::string_view localeText, std::string& cp932);

}  // namespace platform
