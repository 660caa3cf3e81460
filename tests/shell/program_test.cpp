#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "data/database/database.h"
#include "data/event/command.h"
#include "data/event/flow.h"
#include "data/system/system_data.h"
#include "data/tables/path_table.h"
#include "platform/os/editor_link.h"
#include "platform/os/single_instance.h"
#include "platform/os/text.h"
#include "platform/window/png_file.h"
#include "program_runner.h"
#include "support/sanitizer.h"
#include "support/stage_files.h"
#include "support/temp_dir.h"

namespace {

using shelltest::CopySampleGame;
using shelltest::ProgramRun;
using shelltest::ReadFile;

constexpr int kTimeoutMs = 60000;
// Long enough for the sample's title tune (16 s) to reach its end and start again.
constexpr int kWavFrames = 1500;
// The last line of an orderly end (ExitGame).
constexpr const char* kExitGameLine = "Exit : ok";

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

// Runs the sample with this System.ini until Escape at frame 5; the eight
// words of the Window.dat it saved (empty when none was saved).
std::vector<std::int32_t> PlacementSavedAfterEscape(const qmtest::TempDir& dir, const std::string& ini) {
  dir.Write("System.ini", ini);
  dir.Write("input.txt", "5 ESCAPE\n");
  ProgramRun run({},
                 BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=100000",
                               "QUILLMOTH_INPUT=" + dir.path() + "/input.txt"}),
                 dir.path() + "/err.txt");
  auto result = run.Wait(kTimeoutMs);
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  const std::string data = ReadFile(dir.path() + "/user_data/Window.dat");
  if (data.size() != 32u) return {};
  std::vector<std::int32_t> words(8);
  std::memcpy(words.data(), data.data(), 32);
  return words;
}

TEST(Program, EscapeClosesAndAWindowedRunSavesItsPlacement) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  const std::vector<std::int32_t> words = PlacementSavedAfterEscape(dir, "Direct3D=1\nWindowMode=1\nExit\n");
  ASSERT_EQ(words.size(), 8u);
  EXPECT_EQ(words[0], 829);
  EXPECT_EQ(words[1], 5);
  EXPECT_EQ(words[4], 640);  // client width and height
  EXPECT_EQ(words[5], 480);
  EXPECT_EQ(words[6], 0);
  EXPECT_EQ(words[7], 0);
}

