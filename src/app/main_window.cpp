#include "app/main_window.h"

#include <string>

#include "media/gfx/back_end.h"
#include "base/checked_at.h"
#include "base/game_messages.h"
#include "base/shell_state.h"
#include "base/log.h"
#include "kit/shell_hooks.h"
#include "app/start_outcome.h"
#include "kit/system_ini.h"
#include "base/thread.h"
#include "app/window_data.h"
#include "data/database/database.h"
#include "data/system/system_data.h"
#include "front/option_scene.h"
#include "records/progress.h"
#include "records/replay_window.h"
#include "media/gfx/gfx.h"
#include "media/music/bgm.h"
#include "media/sound/sound.h"
#include "platform/os/editor_link.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/message_dialog.h"
#include "platform/os/messages.h"
#include "platform/os/text.h"

cMainWindow MainWindow;
std::atomic<unsigned char> Running{0};

namespace {

template <class Run>
int DialogSequence(Run run) {
  DDSetDialogMode(1);
  SuspendAllThreads();
  int result = run();
  DDSetDialogMode(0);
  ResumeAllThreads();
  return result;
}

struct MessageBoxRequest {
  std::string_view text;
  std::string_view caption;
  UINT type;
};

// The last window handle the main window had: the exit notice after
// WM_DESTROY still names the window it reports on.
HWND lastMainWindow = nullptr;

void NotifyEditor(std::uintptr_t dwData, int value) {
  if (MainWindow.Handle()) lastMainWindow = MainWindow.Handle();
  COPYDATASTRUCT data{dwData, sizeof value, &value};
  platform::SendCopyData(kEditorWindowClass, kEditorWindowTitle,
                         reinterpret_cast<std::uintptr_t>(lastMainWindow), data);
}

void SaveWindowPlacement(HWND hwnd) {
  if (!SystemIni.WindowMode || Running.load() != 1 || IsIconic(hwnd)) return;
  RECT outer;
  if (!GetWindowRect(hwnd, &outer)) return;
  const RECT& client = MainWindow.ClientRect();
  WindowData.SetPlacement(outer.left, outer.top, client.right - client.left,
                          client.bottom - client.top, IsZoomed(hwnd) ? 1 : 0);
  WindowData.SaveFile(kWindowDataPath);
}

void CloseSequence(HWND hwnd) {
  SaveWindowPlacement(hwnd);
  if (thPause.IsRunning()) {
    ErrorLog("WM_CLOSE thPause.m_hThread");
    RequestStageQuit();
    PostThreadMessageA(thPause.ThreadId(), WM_QUIT, 0, 0);
    return;
  }
  ErrorLog(Sjis("WM_CLOSE 成功！").c_str());
  BgmManager.Stop();
  // No request of a worker is carried out while they are being stopped.
  platform::SetRefuseSends(true);
  thLoad.Exit();
  thPause.Exit();
  thRanking.Exit();
  ErrorLog("thPause.Exit()");
  thGame.Exit();
  ErrorLog("thGame.Exit()");
  platform::SetRefuseSends(false);
  DestroyWindow(hwnd);
}

// A worker's request that the window thread is handling (the worker waits in
// its send) and a close that came meanwhile, from a loop the handler runs (a
// dialog's, a stage load's). The close sequence waits for the workers, so it
// runs from the message loop once the request has been answered.
int workerRequestsInHand = 0;  // window thread only
bool closeDeferred = false;

template <class Handle>
LRESULT HandleWorkerRequest(HWND hwnd, Handle handle) {
  ++workerRequestsInHand;
  const LRESULT answer = handle();
  if (--workerRequestsInHand == 0 && closeDeferred) {
    closeDeferred = false;
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
  }
  return answer;
}

void SetFileOfBgmEntry(int slot, int entry) {
  const cEdBgm& bgm = CheckedAt(GameDatabase.bgms, entry);
  BgmManager.SetFile(slot, bgm.file.c_str(), bgm.volume);
}

void MusicRequest(WPARAM slot, LPARAM lParam) {
  if (slot <= 3) {
    const int menuSlot = static_cast<int>(slot);
    const int entry = CheckedAt(SystemData.m_vecMenuBgm, menuSlot);
    if (entry == 0) {
      BgmManager.Stop();
      return;
    }
    SetFileOfBgmEntry(menuSlot, entry);
    BgmManager.Play(0, menuSlot, CheckedAt(SystemData.m_vecMenuBgmLoop, menuSlot), 0, 1);
  } else if (slot == 4) {
    const int entry = static_cast<int>(lParam);
    Progress.StageBgmIndex = entry;
    SetFileOfBgmEntry(4, entry);
    if (entry == 0) {
      BgmManager.Stop();
    } else {
      BgmManager.Play(0, 4, Progress.m_bBgmLoop, 0, 1);
    }
  }
}

LRESULT FileDialogRequest(UINT msg, WPARAM wParam) {
  std::string path;
  int mode = 0;
  if (msg == WM_GAME_OPENREPLAY) mode = 1;
  if (msg == WM_GAME_SAVEREPLAY) {
    mode = 2;
    if (!MakeReplayFileName(path)) {
      // A name that would leave user_data: answer "cancelled" so that the
      // requester stops waiting.
      DialogResult = 0;
      DialogDone = 1;
      return 0;
    }
  }
  const int chosen = DialogSequence([&] { return RunFileSelectDialog(&MainWindow, mode, path); });
  bool ok = false;
  if (chosen) {
    if (msg == WM_GAME_OPENSTAGE) {
      ok = StartSessionFromStageFile(path, 0);
    } else if (msg == WM_GAME_OPENREPLAY) {
      ok = LoadReplayFile(path);
      if (ok) SetLiveStagePath(path);
    } else {
      // A replay that cannot be written is optional: its box has told the
      // player, and play goes on without it.
      ok = SaveReplayFile(path, wParam != 0 ? 1 : 0);
    }
  }
  // A file that did not load has been reported and is not played: the
  // player stays at the title.
  DialogResult = ok ? 1 : 0;
  DialogDone = 1;
  return 0;
}

}  // namespace

