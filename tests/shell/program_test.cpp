#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "platform/os/editor_link.h"
#include "platform/os/single_instance.h"
#include "program_runner.h"
#include "support/temp_dir.h"

namespace {

using shelltest::CopySampleGame;
using shelltest::ProgramRun;
using shelltest::ReadFile;

constexpr int kTimeoutMs = 60000;

// Runs every child with its own runtime folder, so parallel tests never meet.
std::vector<std::string> BaseEnv(const qmtest::TempDir& dir, std::vector<std::string> more = {}) {
  std::filesystem::create_directories(dir.path() + "/run");
  std::vector<std::string> env{"XDG_RUNTIME_DIR=" + dir.path() + "/run", "SDL_VIDEODRIVER=dummy",
                               "SDL_AUDIODRIVER=dummy"};
  env.insert(env.end(), more.begin(), more.end());
  return env;
}

std::string LockPath(const qmtest::TempDir& dir) { return dir.path() + "/run/ゲーム.lock"; }

// Waits until the lock file names this process as its owner.
bool WaitForOwner(const qmtest::TempDir& dir, pid_t pid) {
  for (int i = 0; i < 2000; ++i) {
    if (ReadFile(LockPath(dir)) == std::to_string(pid) + "\n") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(Program, HeadlessRunOfAFixedNumberOfFramesEndsCleanly) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  ProgramRun run({}, BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=300"}),
                 dir.path() + "/err.txt");
  auto result = run.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFile(dir.path() + "/Report_Game.txt").rfind("App : ver 829\n", 0), 0u);
  // The program made its folders in the empty folder.
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/user_data/rpl4"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/bgm"));
}

TEST(Program, EscapeClosesAndAWindowedRunSavesItsPlacement) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  dir.Write("System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
  dir.Write("input.txt", "5 ESCAPE\n");
  ProgramRun run({},
                 BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=100000",
                               "QUILLMOTH_INPUT=" + dir.path() + "/input.txt"}),
                 dir.path() + "/err.txt");
  auto result = run.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  const std::string data = ReadFile(dir.path() + "/user_data/Window.dat");
  ASSERT_EQ(data.size(), 32u);
  std::int32_t words[8];
  std::memcpy(words, data.data(), 32);
  EXPECT_EQ(words[0], 829);
  EXPECT_EQ(words[1], 5);
  EXPECT_EQ(words[4], 640);  // client width and height
  EXPECT_EQ(words[5], 480);
  EXPECT_EQ(words[6], 0);
  EXPECT_EQ(words[7], 0);
}

TEST(Program, FullScreenRunDoesNotSavePlacement) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  dir.Write("System.ini", "Direct3D=1\nWindowMode=0\nExit\n");
  dir.Write("input.txt", "3 ESCAPE\n");
  ProgramRun run({},
                 BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_INPUT=" + dir.path() + "/input.txt"}),
                 dir.path() + "/err.txt");
  auto result = run.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/user_data/Window.dat"));
}

TEST(Program, ImpossibleScreenModesEndTheStartWithTheirMessage) {
  struct Case {
    const char* ini;
    const char* message;  // empty: the start succeeds
  } cases[] = {
      {"Direct3D=1\nBpp=8\nExit\n", "System.iniと画面の設定を見直して下さい！"},
      {"Direct3D=0\nWindowMode=1\nBpp=8\nExit\n", "System.iniと画面の設定を見直して下さい！"},
      {"Direct3D=0\nWindowMode=1\nBpp=16\nExit\n", "画面の色の設定を合わせて下さい！"},
      // The sample is a full-colour project: 8 bits is for palette projects only.
      {"Direct3D=0\nWindowMode=0\nBpp=8\nExit\n", "System.iniと画面の設定を見直して下さい！"},
      {"Direct3D=0\nWindowMode=0\nBpp=32\nExit\n", ""},
      {"Direct3D=1\nWindowMode=1\nBpp=32\nExit\n", ""},
  };
  for (const Case& c : cases) {
    qmtest::TempDir dir;
    CopySampleGame(dir.path());
    dir.Write("System.ini", c.ini);
    ProgramRun run({}, BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=3"}),
                   dir.path() + "/err.txt");
    auto result = run.Wait(kTimeoutMs);
    ASSERT_TRUE(result.ended) << c.ini;
    EXPECT_EQ(result.exitCode, 0) << c.ini;
    const std::string err = ReadFile(dir.path() + "/err.txt");
    if (*c.message) {
      EXPECT_NE(err.find(std::string("画面モードが不正です！")), std::string::npos) << c.ini;
      EXPECT_NE(err.find(c.message), std::string::npos) << c.ini << err;
    } else {
      EXPECT_EQ(err.find("画面モード"), std::string::npos) << c.ini << err;
    }
  }
}

