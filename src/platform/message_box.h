// Message boxes (OK, OK/Cancel, Yes/No) from any thread, returning the
// pressed button in every mode. Every box is also written to standard error
// as one UTF-8 line "messagebox: CAPTION: TEXT -> ANSWER" (line feeds in
// the texts written as \n).
//
// The answer: the next line of QUILLMOTH_ANSWERS when one is left (an
// answer that does not fit the buttons takes the default button); else,
// with a display, SDL's message box; else (headless) the default button.
// SDL boxes are shown through the route: before the shell's pump runs, the
// box is shown directly on the calling thread; the shell then sets a route
// that carries the box to the window thread, which calls ShowSystemMessageBox.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/win_types.h"

namespace platform {

// text and caption are CP932; returns IDOK, IDCANCEL, IDYES or IDNO.
int MessageBox(std::string_view text, std::string_view caption, UINT type);

// The button a box of this type takes by default (MB_DEFBUTTON2 picks the second).
int DefaultButton(UINT type);

// Shows SDL's message box now, on the calling thread (texts in UTF-8).
// Returns the pressed button; closing the box counts as Cancel/No (OK for
// an OK box); the default button when SDL cannot show it.
int ShowSystemMessageBox(const std::string& textUtf8, const std::string& captionUtf8, UINT type);

// The way a box with a display is shown; an empty route restores the direct call.
using MessageBoxRoute = std::function<int(const std::string& textUtf8,
                                          const std::string& captionUtf8, UINT type)>;
void SetMessageBoxRoute(MessageBoxRoute route);

}  // namespace platform
