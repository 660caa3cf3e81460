// The sample game written into the current folder, a test's own scratch
// folder that may already hold what its fixture wrote there.
#pragma once

namespace qmtest {

// Marks the folder as the sample's (the sample writer refuses a folder
// that holds anything else) and runs the writer; true when it succeeded.
bool WriteSampleGameHere(const char* makeSamplePath);

}  // namespace qmtest
