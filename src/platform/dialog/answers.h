// Scripted answers for tests: QUILLMOTH_ANSWERS=FILE names a text file of
// answers, one a line, taken in order by message boxes and dialogs from any
// thread (`yes`, `no`, `ok`, `cancel`, or a dialog's text or file name).
#pragma once

#include <string>

namespace platform {

// The next answer line (a trailing CR and blanks removed); false when no
// answers file was given or every line has been taken.
bool NextScriptedAnswer(std::string& out);

// Test seam: reads answers from this file from now on ("" for none).
void SetAnswersFileForTest(const std::string& hostPath);

}  // namespace platform