// A damaged Window.dat is reported once in the log (not in a box) and
// replaced by the placement saved on close.
TEST(Program, ADamagedPlacementIsReportedThenReplaced) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  dir.Write("user_data/Window.dat", std::string("\x3d\x03\x00\x00\x05\x00", 6));
  const std::vector<std::int32_t> words = PlacementSavedAfterEscape(dir, "Direct3D=1\nWindowMode=1\nExit\n");
  ASSERT_EQ(words.size(), 8u);
  EXPECT_EQ(words[4], 640);
  const std::string log = platform::Cp932ToUtf8(ReadFile(dir.path() + "/Report_Game.txt"));
  const std::string line = "user_data\\Window.dat の読み込みに失敗しました！";
  const size_t first = log.find(line);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
  EXPECT_EQ(ReadFile(dir.path() + "/err.txt").find("messagebox:"), std::string::npos);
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
    bool fullColour;      // the project made a full-colour one
    const char* message;  // empty: the start succeeds
  } cases[] = {
      {"Direct3D=1\nBpp=8\nExit\n", false, "System.iniと画面の設定を見直して下さい！"},
      {"Direct3D=0\nWindowMode=1\nBpp=8\nExit\n", false, "System.iniと画面の設定を見直して下さい！"},
      {"Direct3D=0\nWindowMode=1\nBpp=16\nExit\n", false, "画面の色の設定を合わせて下さい！"},
      // The sample is a palette project with its translucency tables: it
      // starts in 8-bit colour full screen; a full-colour project may not.
      {"Direct3D=0\nWindowMode=0\nBpp=8\nExit\n", false, ""},
      {"Direct3D=0\nWindowMode=0\nBpp=8\nExit\n", true, "System.iniと画面の設定を見直して下さい！"},
      {"Direct3D=0\nWindowMode=0\nBpp=32\nExit\n", true, ""},
      {"Direct3D=1\nWindowMode=1\nBpp=32\nExit\n", false, ""},
  };
  for (const Case& c : cases) {
    qmtest::TempDir dir;
    CopySampleGame(dir.path());
    dir.Write("System.ini", c.ini);
    if (c.fullColour) {
      cSystemData system;
      ASSERT_TRUE(system.LoadFile(PathTable[kPathSystem]));
      system.m_bFullColour = 1;
      ASSERT_TRUE(system.SaveFile(PathTable[kPathSystem]));
    }
    ProgramRun run({}, BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=3"}),
                   dir.path() + "/err.txt");
    auto result = run.Wait(kTimeoutMs);
    ASSERT_TRUE(result.ended) << c.ini;
    EXPECT_EQ(result.exitCode, *c.message ? 1 : 0) << c.ini;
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
  const std::string firstLog = ReadFile(dir.path() + "/Report_Game.txt");
  ProgramRun refused({}, BaseEnv(dir, {"QUILLMOTH_ANSWERS=" + dir.path() + "/no.txt"}),
                     dir.path() + "/refused.txt");
  auto result = refused.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(ReadFile(dir.path() + "/refused.txt").find("messagebox: 二重起動: 既に起動しています。"),
            std::string::npos);
  EXPECT_TRUE(first.Running());
  // The refused copy leaves the running copy's log as it was.
  EXPECT_EQ(ReadFile(dir.path() + "/Report_Game.txt").rfind(firstLog, 0), 0u);

  // Unattended (no answer for the question), a second copy never ends the first.
  ProgramRun unattended({}, BaseEnv(dir), dir.path() + "/unattended.txt");
  result = unattended.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(ReadFile(dir.path() + "/unattended.txt").find("Running this program now. Restart? -> no"),
            std::string::npos)
      << ReadFile(dir.path() + "/unattended.txt");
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
  EXPECT_EQ(result.exitCode, 0) << ReadFile(dir.path() + "/restarted.txt");
  EXPECT_EQ(ReadFile(dir.path() + "/restarted.txt").find("プログラムの終了に失敗しました。"),
            std::string::npos);
}

// A lock that cannot be used is no running copy: the player says what is
// wrong with it and does not start, without asking to end anything. A game
// log that cannot be made ends the start too, with a box naming it and why.
TEST(Program, AnUnusableLockOrGameLogIsNamedAndTheStartFails) {
  struct Case {
    bool log;  // else the lock
    const char* what;
    const char* reason;
  } cases[] = {{false, "fifo", "is not a plain file"}, {false, "folder", "is a folder"},
               {false, "link", "is a symbolic link"},  {true, "fifo", "is not a plain file"},
               {true, "folder", "is a folder"},        {true, "link", "is a symbolic link"}};
  for (const Case& c : cases) {
    qmtest::TempDir dir;
    CopySampleGame(dir.path());
    std::vector<std::string> env = BaseEnv(dir);
    const std::string what = std::string(c.log ? "log " : "lock ") + c.what;
    const std::string path = c.log ? dir.path() + "/Report_Game.txt" : LockPath(dir);
    if (c.what == std::string("fifo")) ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600));
    if (c.what == std::string("folder")) ASSERT_EQ(0, ::mkdir(path.c_str(), 0700));
    if (c.what == std::string("link")) ASSERT_EQ(0, ::symlink((dir.path() + "/elsewhere").c_str(), path.c_str()));
    ProgramRun run({}, env, dir.path() + "/err.txt");
    auto result = run.Wait(kTimeoutMs);
    ASSERT_TRUE(result.ended) << what;
    EXPECT_EQ(result.exitCode, 1) << what;
    const std::string err = ReadFile(dir.path() + "/err.txt");
    EXPECT_EQ(err.find("二重起動"), std::string::npos) << what << err;
    EXPECT_NE(err.find(c.log ? "messagebox: エラー: The game log cannot be created: "
                             : "messagebox: エラー: The single-instance lock cannot be used: "),
              std::string::npos)
        << what << err;
    EXPECT_NE(err.find(path + " " + c.reason), std::string::npos) << what << err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/elsewhere")) << what;
  }
}

