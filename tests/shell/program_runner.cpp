/*
 * Runs the game program as a child process for the shell tests and prepares what those runs need.
 * A sample game folder is built once per test binary by an external tool, and CopySampleGame
 * copies parts of it into each test's folder. ProgramRun forks and execs the program with a merged
 * environment and its standard error sent to a file, and Wait polls for the child's end. PlayWalk
 * combines these for a scripted walk, and SaveStageWithHeroFlow writes a stage copy whose hero
 * carries an extra flow.
 */
#include "program_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <fstream>
#include <iterator>
#include <thread>

#include "data/data_context.h"
#include "data/event/flow.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "platform/os/messages.h"

extern char** environ;

namespace shelltest {

// QM_PROGRAM overrides the built-in path only when it is set and non-empty.
std::string ProgramPath() {
  const char* path = std::getenv("QM_PROGRAM");
  return path && *path ? path : QM_PROGRAM_PATH;
}

// A missing or unreadable file reads as an empty string, because the failed stream yields an empty
// iterator range.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// Built once per process under call_once, and later callers share the result. An empty result
// means mkdtemp or the sample tool failed, and the exit hook removes only a folder that was made.
std::string SampleGameFolder() {
  static std::once_flag once;
  static std::string folder;
  std::call_once(once, [] {
    char pattern[] = "/tmp/qm_sample_XXXXXX";
    if (!::mkdtemp(pattern)) return;
    folder = pattern;
    const std::string command = std::string(QM_MAKE_SAMPLE_PATH) + " " + folder + " > /dev/null";
    if (std::system(command.c_str()) != 0) folder.clear();
    std::atexit([] {
      std::error_code ec;
      if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    });
  });
  return folder;
}

}  // namespace

void CopySampleGame(const std::string& folder, bool firstRun) {
  namespace fs = std::filesystem;
  const std::string sample = SampleGameFolder();
  std::error_code ec;
  for (const char* part : {"default", "bmp", "wave", "bgm", "System.ini"}) {
    fs::copy(sample + "/" + part, folder + "/" + part, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             ec);
  }
  // Copy errors land in ec and are ignored, so a part missing from the sample is simply absent.
  // With firstRun false, default is copied a second time under the name data.
  if (!firstRun) fs::copy(sample + "/default", folder + "/data", fs::copy_options::recursive, ec);
}

ProgramRun::ProgramRun(const std::vector<std::string>& args, const std::vector<std::string>& env,
                       const std::string& errPath) {
  // Everything the child needs is prepared before fork.
  std::vector<std::string> envStrings;
  // An inherited variable is kept only if env names no variable of the same name. For example,
  // inherited PATH=/bin with env PATH=/x keeps only PATH=/x.
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& extra : env) {
      if (extra.substr(0, extra.find('=')) == name) replaced = true;
    }
    if (!replaced) envStrings.push_back(entry);
  }
  // A name given twice takes its last entry.
  for (size_t i = 0; i < env.size(); ++i) {
    const std::string name = env[i].substr(0, env[i].find('='));
    bool later = false;
    for (size_t j = i + 1; j < env.size(); ++j) later = later || env[j].substr(0, env[j].find('=')) == name;
    // For env {"A=1", "A=2"}, only A=2 is pushed, and an entry with no '=' is dropped.
    if (!later && env[i].find('=') != std::string::npos) envStrings.push_back(env[i]);
  }
  // envp and argv point into envStrings and argStrings, which stay alive through execve. Building
  // them before fork leaves the child only open, dup2 and execve.
  std::vector<char*> envp;
  for (std::string& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string program = ProgramPath();
  std::vector<std::string> argStrings{program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  // If fork fails, m_Pid is negative, and Wait then returns the default result with ended false.
  m_Pid = ::fork();
  if (m_Pid == 0) {
    int fd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // If the file cannot be opened, the child keeps the parent's standard error. A failed exec
    // ends the child with 127.
    if (fd >= 0) ::dup2(fd, 2);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
}

// A child still running at destruction is killed and reaped, so it does not outlive the test.
ProgramRun::~ProgramRun() {
  if (m_Pid > 0 && !m_Result.ended) {
    ::kill(m_Pid, SIGKILL);
    Wait(5000);
  }
}

bool ProgramRun::Running() { return !Wait(0).ended; }

// Polls waitpid every 5 ms until the deadline, and a timeout of 0 makes a single check. Once the
// child has ended, the result is cached and returned by every later call. exitCode is -1 when the
// child did not exit normally.
RunResult ProgramRun::Wait(int timeoutMs) {
  if (m_Result.ended || m_Pid <= 0) return m_Result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    pid_t got = ::waitpid(m_Pid, &status, WNOHANG);
    if (got == m_Pid) {
      m_Result.ended = true;
      m_Result.exited = WIFEXITED(status);
      m_Result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      m_Result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      return m_Result;
    }
    if (std::chrono::steady_clock::now() >= deadline) return m_Result;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

RunResult PlayWalk(const std::string& folder, const std::string& name, int frames, int timeoutMs) {
  const char* source = std::getenv("QM_SOURCE_DIR");
  const std::string walk = std::string(source ? source : ".") + "/scripts/walk/" + name;
  std::filesystem::create_directories(folder + "/run");
  ProgramRun run({},
                 {"XDG_RUNTIME_DIR=" + folder + "/run", "QUILLMOTH_CLOCK=virtual",
                  "QUILLMOTH_FRAMES=" + std::to_string(frames), "QUILLMOTH_INPUT=" + walk + ".input",
                  "QUILLMOTH_ANSWERS=" + walk + ".answers"},
                 folder + "/err.txt");
  return run.Wait(timeoutMs);
}

// Returns false when the load does not return 1, when the stage has no hero, or when the save
// fails.
bool SaveStageWithHeroFlow(const char* from, const char* to, const cEdFlow& flow, cDatabase* database) {
  cStageData live, snapshot;
  cEdChara hero;
  DataContext context;
  context.liveStage = &live;
  context.database = database;
  DataContextScope scope(context);
  // The loader takes a WM_QUIT left in this thread's queue (by an earlier
  // test of the binary) as a cancel.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  if (LoadStageFile(from, 0, &snapshot, &hero) != 1) return false;
  const int heroIndex = live.FindHeroIndex();
  if (heroIndex < 0) return false;
  live.placedCharas[static_cast<std::size_t>(heroIndex)].flows.push_back(flow);
  return live.SaveFile(to);
}

}  // namespace shelltest
