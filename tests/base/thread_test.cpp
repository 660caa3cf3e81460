#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/game_messages.h"
#include "base/log.h"
#include "base/thread.h"
#include "platform/os/clock.h"
#include "platform/os/messages.h"

namespace {

std::atomic<int> frames{0};
std::atomic<int> pings{0};

// A worker as the program writes them: a PeekMessage loop on its own queue
// that returns on WM_QUIT, passing the suspend gate once a "frame".
unsigned WorkerLoop(void*) {
  for (;;) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return 1;
      if (msg.message == WM_GAME_PING) ++pings;
      continue;
    }
    PassSuspendGate();
    ++frames;
    Sleep(1);
  }
}

unsigned ReturnAtOnce(void* arg) {
  static_cast<std::atomic<int>*>(arg)->store(7);
  return 0;
}

TEST(Threads, StartHandshakeAndExit) {
  cThread t;
  t.Exit();  // idle: nothing to do
  EXPECT_FALSE(t.IsRunning());
  pings = 0;
  ASSERT_EQ(t.Start(WorkerLoop, nullptr), 1);
  EXPECT_TRUE(t.IsRunning());
  EXPECT_NE(t.ThreadId(), 0u);
  EXPECT_NE(t.ThreadId(), GetCurrentThreadId());
  EXPECT_TRUE(t.PingUntilAccepted());
  EXPECT_EQ(t.Start(WorkerLoop, nullptr), 0);  // still running
  t.Exit();
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(pings.load(), 1);
}

TEST(Threads, AThreadThatReturnsKeepsItsHandleUntilWait) {
  cThread t;
  std::atomic<int> result{0};
  ASSERT_EQ(t.Start(ReturnAtOnce, &result), 1);
  while (!t.HasEnded()) Sleep(1);
  EXPECT_TRUE(t.IsRunning());
  EXPECT_EQ(result.load(), 7);
  EXPECT_FALSE(t.PingUntilAccepted());  // it ended without a queue
  t.Wait();
  EXPECT_FALSE(t.IsRunning());
  ASSERT_EQ(t.Start(ReturnAtOnce, &result), 1);  // the object can start again
  t.Wait();
}

TEST(Threads, SuspendClosesTheGateWithoutWaitingAndExitOpensIt) {
  cThread t;
  ASSERT_EQ(t.Start(WorkerLoop, nullptr), 1);
  t.PingUntilAccepted();
  while (frames < 3) Sleep(1);
  EXPECT_TRUE(t.Suspend());
  EXPECT_TRUE(t.Suspend());  // nested, as SuspendThread counts
  Sleep(50);  // past the gate at most one more frame runs
  int stopped = frames;
  Sleep(30);
  EXPECT_EQ(frames.load(), stopped);
  EXPECT_TRUE(t.Resume());
  Sleep(30);
  EXPECT_EQ(frames.load(), stopped);  // one suspension is still open
  EXPECT_TRUE(t.Resume());
  while (frames == stopped) Sleep(1);
  t.Suspend();
  t.Exit();  // a suspended thread is let go to see its WM_QUIT
  EXPECT_FALSE(t.IsRunning());
  cThread idle;
  EXPECT_TRUE(idle.Suspend());
  EXPECT_TRUE(idle.Resume());
}

// The worker asks the window thread for work, as the game's requests do.
HWND requestTarget = nullptr;
std::atomic<DWORD> handledOn{0};

LRESULT RequestProc(HWND, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_GAME_PLAYSOUND) handledOn = GetCurrentThreadId();
  return msg == WM_GAME_PLAYSOUND ? 1 : 0;
}

unsigned SendThenReturn(void* arg) {
  *static_cast<LRESULT*>(arg) = SendMessageA(requestTarget, WM_GAME_PLAYSOUND, 3, 0);
  return 0;
}

TEST(Threads, TheWaitingThreadAnswersSendsFromTheThreadItWaitsFor) {
  std::thread windowThread([] {
    requestTarget = platform::CreateMessageWindow(RequestProc);
    cThread t;
    LRESULT result = 0;
    ASSERT_EQ(t.Start(SendThenReturn, &result), 1);
    t.Wait();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(handledOn.load(), GetCurrentThreadId());
    DestroyWindow(requestTarget);
  });
  windowThread.join();
}

unsigned IgnoreQuit(void*) {
  for (;;) Sleep(1);
}

// The shutdown goes on past a thread that does not end: it is logged and
// left (the process, here the death test's child, then ends without
// destructors, as the program does).
TEST(ThreadsDeathTest, AThreadThatDoesNotEndIsLoggedAndLeft) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string log = ::testing::TempDir() + "quillmoth_thread_exit_log.txt";
  EXPECT_EXIT(
      {
        CreateGameLog(log.c_str());
        cThread stuck;
        stuck.Start(IgnoreQuit, nullptr);
        stuck.Exit();
        const bool left = !stuck.IsRunning() && cThread::LeftRunning() == 1;
        std::fflush(nullptr);
        std::_Exit(left ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("did not end after 200 polls and 5000 ms; it is left running"), std::string::npos) << text;
  std::remove(log.c_str());
}

std::atomic<int> safePointsPassed{0};

// Long work that reads no messages, as the stage loader's.
unsigned WorkUntilAskedToQuit(void*) {
  while (!QuitAskedOfThisThread()) {
    ++safePointsPassed;
    Sleep(1);
  }
  return 1;
}

TEST(Threads, WorkThatReadsNoMessagesStopsWhenItsThreadIsAskedToEnd) {
  EXPECT_FALSE(QuitAskedOfThisThread());
  cThread t;
  ASSERT_EQ(t.Start(WorkUntilAskedToQuit, nullptr), 1);
  while (safePointsPassed.load() == 0) Sleep(1);
  t.Exit();
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(cThread::LeftRunning(), 0);
}

TEST(Threads, TheFourProgramThreadsStartIdle) {
  for (cThread* t : {&thGame, &thPause, &thRanking, &thLoad}) EXPECT_FALSE(t->IsRunning());
}

}  // namespace