// Without a runtime folder of the user's own, the lock lives in the user's
// state folder under the home: folders another user made first (the runtime
// folder given, the state folder given) never block the start.
TEST(ProgramGuards, AForeignRuntimeFolderDoesNotBlockTheStart) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  const bool root = ::getuid() == 0;  // only root can make a folder of another owner
  const std::string runtime = dir.path() + "/neighbour";
  ASSERT_EQ(0, ::mkdir(runtime.c_str(), 0777));
  ASSERT_EQ(0, ::chmod(runtime.c_str(), 01777));
  std::filesystem::create_directories(dir.path() + "/state/quillmoth");
  ::chmod((dir.path() + "/state/quillmoth").c_str(), 0777);
  if (root) {
    ASSERT_EQ(0, ::chown(runtime.c_str(), 65534, 65534));
    ASSERT_EQ(0, ::chown((dir.path() + "/state/quillmoth").c_str(), 65534, 65534));
  }
  std::filesystem::create_directories(dir.path() + "/home");
  ProgramRun run({},
                 {"XDG_RUNTIME_DIR=" + runtime, "XDG_STATE_HOME=" + dir.path() + "/state", "HOME=" + dir.path() + "/home",
                  "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=3"},
                 dir.path() + "/err.txt");
  auto result = run.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0) << ReadFile(dir.path() + "/err.txt");
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/home/.local/state/quillmoth/ゲーム.lock"));
  EXPECT_TRUE(std::filesystem::is_empty(runtime));
}

// A code text refused a thousand times in each attempt at the stage (the
// hero falls and the stage starts again): the log stays a few kilobytes,
// names the refusal and counts its repeats.
TEST(ProgramGuards, ARefusalRepeatedInEveryAttemptLeavesAFewKilobytesOfLog) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  ASSERT_TRUE(qmtest::WriteRefusingStage("refusing"));
  ProgramRun run({"data\\stg4\\refusing.stg4_000"},
                 BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=600"}), dir.path() + "/err.txt");
  auto result = run.Wait(kTimeoutMs * 3);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  const std::string log = ReadFile(dir.path() + "/Report_Game.txt");
  EXPECT_LT(log.size(), 8192u) << log.substr(0, 2000);
  EXPECT_NE(log.find("code text refused: nested too deep\n"), std::string::npos) << log.substr(0, 2000);
  EXPECT_NE(log.find("code text refused: nested too deep: 999 more times this attempt\n"), std::string::npos)
      << log.substr(0, 2000);
}

// A flow of the field stage's hero that asks 200 times a frame for music
// whose file is missing: the log names the file once an attempt with its
// count, and stays small.
TEST(ProgramGuards, MusicRefusedTwoHundredTimesAFrameLeavesASmallLog) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  ASSERT_TRUE(std::filesystem::remove(dir.path() + "/bgm/field.mid"));  // Bgm.dat entry 1
  cEdCmd loop;
  loop.kind = 39;
  loop.params = {200, 1};
  cEdCmd music;
  music.kind = 36;
  music.noWait = 1;
  music.params = {1, 1};
  cEdFlow flow;
  flow.cmds = {loop, music};
  ASSERT_TRUE(shelltest::SaveStageWithHeroFlow("data\\stg4\\field.stg4_000", "data\\stg4\\music.stg4_000", flow));
  ProgramRun run({"data\\stg4\\music.stg4_000"},
                 BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=600",
                               "QUILLMOTH_STATEHASH=" + dir.path() + "/hash.txt"}),
                 dir.path() + "/err.txt");
  auto result = run.Wait(kTimeoutMs * 3);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  const std::string hash = ReadFile(dir.path() + "/hash.txt");
  ASSERT_GT(std::count(hash.begin(), hash.end(), '\n'), 300) << "play frames";
  const std::string log = ReadFile(dir.path() + "/Report_Game.txt");
  EXPECT_LT(log.size(), 256u * 1024) << log.substr(0, 2000);
  const std::string refusal = Sjis("Midi bgm\\field.mid Create ファイルが開けません");
  EXPECT_NE(log.find(refusal + "\n"), std::string::npos) << log.substr(0, 2000);
  EXPECT_NE(log.find(refusal + ": "), std::string::npos) << "no count of the repeats: " << log.substr(0, 2000);
}

