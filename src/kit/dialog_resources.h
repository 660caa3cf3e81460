// The program's dialog templates: 102 name entry, 103 start-up drawing
// mode, 104 file selection.
#pragma once

#include "platform/dialog/dialog_box.h"

constexpr WORD kDialogNameEntry = 102;
constexpr WORD kDialogStartUp = 103;
constexpr WORD kDialogFileSelect = 104;

// Null for an id the program does not have.
const platform::DialogTemplate* DialogResource(WORD id);
