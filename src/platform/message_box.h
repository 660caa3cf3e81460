// Message boxes (OK, OK/Cancel, Yes/No) from any thread. Every box is also
// written to standard error as one UTF-8 line
// "messagebox: CAPTION: TEXT -> ANSWER". Headless, the answer comes from
// QUILLMOTH_ANSWERS or is the default button.
#pragma once

#include <string_view>

#include "platform/win_types.h"

namespace platform {
// text and caption are CP932; returns IDOK, IDCANCEL, IDYES or IDNO.
int MessageBox(std::string_view text, std::string_view caption, UINT type);
}  // namespace platform
