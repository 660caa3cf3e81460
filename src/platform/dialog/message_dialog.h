// The look and the answers of a message box, shared by the box drawn inside
// the program's window (a modal dialog of the dialog manager) and the small
// window of its own that stands in before the program's window runs.
// Keys: Enter presses the focused button (the default one at first),
// Escape answers Cancel/No (OK on an OK box), Left/Right/Tab move between
// the buttons, Y and N answer a Yes/No box. Closing the box is Escape.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog/dialog_box.h"
#include "platform/os/win_types.h"

namespace platform {

struct MessageButton {
  int id = IDOK;         // IDOK, IDCANCEL, IDYES or IDNO
  std::string caption;   // CP932
};

// The buttons of a box of this type, left to right.
std::vector<MessageButton> MessageBoxButtons(UINT type);
// The answer of Escape and of closing the box.
int MessageBoxEscapeAnswer(UINT type);
// The answer a key (virtual-key code) gives at once: Y/N on a Yes/No box; else 0.
int MessageBoxShortcut(UINT type, int virtualKey);

// The box as a dialog template: the text (line feeds kept) over the
// buttons, sized to the text; the default button is kDefPushButton. Texts CP932.
DialogTemplate MessageBoxTemplate(std::string_view text, std::string_view caption, UINT type);

// Runs the box as a modal dialog inside `owner` (window thread); returns the answer.
int RunMessageBoxDialog(HWND owner, std::string_view text, std::string_view caption, UINT type);

}  // namespace platform
