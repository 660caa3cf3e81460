#include "app/win_main.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/game.h"
#include "base/game_messages.h"
#include "base/shell_state.h"
#include "base/log.h"
#include "app/main_window.h"
#include "app/folder_registration.h"
#include "kit/shell_hooks.h"
#include "app/start_outcome.h"
#include "app/start_up.h"
#include "kit/system_report.h"
#include "kit/test_seams.h"
#include "base/thread.h"
#include "platform/os/clock.h"
#include "platform/dialog/message_box.h"
#include "platform/os/messages.h"
#include "platform/os/single_instance.h"
#include "platform/os/text.h"
#include "platform/window/display_loss.h"
#include "platform/window/video_start.h"
#include "platform/window/window.h"

namespace {

constexpr int kTestPlayShowCommand = 5;
constexpr DWORD kMainWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// A start that ends through a failure tells scripts so; an orderly quit is 0.
constexpr int kFailedStartExitCode = 1;

// How far a start got before it failed: what the way out has to stop.
enum class StartReached { kNothing, kVideo, kWindow, kInitGame, kShutDown };

// Every start that fails ends here, whatever refused it: what was started
// is stopped, test play tells the editor, and the exit code is 1.
int FailedStart(StartReached reached) {
  GameLog("Start : failed");
  if (reached == StartReached::kInitGame) ExitGame();
  if (reached == StartReached::kInitGame && TestPlay) NotifyEditorExit(0);
  if (reached >= StartReached::kVideo && reached <= StartReached::kInitGame) platform::StopVideo();
  return kFailedStartExitCode;
}

// --test-play marks the editor's test play (its show command 5); the rest
// of the command line is the stage path, as given.
void ParseCommandLine(int argc, char** argv, std::string& commandLine, int& showCommand) {
  showCommand = SW_SHOWNORMAL;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--test-play") {
      showCommand = kTestPlayShowCommand;
      continue;
    }
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += arg;
  }
}

// Runs before the game log is created, so a refused copy leaves the running
// copy's log alone.
bool SecondCopyMayStart(platform::SingleInstanceLock& lock) {
  if (lock.TryAcquire()) return true;
  if (!lock.Usable()) {
    // A lock that cannot be used is no running copy: asking to end one would
    // only fail. Another user's folder or file would let them steer the lock.
    ErrorBox(platform::Utf8ToCp932("The single-instance lock cannot be used: " + lock.Problem() + "."));
    return false;
  }
  const std::string& caption = Sjis("二重起動");
  // Unattended, the running copy is never ended.
  int answer = platform::MessageBox(
      Sjis("既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\nRunning this program now. Restart?"),
      caption, MB_YESNO, IDNO);
  if (answer != IDYES) return false;
  if (lock.EndOwnerAndAcquire(500)) return true;
  platform::MessageBox(Sjis("プログラムの終了に失敗しました。"), caption, MB_OK);
  return false;
}

// The display gone, the program ends at once (platform/window/display_loss.h):
// the log says why first.
void LogLostDisplay(const char* why) { GameLog("Display : lost (%s)", why); }

}  // namespace

unsigned GameLoop(void*) {
  for (;;) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ErrorLog("GameLoop WM_QUIT!");
        return 1;
      }
      continue;
    }
    // A run of a fixed number of frames runs exactly that many, whenever its
    // close arrives: what it plays and writes is the same on every run.
    if (AppActive == 0 || RunFramesDone()) {
      IdleUntilWoken();
      continue;
    }
    static bool firstFrameDone = false;
    if (!firstFrameDone) BeginFirstFrame();
    const unsigned closesBefore = platform::ClosesPostedByThisThread();
    const bool ran = Game.Frame() != 0;
    if (!firstFrameDone) {
      firstFrameDone = true;
      EndFirstFrame(ran, platform::ClosesPostedByThisThread() != closesBefore);
    }
    if (!ran) {
      PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
      return 1;
    }
  }
}

int WinMain(int argc, char** argv) {
  std::string commandLine;
  int showCommand = SW_SHOWNORMAL;
  ParseCommandLine(argc, argv, commandLine, showCommand);
  if (std::string refusal = FindMalformedTestSeam(); !refusal.empty()) {
    std::fprintf(stderr, "quillmoth: %s\n", refusal.c_str());
    return kMalformedSeamExitCode;
  }

  platform::SingleInstanceLock instance(platform::Cp932ToUtf8(Sjis("ゲーム")));
  if (!SecondCopyMayStart(instance)) return FailedStart(StartReached::kNothing);

  SetErrorLog(0, "EC_Game.txt");
  if (std::string problem; !CreateGameLog("Report_Game.txt", &problem)) {
    // No log to name the reason in: the box (and its stderr line) does.
    ErrorBox(platform::Utf8ToCp932("The game log cannot be created: " + problem + "."));
    return FailedStart(StartReached::kNothing);
  }
  GameLog("App : ver %s", "829");
  WriteSystemReport();
  TestPlay = showCommand == kTestPlayShowCommand ? 1 : 0;

  platform::SetDisplayLostNotice(LogLostDisplay);
  if (!platform::StartVideo()) {
    // No box can show without video: the terminal and the log say why.
    const std::string& problem = platform::VideoStartProblem();
    std::fprintf(stderr, "quillmoth: %s\n", problem.c_str());
    GameLog("Video : %s", problem.c_str());
    return FailedStart(StartReached::kNothing);
  }
  // Headless there is nobody to activate the application.
  if (platform::IsHeadless()) AppActive = 1;

  MainWindow.SetClientRect(640, 480, 100, 100, 640, 480, kMainWindowStyle, 0, 0, 0, 0, 0);
  HWND hwnd = platform::CreateAppWindow(kMainWindowClass, kMainWindowStyle, 100, 100,
                                        MainWindow.WindowSize().cx, MainWindow.WindowSize().cy,
                                        WindowProcThunk);
  if (!hwnd) {
    GameLogMsg("%s", Sjis("ウインドウが生成出来ません！").c_str());
    return FailedStart(StartReached::kVideo);
  }
  MainWindow.SetHandle(hwnd);
  MainWindow.CentreOnDesktop();
  if (TestPlay) NotifyEditorStart();

  RegisterFolders();
  if (!InitGame(commandLine, showCommand)) return FailedStart(StartReached::kInitGame);

  Running = 1;
  thGame.Start(GameLoop, nullptr);
  thGame.PingUntilAccepted();

  // From here boxes are drawn inside the window; before and after, in their own.
  platform::SetMessageBoxRoute(MessageBoxInMainWindow);
  MSG msg{};
  platform::RunMessageLoop(msg);
  platform::SetMessageBoxRoute(nullptr);
  ExitGame();
  if (cThread::LeftRunning() == 0) platform::StopVideo();
  const int exitCode = FirstFrameEndedTheStart() ? FailedStart(StartReached::kShutDown) : static_cast<int>(msg.wParam);
  if (cThread::LeftRunning() > 0) {
    // A thread left running may still use what the destructors would free.
    std::fflush(nullptr);
    std::_Exit(exitCode);
  }
  return exitCode;
}
