/*
 * Checks the message layer's Win32-style queues: posts to threads and windows, sends from other
 * threads that run on the owning thread while the sender waits, and sends after the owner quit or
 * ended. It also covers refused sends, default close handling, and the wake that ends a thread's
 * wait. EchoProc is the one handler behind every window. It records the thread that ran it and a
 * running count, and tests compare that count before and after a send to tell a handled send from
 * one answered 0 without handling. WindowThread starts a thread that makes its window and hands
 * back the handle before the body runs. Pump is the plain loop most bodies use, running until
 * WM_QUIT.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "platform/os/clock.h"
#include "platform/os/messages.h"

namespace {

// The only message EchoProc handles; it answers twice its wParam, so 21 gives 42.
constexpr UINT kAsk = WM_USER + 7;

// Shared by all tests and never reset: tests read handled before a send and compare afterwards.
std::atomic<DWORD> handlerThread{0};
std::atomic<int> handled{0};

// Every other message answers 0, the same value as a refused send, which is why handled is checked
// as well.
LRESULT EchoProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == kAsk) {
    handlerThread = GetCurrentThreadId();
    ++handled;
    return static_cast<LRESULT>(wParam * 2);
  }
  return 0;
}

// A thread that owns one window and runs `body` with it; the window handle
// is handed out through `window` once it exists.
class WindowThread {
 public:
  // The constructor blocks until the thread has made its window, so hwnd() and id() are ready as
  // soon as it returns.
  template <class Body>
  explicit WindowThread(Body body) {
    std::promise<HWND> made;
    auto future = made.get_future();
    // The promise is moved into the lambda because it cannot be copied; mutable lets set_value be
    // called on that copy.
    thread_ = std::thread([this, body, made = std::move(made)]() mutable {
      // Stored before set_value, so the future's get makes the id visible to the constructing
      // thread.
      id_ = GetCurrentThreadId();
      HWND hwnd = platform::CreateMessageWindow(EchoProc);
      made.set_value(hwnd);
      body(hwnd);
    });
    hwnd_ = future.get();
  }
  // Joins a thread no test has joined, so a body must be able to end (a quit or a stop flag) or
  // the test hangs here.
  ~WindowThread() {
    if (thread_.joinable()) thread_.join();
  }
  HWND hwnd() const { return hwnd_; }
  DWORD id() const { return id_; }
  void Join() { thread_.join(); }

 private:
  std::thread thread_;
  HWND hwnd_ = nullptr;
  std::atomic<DWORD> id_{0};
};

// Runs the message loop until WM_QUIT.
void Pump(HWND) {
  // GetMessageA returns false once it takes WM_QUIT, which ends the loop.
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
}

// A thread gets a queue only when it first peeks, so a post before that fails. After the thread
// has ended, a post fails again.
TEST(ThreadMessages, PostingFailsUntilTheThreadMadeItsQueueAndAfterItEnded) {
  std::atomic<DWORD> id{0};
  std::atomic<bool> makeQueue{false};
  std::promise<void> gotPing;
  std::thread worker([&] {
    id = GetCurrentThreadId();
    while (!makeQueue) Sleep(1);
    MSG msg;
    while (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) Sleep(1);
    EXPECT_EQ(msg.message, WM_APP);
    gotPing.set_value();
    while (GetMessageA(&msg, nullptr, 0, 0)) {
    }
  });
  while (id == 0) Sleep(1);
  // The worker has not peeked yet, so it has no queue.
  EXPECT_FALSE(PostThreadMessageA(id, WM_APP, 0, 0));
  makeQueue = true;
  while (!PostThreadMessageA(id, WM_APP, 0, 0)) Sleep(1);
  gotPing.get_future().wait();
  // Ends the worker's GetMessage loop so the join below returns.
  EXPECT_TRUE(PostThreadMessageA(id, WM_QUIT, 0, 0));
  worker.join();
  EXPECT_FALSE(PostThreadMessageA(id, WM_APP, 0, 0));
}

// The quit posted between messages 1 and 2 is returned after 1: GetMessageA gives 1, then false
// with WM_QUIT and exit code 5.
TEST(ThreadMessages, GetMessageReturnsFalseOnQuitAndKeepsOrder) {
  std::thread worker([] {
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    PostThreadMessageA(GetCurrentThreadId(), WM_USER, 1, 0);
    PostQuitMessage(5);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER, 2, 0);
    // An ASSERT failure returns from this lambda only, so the thread still ends and the join
    // returns.
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 5u);
    // A filter skips what it does not ask for.
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 1, 0, 0);
    // The only messages queued are outside WM_USER+5..WM_USER+9, so the filtered peek finds none
    // while an unfiltered one does.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 9, PM_REMOVE));
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  });
  worker.join();
}

// On the owner's thread a send calls EchoProc directly (21 to 42), while a post is queued until
// dispatched (5 to 10). Once the window is destroyed, posts fail and sends answer 0; a post to a
// null window fails too.
TEST(WindowMessages, PostedMessagesReachTheOwnerAndSendsOnItsThreadCallDirectly) {
  std::thread owner([] {
    HWND hwnd = platform::CreateMessageWindow(EchoProc);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), GetCurrentThreadId());
    EXPECT_EQ(SendMessageA(hwnd, kAsk, 21, 0), 42);
    EXPECT_TRUE(PostMessageA(hwnd, kAsk, 5, 0));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(DispatchMessageA(&msg), 10);
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(PostMessageA(hwnd, kAsk, 1, 0));
    EXPECT_EQ(SendMessageA(hwnd, kAsk, 1, 0), 0);
  });
  owner.join();
  EXPECT_FALSE(PostMessageA(nullptr, kAsk, 0, 0));
}

// The send blocks until the owner's Pump runs EchoProc, and handlerThread shows it ran on the
// owner. The posted WM_QUIT ends Pump so the destructor's join returns.
TEST(WindowMessages, ASendFromAnotherThreadRunsOnTheOwnerAndWaitsForTheResult) {
  WindowThread owner(Pump);
  EXPECT_EQ(SendMessageA(owner.hwnd(), kAsk, 50, 0), 100);
  EXPECT_EQ(handlerThread.load(), owner.id());
  PostMessageA(owner.hwnd(), WM_QUIT, 0, 0);
}

// The owner never pumps; the send (4 to 8) is answered only inside its WaitHandlingSends calls.
TEST(WindowMessages, TheOwnerHandlesSendsWhileItWaits) {
  // The owner waits for a thread's end the way the layer's waits do.
  std::atomic<bool> answered{false};
  WindowThread owner([&](HWND) {
    while (!answered) platform::WaitHandlingSends(1);
  });
  std::thread sender([&] {
    EXPECT_EQ(SendMessageA(owner.hwnd(), kAsk, 4, 0), 8);
    answered = true;
  });
  sender.join();
  owner.Join();
}

// The owner takes its own quit, then stays alive with its window: the send answers 0 and handled
// does not move. Once the thread has ended, its window no longer exists and a send still answers
// 0.
TEST(WindowMessages, ASendAfterTheOwnerQuitOrEndedAnswersZeroAtOnce) {
  std::promise<void> quit;
  std::promise<void> checked;
  WindowThread owner([&](HWND hwnd) {
    PostMessageA(hwnd, WM_QUIT, 0, 0);
    Pump(hwnd);
    quit.set_value();
    checked.get_future().wait();
  });
  quit.get_future().wait();
  int before = handled;
  EXPECT_EQ(SendMessageA(owner.hwnd(), kAsk, 3, 0), 0);
  EXPECT_EQ(handled.load(), before);
  checked.set_value();
  owner.Join();
  EXPECT_FALSE(IsWindow(owner.hwnd()));
  EXPECT_EQ(SendMessageA(owner.hwnd(), kAsk, 3, 0), 0);
}

// A second start in the same process: the thread that quit makes its window
// again and pumps; sends to it are handled, not refused as after the quit.
TEST(WindowMessages, AThreadThatQuitAndMakesAWindowAgainHandlesSends) {
  // Carries the second window's handle out of the owner thread.
  std::promise<HWND> remade;
  WindowThread owner([&](HWND hwnd) {
    PostMessageA(hwnd, WM_QUIT, 0, 0);
    Pump(hwnd);
    DestroyWindow(hwnd);
    HWND again = platform::CreateMessageWindow(EchoProc);
    remade.set_value(again);
    Pump(again);
  });
  HWND again = remade.get_future().get();
  const int before = handled;
  // The send must reach EchoProc (5 to 10, one more handled), unlike the zero answer after a quit
  // in the test above.
  EXPECT_EQ(SendMessageA(again, kAsk, 5, 0), 10);
  EXPECT_EQ(handled.load(), before + 1);
  PostMessageA(again, WM_QUIT, 0, 0);
  owner.Join();
}

// The owner never pumps and ends 20 ms after the sender starts, leaving the send queued; the
// waiting sender gets 0 and EchoProc never runs.
TEST(WindowMessages, AWaitingSendIsAnsweredZeroWhenTheOwnerEnds) {
  std::atomic<bool> sendQueued{false};
  int before = handled;
  WindowThread owner([&](HWND) {
    while (!sendQueued) Sleep(1);
    Sleep(20);  // the send now waits in this thread's queue; the thread ends without handling it
  });
  std::thread sender([&] {
    sendQueued = true;
    EXPECT_EQ(SendMessageA(owner.hwnd(), kAsk, 9, 0), 0);
  });
  sender.join();
  EXPECT_EQ(handled.load(), before);
}

// A sends 7 to B (answer 14) while B sends 6 to A (answer 12). After its own send returns, each
// keeps handling sends until the other is done; a thread that ended would leave the other's send
// answered 0.
TEST(WindowMessages, TwoThreadsSendingToEachOtherDoNotDeadlock) {
  std::promise<HWND> otherWindow;
  auto other = otherWindow.get_future().share();
  std::atomic<LRESULT> fromOther{0};
  std::atomic<LRESULT> fromA{0};
  std::atomic<bool> aDone{false};
  std::atomic<bool> bDone{false};
  WindowThread a([&](HWND) {
    // A sends to B while B is sending to A; each answers the other's send
    // while it waits, and stays ready until the other has its answer.
    fromOther = SendMessageA(other.get(), kAsk, 7, 0);
    aDone = true;
    while (!bDone) platform::WaitHandlingSends(1);
  });
  std::thread b([&] {
    HWND mine = platform::CreateMessageWindow(EchoProc);
    otherWindow.set_value(mine);
    fromA = SendMessageA(a.hwnd(), kAsk, 6, 0);
    bDone = true;
    while (!aDone) platform::WaitHandlingSends(1);
  });
  a.Join();
  b.join();
  EXPECT_EQ(fromA.load(), 12);
  EXPECT_EQ(fromOther.load(), 14);
}

// While refusal is on, a send answers 0 without reaching EchoProc; it is turned off before the
// test ends so later sends are handled.
TEST(WindowMessages, RefusedSendsAreAnsweredZeroWithoutBeingHandled) {
  std::atomic<bool> stop{false};
  WindowThread owner([&](HWND) {
    while (!stop) platform::WaitHandlingSends(1);
  });
  platform::SetRefuseSends(true);
  int before = handled;
  EXPECT_EQ(SendMessageA(owner.hwnd(), kAsk, 1, 0), 0);
  EXPECT_EQ(handled.load(), before);
  platform::SetRefuseSends(false);
  EXPECT_EQ(SendMessageA(owner.hwnd(), kAsk, 1, 0), 2);
  stop = true;
}

// DefWindowProcA handles WM_CLOSE by destroying the window, which sends WM_DESTROY here and posts
// a quit with exit code 3.
LRESULT CloseProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) PostQuitMessage(3);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(WindowMessages, DefaultHandlingOfCloseDestroysTheWindowAndDestroyQuits) {
  std::thread owner([] {
    HWND hwnd = platform::CreateMessageWindow(CloseProc);
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    MSG msg;
    int exitCode = -1;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
    exitCode = static_cast<int>(msg.wParam);
    EXPECT_EQ(exitCode, 3);
    EXPECT_FALSE(IsWindow(hwnd));
  });
  owner.join();
}

// DestroyWindow from a thread that is not the owner fails and the window stays.
TEST(WindowMessages, OnlyTheOwnerMayDestroyAWindow) {
  std::atomic<bool> stop{false};
  WindowThread owner([&](HWND) {
    while (!stop) platform::WaitHandlingSends(1);
  });
  EXPECT_FALSE(DestroyWindow(owner.hwnd()));
  EXPECT_TRUE(IsWindow(owner.hwnd()));
  stop = true;
}

// Long enough that a wait which nothing ended shows as a failure, not as
// a slow pass.
constexpr DWORD kLongWaitMs = 60000;

// The waiter takes any wake already pending before it signals ready, so only the case's arrival
// can end the wait. A wait that ran the full kLongWaitMs returns false.
TEST(Waking, EachKindOfArrivalEndsTheWait) {
  struct Case {
    const char* what;
    std::function<void(HWND window, DWORD waiter)> bring;
  };
  const Case cases[] = {
      {"a post to its window", [](HWND w, DWORD) { EXPECT_TRUE(PostMessageA(w, kAsk, 1, 0)); }},
      {"a post to the thread", [](HWND, DWORD id) { EXPECT_TRUE(PostThreadMessageA(id, WM_APP, 0, 0)); }},
      {"a send, answered inside the wait", [](HWND w, DWORD) { EXPECT_EQ(SendMessageA(w, kAsk, 3, 0), 6); }},
      {"a wake of that thread", [](HWND, DWORD id) { platform::WakeThread(id); }},
      {"a wake of every thread", [](HWND, DWORD) { platform::WakeAllThreads(); }},
      {"another thread taking posts for the first time",
       [](HWND, DWORD) {
         // Another thread makes its queue with its first peek; per this case, that also ends the
         // waiter's wait.
         std::thread([] {
           MSG msg;
           PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
         }).join();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::promise<void> ready;
    std::promise<bool> woken;
    // A new waiter thread for each case; its destructor joins at the end of the iteration.
    WindowThread waiter([&](HWND) {
      platform::TakeWake();
      ready.set_value();
      woken.set_value(platform::WaitForWake(kLongWaitMs));
    });
    ready.get_future().wait();
    c.bring(waiter.hwnd(), waiter.id());
    EXPECT_TRUE(woken.get_future().get());
  }
}

// A wake that comes before the wait is kept: WaitForWake then returns true at once and clears it.
// TakeWake reports whether a wake was pending and clears it.
TEST(Waking, AnArrivalBeforeTheWaitIsKeptAndTakenOnce) {
  std::thread worker([] {
    platform::TakeWake();
    EXPECT_FALSE(platform::WaitForWake(1));  // nothing came
    platform::WakeThread(GetCurrentThreadId());
    EXPECT_TRUE(platform::WaitForWake(kLongWaitMs));
    EXPECT_FALSE(platform::TakeWake());
    platform::WakeThread(GetCurrentThreadId());
    EXPECT_TRUE(platform::TakeWake());
  });
  worker.join();
}

// Reset to 0 by the test before the arrivals it counts.
std::atomic<int> hookCalls{0};
void CountingHook() { ++hookCalls; }

// The count is checked right after the calls, with no wait, so the hook runs inside each post,
// thread post and wake aimed at the owner: 3 in all. A wake of the test thread does not run it.
TEST(Waking, TheHookRunsForEveryArrivalOfItsThreadOnly) {
  std::promise<void> set;
  std::promise<void> done;
  WindowThread owner([&](HWND) {
    platform::SetWakeHook(CountingHook);
    set.set_value();
    done.get_future().wait();
    // Removes the hook before the thread ends.
    platform::SetWakeHook(nullptr);
  });
  set.get_future().wait();
  hookCalls = 0;
  PostMessageA(owner.hwnd(), kAsk, 1, 0);
  PostThreadMessageA(owner.id(), WM_APP, 0, 0);
  platform::WakeThread(owner.id());
  platform::WakeThread(GetCurrentThreadId());  // another thread's arrival
  EXPECT_EQ(hookCalls.load(), 3);
  done.set_value();
}

}  // namespace
