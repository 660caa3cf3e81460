// The player on an X server of the test's own (Xvfb) that it loses during
// play. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/text.h"
#include "program_runner.h"
#include "support/temp_dir.h"

// Last: its macros (None, Bool, Status) would meet the names above.
#include <X11/Xlib.h>

namespace {

using shelltest::CopySampleGame;
using shelltest::ProgramRun;
using shelltest::ReadFile;

constexpr int kTimeoutMs = 60000;

// Xvfb on a display number it picks itself (-displayfd), so parallel tests
// never meet; no display number means no server.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    m_Pid = ::fork();
    if (m_Pid == 0) {
      ::close(fds[0]);
      const int quiet = ::open("/dev/null", O_WRONLY);
      if (quiet >= 0) {
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
      }
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "800x600x24",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c;
    while (::poll(&wait, 1, 20000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) m_Display = ":" + number;
  }
  ~XServer() { End(); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& Display() const { return m_Display; }
  // The server ends as at a logout: its clients' connections close.
  void End() {
    if (m_Pid <= 0) return;
    ::kill(m_Pid, SIGTERM);
    ::waitpid(m_Pid, nullptr, 0);
    m_Pid = -1;
  }

 private:
  pid_t m_Pid = -1;
  std::string m_Display;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The files below the folder with their bytes.
std::map<std::string, std::string> FilesBelow(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file()) files[it->path().string()] = ReadFile(it->path().string());
  }
  return files;
}

// Waits until the game thread plays (its first frame logged), or the time is up.
bool WaitForPlay(ProgramRun& run, const qmtest::TempDir& dir) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
  while (std::chrono::steady_clock::now() < deadline && run.Running()) {
    if (Has(ReadFile(dir.path() + "/Report_Game.txt"), "CommonPalette : ")) {
      // A second of play: the music streams and the game thread runs frames.
      std::this_thread::sleep_for(std::chrono::seconds(1));
      return run.Running();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Another client of the server: `act` on every window at the top (in the
// test's own server, only the player's).
void ToEveryTopWindow(const std::string& display, void (*act)(Display*, Window)) {
  Display* other = XOpenDisplay(display.c_str());
  ASSERT_NE(other, nullptr) << display;
  // A window that goes between the look and the act is no failure of the test.
  XErrorHandler xlibOwn = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(other, DefaultRootWindow(other), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) act(other, children[i]);
  }
  if (children) XFree(children);
  XSync(other, False);
  XSetErrorHandler(xlibOwn);
  XCloseDisplay(other);
}

enum class Loss { kServerEnds, kClientKilled, kWindowDestroyed };

struct LossCase {
  const char* name;
  Loss loss;
  const char* reason;  // in the stderr line
};

class DisplayLoss : public testing::TestWithParam<LossCase> {};

// Xlib's own answer to a lost display is exit() under the running game
// thread and music, whose destructors then crash (a signal every time);
// the player ends at once instead, says why, and leaves the saves as they were.
TEST_P(DisplayLoss, DuringPlayEndsThePlayerWithExitCode1AndALine) {
  const LossCase& c = GetParam();
  XServer server;
  if (server.Display().empty()) GTEST_SKIP() << "Xvfb did not start (not installed?)";
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  std::filesystem::create_directories(dir.path() + "/run");
  ProgramRun run({},
                 {"XDG_RUNTIME_DIR=" + dir.path() + "/run", "DISPLAY=" + server.Display(), "SDL_VIDEODRIVER",
                  "WAYLAND_DISPLAY", "SDL_AUDIODRIVER=dummy"},
                 dir.path() + "/err.txt");
  ASSERT_TRUE(WaitForPlay(run, dir)) << ReadFile(dir.path() + "/err.txt");
  const auto userFiles = FilesBelow(dir.path() + "/user_data");

  switch (c.loss) {
    case Loss::kServerEnds: server.End(); break;
    case Loss::kClientKilled: ToEveryTopWindow(server.Display(), [](Display* d, Window w) { XKillClient(d, w); }); break;
    case Loss::kWindowDestroyed:
      ToEveryTopWindow(server.Display(), [](Display* d, Window w) { XDestroyWindow(d, w); });
      break;
  }
  const shelltest::RunResult result = run.Wait(kTimeoutMs);
  const std::string err = ReadFile(dir.path() + "/err.txt");
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.signal, 0) << err;
  EXPECT_TRUE(result.exited) << err;
  EXPECT_EQ(result.exitCode, 1) << err;
  EXPECT_TRUE(Has(err, "quillmoth: the display was lost (")) << err;
  EXPECT_TRUE(Has(err, c.reason)) << err;
  EXPECT_TRUE(Has(platform::Cp932ToUtf8(ReadFile(dir.path() + "/Report_Game.txt")), "Display : lost (")) << err;
  EXPECT_EQ(FilesBelow(dir.path() + "/user_data"), userFiles);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DisplayLoss,
    testing::Values(LossCase{"TheServerEnds", Loss::kServerEnds, "the connection to the X server ended"},
                    LossCase{"AnotherClientKillsTheWindow", Loss::kClientKilled, "the connection to the X server ended"},
                    LossCase{"AnotherClientDestroysTheWindow", Loss::kWindowDestroyed,
                             "the X server refused a request: "}),
    [](const testing::TestParamInfo<LossCase>& info) { return info.param.name; });

}  // namespace
