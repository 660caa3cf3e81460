// The text of a message window: the "#" escapes that show common and stage
// variables, and the window's size for a text.
#pragma once

#include <string>
#include <vector>

#include "media/font/font.h"

// Expands every escape in place: "#", then a number with "C" (common) or
// "S" (stage variable), then after "_" a one-digit width, "P" (plus sign)
// and "Z" (leading zeros). A "." that ends an escape goes with it; escapes
// without a variable of 1 to 1000 stay as they are.
void ExpandMsgText(std::string& text, std::vector<int>& common, std::vector<int>& stage);

// Width and height of the text in Font16, each + 2: by the font's character
// spacing when it has one, else by the glyphs' own advances.
TEXTSIZE MeasureMsgText(const std::string& text);
// The font message windows draw with.
Font& MsgFont();