LRESULT cMainWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return MainWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT WindowProcThunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return MainWindow.WindowProc(hwnd, msg, wParam, lParam);
}

LRESULT MainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MainWindow.SetHandle(hwnd);
  MainWindow.GetCursorPosIn(0, kMouseHeld | kMousePressed | kMouseReleased);
  switch (msg) {
    case WM_CREATE:
      return 0;
    case WM_DESTROY:
      ErrorLog("WM_DESTROY");
      MainWindow.SetHandle(nullptr);
      g_hwnd = nullptr;
      if (TestPlay) NotifyEditorExit(1);
      PostQuitMessage(0);
      return 0;
    case WM_MOVE: {
      RECT rect{};
      GetClientRect(hwnd, &rect);
      POINT topLeft{rect.left, rect.top};
      POINT bottomRight{rect.right, rect.bottom};
      ClientToScreen(hwnd, &topLeft);
      ClientToScreen(hwnd, &bottomRight);
      ClientScreenRect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
      return 0;
    }
    case WM_SIZE:
      MainWindow.UpdateLayout();
      return 0;
    case WM_PAINT:
      if (!DirectDrawActive()) return DefWindowProcA(hwnd, msg, wParam, lParam);
      // The expose that sends this has already shown the last presented
      // frame again. The back buffer belongs to the game thread, which may
      // be drawing into it (or settling a fill it owes) right now: reading
      // it from the window thread would race it and could show half a frame.
      return 0;
    case WM_CLOSE:
      NoteCloseArrived();
      if (workerRequestsInHand > 0) {
        closeDeferred = true;
        return 0;
      }
      CloseSequence(hwnd);
      return 0;
    case WM_ACTIVATEAPP:
      if (AppActive == 0 && wParam && Direct3DActive() && DDConfig.nWindowMode == 0) {
        SendMessageA(g_hwnd, WM_GAME_RESTOREDEVICE, 0, 0);
      }
      AppActive = static_cast<int>(wParam);
      platform::WakeAllThreads();  // the loops idling while inactive
      return 0;
    case WM_GETMINMAXINFO:
      if (!DirectDrawActive()) return DefWindowProcA(hwnd, msg, wParam, lParam);
      if (lParam) MainWindow.FillMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_KEYDOWN:
      if (wParam == 27) PostMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_COMMAND:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      return 0;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
      // The device palette is applied to every shown frame; nothing to reattach.
      return 0;
    case WM_GAME_NAMEENTRY:
      return HandleWorkerRequest(hwnd, [] {
        DialogSequence([] { return RunNameEntryDialog(&MainWindow); });
        NameEntryDone = 1;
        return 1;
      });
    case WM_GAME_OPENSTAGE:
    case WM_GAME_OPENREPLAY:
    case WM_GAME_SAVEREPLAY:
      return HandleWorkerRequest(hwnd, [&] { return FileDialogRequest(msg, wParam); });
    case WM_GAME_PLAYSOUND:
      DSPlayBankSound(static_cast<int>(wParam));
      return 0;
    case WM_GAME_BGM:
      MusicRequest(wParam, lParam);
      return 0;
    case WM_GAME_APPLYBGM:
      ApplyBgmSetting();
      return 0;
    case WM_GAME_MESSAGEBOX: {
      const auto* request = reinterpret_cast<const MessageBoxRequest*>(lParam);
      return HandleWorkerRequest(
          hwnd, [&] { return MessageBoxInMainWindow(request->text, request->caption, request->type); });
    }
    case WM_GAME_RESTOREDEVICE:
      DDRestoreSurface();
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

void SuspendAllThreads() {
  for (cThread* thread : {&thGame, &thPause, &thRanking, &thLoad}) {
    if (thread->IsRunning()) thread->Suspend();
  }
}

int MessageBoxInMainWindow(std::string_view text, std::string_view caption, UINT type) {
  HWND hwnd = MainWindow.Handle();
  if (!hwnd) return platform::DefaultButton(type);
  if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) {
    MessageBoxRequest request{text, caption, type};
    const LRESULT answer = SendMessageA(hwnd, WM_GAME_MESSAGEBOX, 0, reinterpret_cast<LPARAM>(&request));
    // Refused while the program shuts down: nobody can answer.
    return answer ? static_cast<int>(answer) : platform::DefaultButton(type);
  }
  // A box over a running dialog: that dialog already holds the workers.
  if (platform::DialogRunning()) return platform::RunMessageBoxDialog(hwnd, text, caption, type);
  return DialogSequence([&] { return platform::RunMessageBoxDialog(hwnd, text, caption, type); });
}

void ResumeAllThreads() {
  for (cThread* thread : {&thGame, &thPause, &thRanking, &thLoad}) {
    if (thread->IsRunning()) thread->Resume();
  }
}

void NotifyEditorStart() { NotifyEditor(1, 1); }
void NotifyEditorExit(int value) { NotifyEditor(0, value); }
