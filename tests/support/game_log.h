// A game log for one test: notices are written once per attempt, and
// closing notices once per run, so an attempt or a run left open by an
// earlier test of the binary would only count lines this test looks for.
#pragma once

namespace qmtest {

// Ends the open attempt and the run, then creates or empties the log at `path`.
bool CreateFreshGameLog(const char* path);

}  // namespace qmtest