// A test play whose hero asks twice at once for 150 pieces of music whose
// files are missing, then clears the stage, which test play starts again: each
// attempt ends after a few frames with its notices and their counts. The
// run's budget holds the log, and the end says how many lines it left out.
TEST(ProgramGuards, AttemptsThatEndAtOnceStayWithinTheRunsBudget) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  constexpr int kMissing = 150;
  cDatabase database;
  ASSERT_TRUE(database.Load());
  const int first = static_cast<int>(database.bgms.size());
  for (int i = 0; i < kMissing; ++i) {
    cEdBgm missing;
    missing.file = "bgm\\missing" + std::to_string(i) + ".mid";
    database.bgms.push_back(missing);
  }
  ASSERT_TRUE(database.SaveFiles(DataFolder::kData));
  cEdFlow flow;
  for (int i = 0; i < 2 * kMissing; ++i) {
    cEdCmd music;
    music.kind = 36;
    music.noWait = 1;
    music.params = {first + i % kMissing, 1};
    flow.cmds.push_back(music);
  }
  cEdCmd clear;
  clear.kind = 17;
  clear.noWait = 1;
  clear.params = {3, 0, 0, 0, 0, 0, 0, 0, 0};  // the same stage again
  flow.cmds.push_back(clear);
  ASSERT_TRUE(shelltest::SaveStageWithHeroFlow("data\\stg4\\field.stg4_000", "data\\stg4\\music.stg4_000", flow,
                                                   &database));
  // Z, pressed every few frames, leaves each stage end.
  std::string keys;
  for (int frame = 0; frame < 3600; frame += 4)
    keys += std::to_string(frame) + " Z\n" + std::to_string(frame + 2) + "\n";
  dir.Write("keys.input", keys);
  ProgramRun run({"--test-play", "data\\stg4\\music.stg4_000"},
                 BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=3600",
                               "QUILLMOTH_INPUT=" + dir.path() + "/keys.input"}),
                 dir.path() + "/err.txt");
  auto result = run.Wait(kTimeoutMs * 5);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0) << ReadFile(dir.path() + "/err.txt");
  const std::string log = ReadFile(dir.path() + "/Report_Game.txt");
  std::size_t clears = 0;
  for (std::size_t at = log.find("Stage clear"); at != std::string::npos; at = log.find("Stage clear", at + 1))
    ++clears;
  EXPECT_GT(clears, 10u) << "attempts that ended";
  EXPECT_LT(log.size(), 256u * 1024) << log.substr(0, 2000);
  EXPECT_NE(log.find(Sjis("Midi bgm\\missing0.mid Create ファイルが開けません") + "\n"), std::string::npos);
  // The orderly end writes the count just before its last line.
  EXPECT_NE(log.rfind(std::string(" notice lines of this run not logged\n") + kExitGameLine), std::string::npos)
      << log.substr(log.size() - std::min<std::size_t>(log.size(), 2000));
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

// The socket names of this test run, its own (process id and a random
// number), through the environment that the programs it starts inherit:
// two suites on one machine never take each other's notices.
void UseOwnSocketNames() {
  static std::once_flag once;
  std::call_once(once, [] {
    const std::string tag = "test-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
    ::setenv("QUILLMOTH_SOCKET_TAG", tag.c_str(), 1);
  });
}