TEST(Program, SecondCopyAsksAndFollowsTheAnswer) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  ProgramRun first({}, BaseEnv(dir), dir.path() + "/first.txt");
  ASSERT_TRUE(WaitForOwner(dir, first.Pid()));

  dir.Write("no.txt", "no\n");
  ProgramRun refused({}, BaseEnv(dir, {"QUILLMOTH_ANSWERS=" + dir.path() + "/no.txt"}),
                     dir.path() + "/refused.txt");
  auto result = refused.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(ReadFile(dir.path() + "/refused.txt").find("messagebox: 二重起動: 既に起動しています。"),
            std::string::npos);
  EXPECT_TRUE(first.Running());

  dir.Write("yes.txt", "yes\n");
  ProgramRun restarted({},
                       BaseEnv(dir, {"QUILLMOTH_ANSWERS=" + dir.path() + "/yes.txt",
                                     "QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=5"}),
                       dir.path() + "/restarted.txt");
  auto firstResult = first.Wait(kTimeoutMs);
  ASSERT_TRUE(firstResult.ended);
  EXPECT_EQ(firstResult.signal, SIGTERM);
  result = restarted.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFile(dir.path() + "/restarted.txt").find("プログラムの終了に失敗しました。"),
            std::string::npos);
}

TEST(Program, CrashedFirstCopyLeavesTheLockFree) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  {
    ProgramRun first({}, BaseEnv(dir), dir.path() + "/first.txt");
    ASSERT_TRUE(WaitForOwner(dir, first.Pid()));
    ::kill(first.Pid(), SIGKILL);
    ASSERT_TRUE(first.Wait(kTimeoutMs).ended);
  }
  ASSERT_TRUE(std::filesystem::exists(LockPath(dir)));  // the stale file means nothing
  ProgramRun second({}, BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=5"}),
                    dir.path() + "/second.txt");
  auto result = second.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFile(dir.path() + "/second.txt").find("二重起動"), std::string::npos);
}

// Stands in for the editor's window: listens where the program looks for it.
class EditorListener {
 public:
  EditorListener() {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::string name = platform::WindowSocketName(kEditorWindowClass, kEditorWindowTitle);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd_, 8) == 0;
  }
  ~EditorListener() { ::close(fd_); }
  bool Ok() const { return ok_; }

  struct Notice {
    std::uint64_t wParam = 0;
    std::uint64_t dwData = 0;
    std::uint32_t cbData = 0;
    std::int32_t value = -1;
  };
  // Takes the next notice (the program sent it already: it waits in the backlog).
  bool Take(Notice& notice) {
    // A program that died before its notice must fail the test, not hang it.
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, 20000) != 1) return false;
    int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0) return false;
    unsigned char bytes[24] = {};
    size_t got = 0;
    while (got < sizeof bytes) {
      ssize_t n = ::recv(client, bytes + got, sizeof bytes - got, 0);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ::close(client);
    if (got != sizeof bytes) return false;
    std::memcpy(&notice.wParam, bytes, 8);
    std::memcpy(&notice.dwData, bytes + 8, 8);
    std::memcpy(&notice.cbData, bytes + 16, 4);
    std::memcpy(&notice.value, bytes + 20, 4);
    return true;
  }

 private:
  int fd_ = -1;
  bool ok_ = false;
};

TEST(Program, TestPlayNotifiesTheEditorOfStartAndEnd) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  EditorListener editor;
  ASSERT_TRUE(editor.Ok());
  ProgramRun run({"--test-play"}, BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=5"}),
                 dir.path() + "/err.txt");
  auto result = run.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  EditorListener::Notice start, end;
  ASSERT_TRUE(editor.Take(start));
  ASSERT_TRUE(editor.Take(end));
  EXPECT_EQ(start.dwData, 1u);
  EXPECT_EQ(start.cbData, 4u);
  EXPECT_EQ(start.value, 1);
  EXPECT_EQ(end.dwData, 0u);
  EXPECT_EQ(end.value, 1);
  EXPECT_NE(start.wParam, 0u);
  EXPECT_EQ(start.wParam, end.wParam);
}

TEST(EditorNotices, FailedStartSendsZeroAndNoListenerIsHarmless) {
  {
    EditorListener editor;
    ASSERT_TRUE(editor.Ok());
    NotifyEditorExit(0);
    EditorListener::Notice notice;
    ASSERT_TRUE(editor.Take(notice));
    EXPECT_EQ(notice.dwData, 0u);
    EXPECT_EQ(notice.value, 0);
  }
  int value = 1;
  COPYDATASTRUCT data{1, sizeof value, &value};
  EXPECT_FALSE(platform::SendCopyData(kEditorWindowClass, kEditorWindowTitle, 1, data));
}

TEST(SingleInstance, LockIsExclusiveAndRecordsItsOwner) {
  qmtest::TempDir dir;
  ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  platform::SingleInstanceLock a("test");
  platform::SingleInstanceLock b("test");
  ASSERT_TRUE(a.TryAcquire());
  EXPECT_EQ(a.OwnerPid(), ::getpid());
  EXPECT_FALSE(b.TryAcquire());  // flock locks are per open file, even in one process
  a.Release();
  EXPECT_TRUE(b.TryAcquire());
  ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
