#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "base/game_messages.h"
#include "base/shell_state.h"
#include "base/log.h"
#include "app/main_window.h"
#include "base/thread.h"
#include "kit/shell_hooks.h"
#include "records/shell_queries.h"
#include "data/database/database.h"
#include "front/file_select_dialog.h"
#include "front/name_entry_dialog.h"
#include "platform/dialog/dialog_box.h"
#include "platform/os/clock.h"
#include "platform/os/messages.h"
#include "platform/os/text.h"
#include "support/temp_dir.h"
#include "records/progress.h"

namespace {

std::atomic<int> sendsAnswered{0};
std::atomic<int> refusedSends{0};

// A worker that keeps asking the window thread for music, as scenes do.
unsigned SendingWorker(void*) {
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return 1;
    }
    Progress.m_bBgmLoop = 1;
    if (SendMessageA(g_hwnd, WM_GAME_BGM, 4, 7) == 0 && Progress.StageBgmIndex == 7) {
      sendsAnswered.fetch_add(1);
    } else {
      refusedSends.fetch_add(1);
    }
  }
}

// A worker that keeps asking the window thread for one kind of dialog, as
// F1 at play or the title's replay load does.
bool (*dialogRequest)() = nullptr;
std::atomic<int> dialogsAsked{0};
std::atomic<bool> requesterEnded{false};
unsigned RequestingWorker(void*) {
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        requesterEnded = true;
        return 1;
      }
    }
    dialogRequest();
    dialogsAsked.fetch_add(1);
  }
}

unsigned WaitForQuit(void*) {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
  }
  return 1;
}

// The test's own thread plays the window thread: the main window is a
// message window of this thread.
class CloseSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    SetErrorLog(1, "EC_Game.txt");
    hwnd = platform::CreateMessageWindow(WindowProcThunk);
    g_hwnd = hwnd;
    MainWindow.SetHandle(hwnd);
    Progress.StageBgmIndex = 0;
    sendsAnswered = 0;
    GameDatabase.bgms.resize(8);  // entry 7 exists: the requests are good ones
  }
  void TearDown() override {
    thGame.Exit();
    thPause.Exit();
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    g_hwnd = nullptr;
    SetErrorLog(0, "EC_Game.txt");
  }
  // Pumps until WM_QUIT; false when it does not come in time.
  bool PumpUntilQuit() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      MSG msg;
      if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return true;
        DispatchMessageA(&msg);
      } else {
        Sleep(1);
      }
    }
    return false;
  }
  void PumpFor(int milliseconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
      MSG msg;
      if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
      } else {
        Sleep(1);
      }
    }
  }

  qmtest::TempDir dir;
  HWND hwnd = nullptr;
};

TEST_F(CloseSequence, StopsAWorkerBlockedInASendThenDestroysTheWindow) {
  ASSERT_EQ(thGame.Start(SendingWorker, nullptr), 1);
  ASSERT_TRUE(thGame.PingUntilAccepted());
  // The worker's sends are handled while the window thread pumps (until
  // one is answered: a busy machine may take longer than a few frames).
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (sendsAnswered.load() == 0 && std::chrono::steady_clock::now() < deadline) PumpFor(10);
  EXPECT_GT(sendsAnswered.load(), 0);
  EXPECT_EQ(Progress.StageBgmIndex, 7);

  // From here the worker sits in a send that nobody handles until WM_CLOSE runs.
  PostMessageA(hwnd, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntilQuit());
  EXPECT_FALSE(thGame.IsRunning());
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(g_hwnd.load(), nullptr);

  // The traces in order: music stopped, the other threads, the game thread, the window.
  const std::string log = dir.Read("EC_Game.txt");
  size_t at = 0;
  for (const std::string& line : {Sjis("WM_CLOSE 成功！"), std::string("thPause.Exit()"),
                                  std::string("thGame.Exit()"), std::string("WM_DESTROY")}) {
    size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " in\n" << log;
    at = found + line.size();
  }
}

TEST_F(CloseSequence, SendsAfterTheWindowIsGoneAnswerZeroAtOnce) {
  PostMessageA(hwnd, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntilQuit());
  std::atomic<LRESULT> answer{-1};
  std::thread late([&] { answer = SendMessageA(hwnd, WM_GAME_BGM, 4, 9); });
  late.join();  // would hang if the send waited for a handler
  EXPECT_EQ(answer.load(), 0);
  EXPECT_EQ(Progress.StageBgmIndex, 0);
}