// Stands in for the editor's window: listens where the program looks for it.
class EditorListener {
 public:
  EditorListener() {
    UseOwnSocketNames();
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

TEST(EditorNotices, RunsWithAnotherSocketTagNeverMeet) {
  EditorListener editor;
  ASSERT_TRUE(editor.Ok());
  const std::string own = std::getenv("QUILLMOTH_SOCKET_TAG");
  int value = 1;
  COPYDATASTRUCT data{1, sizeof value, &value};
  ::setenv("QUILLMOTH_SOCKET_TAG", (own + "-other").c_str(), 1);
  EXPECT_FALSE(platform::SendCopyData(kEditorWindowClass, kEditorWindowTitle, 1, data));
  ::setenv("QUILLMOTH_SOCKET_TAG", own.c_str(), 1);
  EXPECT_TRUE(platform::SendCopyData(kEditorWindowClass, kEditorWindowTitle, 1, data));
  EditorListener::Notice notice;
  ASSERT_TRUE(editor.Take(notice));
  EXPECT_EQ(notice.value, 1);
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

// Another local user can make folders in /tmp and links in them: the lock
// folder is trusted only when it is this user's own, the lock file is never
// opened through a link, and only this program run by this user is ended.
TEST(SingleInstance, PrivateFolderIsMadeOrCheckedNeverTrustedBlindly) {
  qmtest::TempDir dir;
  const std::string base = dir.path();
  ASSERT_EQ(0, ::mkdir((base + "/open").c_str(), 0777));
  ASSERT_EQ(0, ::chmod((base + "/open").c_str(), 0777));
  ASSERT_EQ(0, ::mkdir((base + "/readable").c_str(), 0755));
  ASSERT_EQ(0, ::chmod((base + "/readable").c_str(), 0755));
  ASSERT_EQ(0, ::mkdir((base + "/own").c_str(), 0700));
  ASSERT_EQ(0, ::symlink((base + "/own").c_str(), (base + "/link").c_str()));
  dir.Write("file", "x");
  struct Case {
    const char* name;
    bool trusted;
  } cases[] = {{"fresh", true},  {"own", true},  {"readable", true},
               {"open", false},  {"link", false}, {"file", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(platform::MakePrivateFolder(base + "/" + c.name), c.trusted) << c.name;
  }
  struct stat st {};
  ASSERT_EQ(0, ::stat((base + "/fresh").c_str(), &st));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SingleInstance, ALinkNamedLikeTheLockIsNeverWrittenThrough) {
  qmtest::TempDir dir;
  dir.Write("victim.txt", "precious");
  ASSERT_EQ(0, ::symlink((dir.path() + "/victim.txt").c_str(), (dir.path() + "/game.lock").c_str()));
  platform::SingleInstanceLock lock(dir.path(), "game");
  EXPECT_FALSE(lock.TryAcquire());
  EXPECT_EQ(dir.Read("victim.txt"), "precious");
  EXPECT_EQ(lock.OwnerPid(), 0);
}

TEST(SingleInstance, APlantedProcessIdIsNeverSignalled) {
  qmtest::TempDir dir;
  pid_t stranger = ::fork();
  ASSERT_GE(stranger, 0);
  if (stranger == 0) {
    ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Until exec has happened the child is still this program.
  std::string exe;
  for (int i = 0; i < 500 && exe.find("sleep") == std::string::npos; ++i) {
    char buffer[4096];
    ssize_t n = ::readlink(("/proc/" + std::to_string(stranger) + "/exe").c_str(), buffer, sizeof buffer);
    exe.assign(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(exe.find("sleep"), std::string::npos);
  platform::SingleInstanceLock holder(dir.path(), "game");
  ASSERT_TRUE(holder.TryAcquire());
  dir.Write("game.lock", std::to_string(stranger) + "\n");
  platform::SingleInstanceLock second(dir.path(), "game");
  EXPECT_FALSE(second.EndOwnerAndAcquire(100));
  EXPECT_FALSE(platform::IsThisProgramOfThisUser(stranger));
  EXPECT_TRUE(platform::IsThisProgramOfThisUser(::getpid()));
  int status = 0;
  EXPECT_EQ(::waitpid(stranger, &status, WNOHANG), 0) << "the stranger still runs";
  ::kill(stranger, SIGKILL);
  ::waitpid(stranger, &status, 0);
}

// Closing while a drawing thread waits for its frame to be shown (vertical
// sync) must still end in order: the window thread shows frames while it
// waits for the threads, and the exit code is 0.
TEST(Program, ClosingWithVerticalSyncEndsInOrder) {
  for (const char* ini : {"Direct3D=1\nWindowMode=1\nVSync=1\nExit\n", "Direct3D=0\nWindowMode=0\nVSync=1\nExit\n"}) {
    qmtest::TempDir dir;
    CopySampleGame(dir.path());
    dir.Write("System.ini", ini);
    dir.Write("input.txt", "20 ESCAPE\n");  // closed while frames are still being presented
    ProgramRun run({}, BaseEnv(dir, {"QUILLMOTH_PRESENT_WAIT=1", "QUILLMOTH_INPUT=" + dir.path() + "/input.txt"}),
                   dir.path() + "/err.txt");
    auto result = run.Wait(kTimeoutMs);
    ASSERT_TRUE(result.ended) << ini;
    EXPECT_TRUE(result.exited) << ini;
    EXPECT_EQ(result.exitCode, 0) << ini;
    const std::string log = ReadFile(dir.path() + "/Report_Game.txt");
    EXPECT_EQ(log.find("did not end"), std::string::npos) << ini << log;
    EXPECT_NE(log.find(kExitGameLine), std::string::npos) << ini << log;
  }
}

TEST(Program, WithoutASoundDeviceTheGamePlaysSilently) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  std::vector<std::string> env = BaseEnv(dir, {"QUILLMOTH_FRAMES=30"});
  for (std::string& e : env) {
    if (e.rfind("SDL_AUDIODRIVER=", 0) == 0) e = "SDL_AUDIODRIVER=no_such_driver";
  }
  ProgramRun run({}, env, dir.path() + "/err.txt");
  auto result = run.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  const std::string log = ReadFile(dir.path() + "/Report_Game.txt");
  EXPECT_NE(log.find("Sound : silent ("), std::string::npos) << log;
  EXPECT_NE(log.find("Sounds : "), std::string::npos) << log;
}

// The sound library's own complaints (ALSA without a sound card) belong in
// the game log, beside the line that says the sound is silent, not on the
// terminal of every start.
TEST(Program, TheSoundLibrarysErrorsGoToTheLogNotTheTerminal) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  ProgramRun run({}, BaseEnv(dir, {"QUILLMOTH_FRAMES=10", "SDL_AUDIODRIVER=alsa"}), dir.path() + "/err.txt");
  auto result = run.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  const std::string err = ReadFile(dir.path() + "/err.txt");
  EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
  const std::string log = ReadFile(dir.path() + "/Report_Game.txt");
  // Where a card answers, ALSA has nothing to say.
  if (log.find("Sound : silent (no audio device: ALSA") != std::string::npos) {
    EXPECT_NE(log.find("ALSA : "), std::string::npos) << log;
  }
}

// A terminal with no display (ssh, a console) must not get a player that
// runs unseen and never ends: headless only when the dummy or offscreen
// driver is named. A driver that fails says why.
TEST(Program, WithoutADisplayTheStartFailsAndSaysWhyUnlessHeadlessIsAsked) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  struct Case {
    std::vector<std::string> env;
    int exitCode;
    const char* said;  // on standard error and in the game log; null: nothing
  } cases[] = {
      {{"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}, 1, "no display found (DISPLAY and WAYLAND_DISPLAY are not set)"},
      {{"SDL_VIDEODRIVER=bogus"}, 1, "the video did not start: "},
      {{"SDL_VIDEODRIVER=offscreen", "DISPLAY", "WAYLAND_DISPLAY"}, 0, nullptr},
      {{"SDL_VIDEODRIVER=dummy", "DISPLAY", "WAYLAND_DISPLAY"}, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env[0]);
    std::vector<std::string> env = BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=30"});
    env.insert(env.end(), c.env.begin(), c.env.end());
    ProgramRun run({}, env, dir.path() + "/err.txt");
    auto result = run.Wait(kTimeoutMs);
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, c.exitCode);
    const std::string err = ReadFile(dir.path() + "/err.txt");
    const std::string log = ReadFile(dir.path() + "/Report_Game.txt");
    if (!c.said) {
      EXPECT_NE(log.find(kExitGameLine), std::string::npos) << log;
      continue;
    }
    EXPECT_NE(err.find(std::string("quillmoth: ") + c.said), std::string::npos) << err;
    EXPECT_NE(log.find(std::string("Video : ") + c.said), std::string::npos) << log;
    // SDL's own reason follows.
    const size_t said = err.find(c.said) + std::strlen(c.said);
    if (c.env[0] == "SDL_VIDEODRIVER=bogus") EXPECT_GT(err.find('\n', said), said) << err;
    EXPECT_NE(log.find("Start : failed"), std::string::npos) << log;
  }
}

// The shell hands the stage over in the user's locale; the game's files
// are named in CP932. A name that has no CP932 form is reported and the
// game starts without it, never with a mangled name.
TEST(Program, AStageNamedInTheUsersLocaleIsPlayed) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  dir.Write("data/stg4/もり.stg4_000", ReadFile(dir.path() + "/data/stg4/forest.stg4_000"));
  struct Case {
    std::string arg;  // UTF-8, as the shell gives it
    const char* logged;
  } cases[] = {
      {"data\\stg4\\もり.stg4_000", "Stage : data\\stg4\\もり.stg4_000"},
      {"data\\stg4\\\xff.stg4_000", "not text of your locale"},
      {"data\\stg4\\😀.stg4_000", "not text of your locale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    ProgramRun run({c.arg}, BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=30", "LC_ALL=C.UTF-8"}),
                   dir.path() + "/err.txt");
    auto result = run.Wait(kTimeoutMs);
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0);
    const std::string log = platform::Cp932ToUtf8(ReadFile(dir.path() + "/Report_Game.txt"));
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_EQ(log.find("の読み込みに失敗しました"), std::string::npos) << log;
  }
}

// A mistyped seam must not run for ever or quietly do nothing.
TEST(Program, MalformedTestSeamsAreRefusedAtStart) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  const char* cases[] = {"QUILLMOTH_FRAMES=abc",       "QUILLMOTH_FRAMES=-1",          "QUILLMOTH_FRAMES=0",
                         "QUILLMOTH_FRAMES=5000000000", "QUILLMOTH_DUMP_FRAMES=1,x",    "QUILLMOTH_DUMP_FRAMES=1,,2",
                         "QUILLMOTH_CLOCK=virtul",      "QUILLMOTH_INPUT=/no/such/file", "QUILLMOTH_PRESENT_WAIT=yes",
                         "QUILLMOTH_BROAD_PHASE=grids", "QUILLMOTH_BROAD_PHASE=Plain"};
  for (const char* seam : cases) {
    ProgramRun run({}, BaseEnv(dir, {seam}), dir.path() + "/err.txt");
    auto result = run.Wait(kTimeoutMs);
    ASSERT_TRUE(result.ended) << seam;
    EXPECT_EQ(result.exitCode, 2) << seam;
    const std::string err = ReadFile(dir.path() + "/err.txt");
    const std::string name(seam, std::strchr(seam, '=') - seam);
    EXPECT_NE(err.find("quillmoth: " + name + "="), std::string::npos) << seam << err;
  }
}

