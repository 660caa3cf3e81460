// Message boxes (OK, OK/Cancel, Yes/No) from any thread, returning the
// pressed button in every mode. Every box is also written to standard error
// as one UTF-8 line "messagebox: CAPTION: TEXT -> ANSWER" (line feeds in
// the texts written as \n).
//
// The answer: the next line of QUILLMOTH_ANSWERS when one is left (an
// answer that does not fit the buttons takes the default button); else,
// with a display, the box is shown with Japanese buttons (message_dialog.h):
// through the route once the program's window runs its pump (the shell's
// route draws it inside that window), otherwise in a small window of its
// own (message_box_window.h); else (headless) the default button.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/os/win_types.h"

namespace platform {

// text and caption are CP932; returns IDOK, IDCANCEL, IDYES or IDNO.
// unattendedAnswer: the answer when nobody can answer (headless, no script
// line left); 0 takes the default button. owner: the window the box belongs
// to; a box in a window of its own is centred over a shown owner and stays
// above it.
int MessageBox(std::string_view text, std::string_view caption, UINT type, int unattendedAnswer = 0,
               HWND owner = nullptr);

// True while a box is shown on the screen (the cursor must show then).
bool MessageBoxShowing();

// The button a box of this type takes by default (MB_DEFBUTTON2 picks the second).
int DefaultButton(UINT type);

// The way a box with a display is shown; an empty route restores the box's own window.
// Texts CP932; returns the answer.
using MessageBoxRoute = std::function<int(std::string_view text, std::string_view caption, UINT type)>;
void SetMessageBoxRoute(MessageBoxRoute route);

}  // namespace platform