TEST_F(CloseSequence, WhileAPauseLoopRunsTheWindowStaysAndThePauseEnds) {
  ASSERT_EQ(thPause.Start(WaitForQuit, nullptr), 1);
  ASSERT_TRUE(thPause.PingUntilAccepted());
  PostMessageA(hwnd, WM_CLOSE, 0, 0);
  PumpFor(20);
  EXPECT_TRUE(IsWindow(hwnd));
  const std::string log = dir.Read("EC_Game.txt");
  EXPECT_NE(log.find("WM_CLOSE thPause.m_hThread"), std::string::npos);
  thPause.Wait();  // the pause loop got its WM_QUIT and ends by itself
  EXPECT_FALSE(thPause.IsRunning());

  // The stage scene repeats the request; now nothing holds the window.
  PostMessageA(hwnd, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntilQuit());
  EXPECT_FALSE(IsWindow(hwnd));
}

// A close that comes while the worker asks for a dialog (its request is
// refused once the close has begun) ends the worker within the close, before
// the window goes, rather than leaving it behind after the grace time.
TEST_F(CloseSequence, ACloseRacingADialogRequestEndsTheRequester) {
  const ShellHooks saved = RegisteredShellHooks();
  RegisteredShellHooks().runFileSelectDialog = [](cWindowBase*, int, std::string&) { return 0; };
  RegisteredShellHooks().runNameEntryDialog = [](cWindowBase*) { return 0; };
  struct Case {
    const char* request;
    bool (*ask)();
  };
  const Case cases[] = {
      {"open a stage file", [] { return RequestDialogAndWait(WM_GAME_OPENSTAGE, 0); }},
      {"open a replay", [] { return RequestDialogAndWait(WM_GAME_OPENREPLAY, 0); }},
      {"save a replay", [] { return RequestDialogAndWait(WM_GAME_SAVEREPLAY, 0); }},
      {"name entry", [] { return RequestNameEntry(); }},
  };
  static std::atomic<int> endedBeforeTheWindow{-1};
  // Each case has a window thread of its own (a thread that has taken
  // WM_QUIT answers no more sends); this thread's window is not used.
  DestroyWindow(hwnd);
  ASSERT_TRUE(PumpUntilQuit());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    dialogRequest = c.ask;
    dialogsAsked = 0;
    requesterEnded = false;
    endedBeforeTheWindow = -1;
    std::thread windowThread([&] {
      hwnd = platform::CreateMessageWindow([](HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_DESTROY) endedBeforeTheWindow = requesterEnded.load() ? 1 : 0;
        return WindowProcThunk(w, msg, wParam, lParam);
      });
      g_hwnd = hwnd;
      MainWindow.SetHandle(hwnd);
      ASSERT_EQ(thGame.Start(RequestingWorker, nullptr), 1);
      ASSERT_TRUE(thGame.PingUntilAccepted());
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (dialogsAsked.load() < 2 && std::chrono::steady_clock::now() < deadline) PumpFor(10);
      EXPECT_GE(dialogsAsked.load(), 2) << "the dialogs asked for before the close ran";
      PostMessageA(hwnd, WM_CLOSE, 0, 0);
      EXPECT_TRUE(PumpUntilQuit());
    });
    windowThread.join();
    EXPECT_EQ(endedBeforeTheWindow.load(), 1);
    // A requester left behind must be gone before the next case starts.
    thGame.Wait();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!requesterEnded.load() && std::chrono::steady_clock::now() < deadline) Sleep(1);
  }
  RegisteredShellHooks() = saved;
}

// A worker that asks once, as F1 at play does, then waits to be ended.
int (*singleRequest)() = nullptr;
std::atomic<int> singleAnswer{-1};
unsigned AskOnceThenWaitForQuit(void*) {
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // takes posts from here: Exit can reach it
  singleAnswer = singleRequest();
  while (GetMessageA(&msg, nullptr, 0, 0)) {
  }
  requesterEnded = true;
  return 1;
}

struct RequestOutcome {
  int answer = -1;
  bool closedInsideADialog = true;
  bool workerEndedBeforeTheWindow = false;
};