TEST(Program, UnwritableDumpsAreReportedOnce) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  ProgramRun run({},
                 BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=10", "QUILLMOTH_WAV=/proc/none/a.wav",
                               "QUILLMOTH_DUMP=/proc/none", "QUILLMOTH_DUMP_FRAMES=2,3,4"}),
                 dir.path() + "/err.txt");
  auto result = run.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  const std::string err = ReadFile(dir.path() + "/err.txt");
  for (const char* seam : {"QUILLMOTH_WAV: cannot write", "QUILLMOTH_DUMP: cannot write"}) {
    const size_t first = err.find(seam);
    EXPECT_NE(first, std::string::npos) << seam << err;
    EXPECT_EQ(err.find(seam, first + 1), std::string::npos) << seam << err;
  }
}

TEST(Program, ALargerSavedWindowKeepsItsSizeWithinTheDesktop) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  const std::int32_t placement[8] = {829, 5, 10, 10, 800, 600, 0, 0};
  dir.Write("user_data/Window.dat", std::string(reinterpret_cast<const char*>(placement), 32));
  const std::vector<std::int32_t> words = PlacementSavedAfterEscape(dir, "Direct3D=1\nWindowMode=2\nExit\n");
  ASSERT_EQ(words.size(), 8u);
  EXPECT_EQ(words[4], 800);
  EXPECT_EQ(words[5], 600);
}

