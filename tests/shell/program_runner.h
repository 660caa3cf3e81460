// Starts the program itself as a child process for the shell's end-to-end tests.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

class cDatabase;
class cEdFlow;

namespace shelltest {

struct RunResult {
  bool ended = false;
  bool exited = false;   // ended by returning
  int exitCode = -1;
  int signal = 0;        // ended by this signal
};

class ProgramRun {
 public:
  // Starts the program in the current folder with the given arguments and
  // extra environment ("NAME=value", or "NAME" alone to leave NAME unset;
  // the last entry of a name counts); standard error goes to errPath.
  ProgramRun(const std::vector<std::string>& args, const std::vector<std::string>& env,
             const std::string& errPath);
  ~ProgramRun();  // kills a child still running
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  pid_t Pid() const { return m_Pid; }
  bool Running();
  // Waits up to timeoutMs for the end.
  RunResult Wait(int timeoutMs);

 private:
  pid_t m_Pid = -1;
  RunResult m_Result;
};

// The program's path: QM_PROGRAM when set, else the one built with the tests.
std::string ProgramPath();
std::string ReadFile(const std::string& path);

// Plays the checked-in walk scripts/walk/NAME.input with NAME.answers for
// `frames` frames on the virtual clock, in the current folder (a game
// folder), with a runtime folder of its own under `folder` and standard
// error in folder/err.txt; waits up to timeoutMs for its end.
RunResult PlayWalk(const std::string& folder, const std::string& name, int frames, int timeoutMs);

// Puts the sample game (written once per test run by the sample-game tool)
// into the folder: default\, bmp\, wave\, bgm\ and System.ini, and data\
// too unless `firstRun` (then the program offers to create it).
void CopySampleGame(const std::string& folder, bool firstRun = false);

// Loads the stage file `from` of the current folder, gives its hero the
// flow `flow`, and saves it as `to`; false when either fails. Commands are
// checked against `database` (none: an empty one).
bool SaveStageWithHeroFlow(const char* from, const char* to, const cEdFlow& flow,
                           cDatabase* database = nullptr);

}  // namespace shelltest
