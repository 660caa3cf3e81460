#include "platform/message_box.h"

#include <cstdio>
#include <string>

#include "platform/text.h"

namespace platform {

int MessageBox(std::string_view text, std::string_view caption, UINT type) {
  int answer = IDOK;
  const char* answerName = "ok";
  if ((type & 0xF) == MB_YESNO) {
    answer = (type & MB_DEFBUTTON2) ? IDNO : IDYES;
    answerName = (answer == IDYES) ? "yes" : "no";
  } else if ((type & 0xF) == MB_OKCANCEL) {
    answer = (type & MB_DEFBUTTON2) ? IDCANCEL : IDOK;
    answerName = (answer == IDOK) ? "ok" : "cancel";
  }
  std::string line = "messagebox: " + Cp932ToUtf8(caption) + ": " + Cp932ToUtf8(text) +
                     " -> " + answerName + "\n";
  std::fputs(line.c_str(), stderr);
  return answer;
}

}  // namespace platform