// Until there is a title, the sample's start shows its frame rate: a start
// that is alive is never a black window.
TEST(Program, TheSampleGameShowsAFrameThatIsNotBlack) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  ProgramRun run({},
                 BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=40", "QUILLMOTH_DUMP=" + dir.path(),
                               "QUILLMOTH_DUMP_FRAMES=30"}),
                 dir.path() + "/err.txt");
  auto result = run.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  std::vector<std::uint32_t> frame;
  int w = 0, h = 0;
  ASSERT_TRUE(platform::LoadPngArgb(dir.path() + "/frame-000030.png", frame, w, h));
  size_t lit = 0;
  for (std::uint32_t p : frame) lit += (p & 0xFFFFFFu) != 0;
  EXPECT_GT(lit, 0u);
}

// On the virtual clock the sound of a run is the same file every time,
// MIDI loop restarts included. Under ThreadSanitizer two short runs: there
// the test is for the threads of the mixer and the MIDI stream; the loop
// restart and the third run are checked by the other build.
TEST(Program, TheSoundDumpOfAVirtualClockRunIsTheSameEveryTime) {
  const int frames = qmtest::kUnderThreadSanitizer ? 300 : kWavFrames;
  const int runs = qmtest::kUnderThreadSanitizer ? 2 : 3;
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  std::vector<std::string> dumps;
  for (int run = 0; run < runs; ++run) {
    const std::string wav = dir.path() + "/run" + std::to_string(run) + ".wav";
    ProgramRun program({}, BaseEnv(dir, {"QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=" + std::to_string(frames),
                                         "QUILLMOTH_WAV=" + wav}),
                       dir.path() + "/err.txt");
    auto result = program.Wait(kTimeoutMs * 5);
    ASSERT_TRUE(result.ended);
    ASSERT_EQ(result.exitCode, 0);
    dumps.push_back(ReadFile(wav));
  }
  // Exactly the frames' samples: 44100 / 60 stereo 16-bit frames a frame.
  EXPECT_EQ(dumps[0].size(), 44u + static_cast<size_t>(frames) * 735 * 4);
  bool sound = false;
  for (size_t i = 44; i < dumps[0].size() && !sound; ++i) sound = dumps[0][i] != 0;
  EXPECT_TRUE(sound) << "the title music plays";
  for (int run = 1; run < runs; ++run) EXPECT_TRUE(dumps[0] == dumps[run]) << "run " << run;
}

}  // namespace
