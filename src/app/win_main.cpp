#include "app/win_main.h"

#include <cstdlib>
#include <string>

#include "app/game.h"
#include "base/game_messages.h"
#include "base/shell_state.h"
#include "base/log.h"
#include "app/main_window.h"
#include "app/folder_registration.h"
#include "app/shell_hooks.h"
#include "app/start_up.h"
#include "app/system_report.h"
#include "base/thread.h"
#include "platform/os/clock.h"
#include "platform/dialog/message_box.h"
#include "platform/os/messages.h"
#include "platform/os/single_instance.h"
#include "platform/os/text.h"
#include "platform/window/window.h"

namespace {

constexpr int kTestPlayShowCommand = 5;
constexpr DWORD kMainWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// QUILLMOTH_FRAMES: the number of frames after which a headless run closes.
std::uint32_t FrameLimitOfRun() {
  const char* text = std::getenv("QUILLMOTH_FRAMES");
  if (!text || !*text) return 0;
  long long frames = std::strtoll(text, nullptr, 10);
  return frames > 0 ? static_cast<std::uint32_t>(frames) : 0;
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

bool SecondCopyMayStart(platform::SingleInstanceLock& lock) {
  if (lock.TryAcquire()) return true;
  const std::string& caption = Sjis("二重起動");
  int answer = platform::MessageBox(
      Sjis("既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\nRunning this program now. Restart?"),
      caption, MB_YESNO);
  if (answer != IDYES) return false;
  if (lock.EndOwnerAndAcquire(500)) return true;
  platform::MessageBox(Sjis("プログラムの終了に失敗しました。"), caption, MB_OK);
  return false;
}

}  // namespace

unsigned GameLoop(void*) {
  static const std::uint32_t frameLimit = FrameLimitOfRun();
  for (;;) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ErrorLog("GameLoop WM_QUIT!");
        return 1;
      }
      continue;
    }
    if (AppActive == 0) {
      Sleep(1);
      continue;
    }
    if (!Game.Frame()) {
      PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
      return 1;
    }
    if (frameLimit && FrameCount.load() == frameLimit) PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
  }
}

int WinMain(int argc, char** argv) {
  std::string commandLine;
  int showCommand = SW_SHOWNORMAL;
  ParseCommandLine(argc, argv, commandLine, showCommand);

  SetErrorLog(0, "EC_Game.txt");
  if (!CreateGameLog("Report_Game.txt")) return 0;
  GameLog("App : ver %s", "829");
  WriteSystemReport();
  TestPlay = showCommand == kTestPlayShowCommand ? 1 : 0;

  platform::SingleInstanceLock instance(platform::Cp932ToUtf8(Sjis("ゲーム")));
  if (!SecondCopyMayStart(instance)) return 0;

  if (!platform::StartVideo()) return 0;
  // Headless there is nobody to activate the application.
  if (platform::IsHeadless()) AppActive = 1;

  MainWindow.SetClientRect(640, 480, 100, 100, 640, 480, kMainWindowStyle, 0, 0, 0, 0, 0);
  HWND hwnd = platform::CreateAppWindow(kMainWindowClass, kMainWindowStyle, 100, 100,
                                        MainWindow.WindowSize().cx, MainWindow.WindowSize().cy,
                                        WindowProcThunk);
  if (!hwnd) {
    ErrorBox(Sjis("ウインドウが生成出来ません！"));
    platform::StopVideo();
    return 0;
  }
  MainWindow.SetHandle(hwnd);
  MainWindow.CentreOnDesktop();
  if (TestPlay) NotifyEditorStart();

  RegisterFolders();
  if (!InitGame(commandLine, showCommand)) {
    ExitGame();
    if (TestPlay) NotifyEditorExit(0);
    platform::StopVideo();
    return 0;
  }

  Running = 1;
  thGame.Start(GameLoop, nullptr);
  thGame.PingUntilAccepted();

  // From here boxes are drawn inside the window; before and after, in their own.
  platform::SetMessageBoxRoute(MessageBoxInMainWindow);
  MSG msg{};
  for (;;) {
    platform::PumpWindowEvents();
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) break;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else if (AppActive == 0) {
      platform::WaitWindowMessage();
    }
    platform::ShowPresentedFrames();
    Sleep(1);
  }
  platform::SetMessageBoxRoute(nullptr);
  ExitGame();
  platform::StopVideo();
  return static_cast<int>(msg.wParam);
}
