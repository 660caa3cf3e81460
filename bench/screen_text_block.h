// The text of the text benchmarks: a screen block of 25 lines of 40
// characters (half-width, full-width and letters mixed), 1000 characters.
#pragma once

#include <string>

#include "platform/os/text.h"

inline std::string ScreenTextBlock() {
  std::string line;
  while (line.size() < 100) line += "Score 123 " + Sjis("アイテム漢字") + " HP ";
  std::string text;
  for (int i = 0; i < 25; ++i) {
    int chars = 0;
    for (size_t k = 0; k < line.size() && chars < 40;) {
      const size_t n = platform::IsSjisLead(static_cast<unsigned char>(line[k])) ? 2 : 1;
      text.append(line, k, n);
      k += n;
      ++chars;
    }
    text += '\n';
  }
  return text;
}