// A close queued before the window thread takes the worker's one request
// (Escape and F1 in one frame), then the window thread's message loop. It
// runs on a thread of its own: one that has taken WM_QUIT answers no more
// sends.
RequestOutcome AskWithACloseQueued(int (*ask)()) {
  singleRequest = ask;
  singleAnswer = -1;
  requesterEnded = false;
  static std::atomic<int> closedInsideADialog{-1};
  static std::atomic<int> endedBeforeTheWindow{-1};
  closedInsideADialog = -1;
  endedBeforeTheWindow = -1;
  std::thread windowThread([] {
    HWND hwnd = platform::CreateMessageWindow([](HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
      if (msg == WM_CLOSE && closedInsideADialog != 1) closedInsideADialog = platform::DialogRunning() ? 1 : 0;
      if (msg == WM_DESTROY) endedBeforeTheWindow = requesterEnded.load() ? 1 : 0;
      return WindowProcThunk(w, msg, wParam, lParam);
    });
    g_hwnd = hwnd;
    MainWindow.SetHandle(hwnd);
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    ASSERT_EQ(thGame.Start(AskOnceThenWaitForQuit, nullptr), 1);
    // Sends only, so that the close is still queued when the request comes.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (singleAnswer.load() == -1 && std::chrono::steady_clock::now() < deadline) platform::WaitForWake(10);
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (MSG msg; std::chrono::steady_clock::now() < deadline;) {
      if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        Sleep(1);
      } else if (msg.message == WM_QUIT) {
        break;
      } else {
        DispatchMessageA(&msg);
      }
    }
  });
  windowThread.join();
  // A requester left behind must be gone before the next request.
  thGame.Wait();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!requesterEnded.load() && std::chrono::steady_clock::now() < deadline) Sleep(1);
  return RequestOutcome{singleAnswer.load(), closedInsideADialog != 0, endedBeforeTheWindow == 1};
}

// The real dialog runs and its loop meets the close. The dialog ends as
// cancelled, the worker gets its answer, and only then does the close
// sequence run and end the worker, rather than waiting inside the dialog for
// a worker that waits for that very dialog.
TEST_F(CloseSequence, ACloseQueuedBeforeADialogRequestEndsTheDialogThenTheProgram) {
  const ShellHooks saved = RegisteredShellHooks();
  RegisteredShellHooks().runFileSelectDialog = &RunFileSelectDialogNow;
  RegisteredShellHooks().runNameEntryDialog = &RunNameEntryDialogNow;
  platform::SetHeadlessDialogsWaitForTest(true);
  static std::atomic<int> dialogsStarted{0};
  platform::SetDialogStartedHookForTest([](HWND) { ++dialogsStarted; });
  struct Case {
    const char* request;
    int (*ask)();
    int answer;
  };
  const Case cases[] = {
      {"save a replay", [] { return int{RequestDialogAndWait(WM_GAME_SAVEREPLAY, 0)}; }, 0},
      {"open a replay", [] { return int{RequestDialogAndWait(WM_GAME_OPENREPLAY, 0)}; }, 0},
      {"open a stage file", [] { return int{RequestDialogAndWait(WM_GAME_OPENSTAGE, 0)}; }, 0},
      {"name entry", [] { return int{RequestNameEntry()}; }, 1},  // 1: the dialog ran
      {"a yes/no box", [] { return MessageBoxInMainWindow("?", "", MB_YESNO); }, IDNO},
  };
  DestroyWindow(hwnd);
  ASSERT_TRUE(PumpUntilQuit());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    dialogsStarted = 0;
    const RequestOutcome outcome = AskWithACloseQueued(c.ask);
    EXPECT_GE(dialogsStarted.load(), 1);
    EXPECT_EQ(outcome.answer, c.answer);
    EXPECT_FALSE(outcome.closedInsideADialog);
    EXPECT_TRUE(outcome.workerEndedBeforeTheWindow);
  }
  platform::SetDialogStartedHookForTest(nullptr);
  platform::SetHeadlessDialogsWaitForTest(false);
  RegisteredShellHooks() = saved;
}

// The close met after the dialog, while the chosen stage file loads (the
// load keeps the window thread's messages moving until the loader ends),
// waits until the request has been answered too.
TEST_F(CloseSequence, ACloseMetWhileTheChosenFileLoadsRunsAfterTheRequest) {
  const ShellHooks saved = RegisteredShellHooks();
  RegisteredShellHooks().runFileSelectDialog = [](cWindowBase*, int, std::string& path) {
    path = "stage.stg4";
    return 1;
  };
  RegisteredShellHooks().startSessionFromStageFile = [](const std::string&, int) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    return true;
  };
  DestroyWindow(hwnd);
  ASSERT_TRUE(PumpUntilQuit());
  const RequestOutcome outcome = AskWithACloseQueued([] { return int{RequestDialogAndWait(WM_GAME_OPENSTAGE, 0)}; });
  EXPECT_EQ(outcome.answer, 1);
  EXPECT_TRUE(outcome.workerEndedBeforeTheWindow);
  RegisteredShellHooks() = saved;
}

TEST_F(CloseSequence, EscapeKeyPostsClose) {
  PostMessageA(hwnd, WM_KEYDOWN, 'A', 0);
  PostMessageA(hwnd, WM_KEYDOWN, 27, 0);
  ASSERT_TRUE(PumpUntilQuit());
  EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
