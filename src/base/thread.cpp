#include "base/thread.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/game_messages.h"
#include "base/log.h"
#include "platform/os/clock.h"
#include "platform/os/messages.h"
#include "platform/window/window.h"

struct cThreadHandle {
  std::thread thread;
  std::atomic<bool> ended{false};
  std::atomic<bool> quitAsked{false};
  std::mutex gateMutex;
  std::condition_variable gateOpened;
  int suspendCount = 0;
};

namespace {

constexpr int kExitPolls = 200;
// A thread in the middle of a slow frame (a large stage under the
// sanitizers, say) sees its quit only when the frame ends: past the polls the
// shutdown waits this much longer, as freeing what the thread still uses
// would be worse than a late close.
constexpr auto kExitGrace = std::chrono::milliseconds(5000);

thread_local cThreadHandle* currentHandle = nullptr;

// Threads that did not end when asked: never joined nor freed, because they
// may still run (the process ends without destructors once any is here).
std::mutex leftMutex;
std::vector<cThreadHandle*> leftThreads;

// A safety net only: a thread's end, its first take of posts, every message
// and every presented frame end these waits at once.
constexpr DWORD kWaitLimitMs = 100;

// What a waiting window thread must keep doing: answer sends and show the
// frames that a drawing thread with vertical sync waits on.
void WaitOnePoll(DWORD limitMs) {
  platform::WaitForWake(limitMs);
  platform::ShowPresentedFrames();
}

void ReleaseHandle(std::atomic<cThreadHandle*>& slot) {
  cThreadHandle* h = slot.exchange(nullptr);
  if (!h) return;
  if (h->thread.joinable()) h->thread.join();
  delete h;
}

}  // namespace

cThread thGame;
cThread thPause;
cThread thRanking;
cThread thLoad;

cThread::~cThread() { Exit(); }

int cThread::Start(Proc proc, void* argument) {
  if (cThreadHandle* old = m_hThread.load()) {
    if (!old->ended.load()) return 0;
    ReleaseHandle(m_hThread);
  }
  auto* h = new cThreadHandle;
  std::promise<DWORD> started;
  std::future<DWORD> id = started.get_future();
  try {
    h->thread = std::thread([h, proc, argument, started = std::move(started)]() mutable {
      currentHandle = h;
      started.set_value(GetCurrentThreadId());
      proc(argument);
      h->ended.store(true);
      platform::WakeAllThreads();  // whoever waits for this end
    });
  } catch (const std::system_error&) {
    delete h;
    return 0;
  }
  m_dwThreadId.store(id.get());
  m_hThread.store(h);
  return 1;
}

void cThread::Wait() {
  cThreadHandle* h = m_hThread.load();
  if (!h) return;
  platform::TakeWake();  // the queue exists from here: the end's wake cannot be missed
  while (!h->ended.load()) WaitOnePoll(kWaitLimitMs);
  ReleaseHandle(m_hThread);
}

bool cThread::Suspend() {
  cThreadHandle* h = m_hThread.load();
  if (!h) return true;
  std::lock_guard<std::mutex> lock(h->gateMutex);
  ++h->suspendCount;
  return true;
}

bool cThread::Resume() {
  cThreadHandle* h = m_hThread.load();
  if (!h) return true;
  std::lock_guard<std::mutex> lock(h->gateMutex);
  if (h->suspendCount > 0) --h->suspendCount;
  h->gateOpened.notify_all();
  return true;
}

void cThread::Exit() {
  cThreadHandle* h = m_hThread.load();
  if (!h) return;
  // A suspended thread must run to see its quit message.
  {
    std::lock_guard<std::mutex> lock(h->gateMutex);
    h->suspendCount = 0;
    h->gateOpened.notify_all();
  }
  h->quitAsked.store(true);
  DWORD id = m_dwThreadId.load();
  ErrorLog("Exit A");
  PostThreadMessageA(id, WM_QUIT, 0, 0);
  ErrorLog("Exit B");
  int polls = 0;
  std::chrono::steady_clock::time_point graceEnd;
  platform::TakeWake();
  while (!h->ended.load()) {
    // A poll ends early when the thread ends.
    WaitOnePoll(1);
    PostThreadMessageA(id, WM_QUIT, 0, 0);
    ErrorLog("Exit C");
    if (++polls == kExitPolls) {
      GameLog("cThread::Exit: thread %u did not end after %d polls; waiting up to %d ms more", id, kExitPolls,
              static_cast<int>(kExitGrace.count()));
      graceEnd = std::chrono::steady_clock::now() + kExitGrace;
    }
    if (polls >= kExitPolls && std::chrono::steady_clock::now() >= graceEnd && !h->ended.load()) {
      GameLog("cThread::Exit: thread %u did not end after %d polls and %d ms; it is left running", id, kExitPolls,
              static_cast<int>(kExitGrace.count()));
      m_hThread.store(nullptr);
      std::lock_guard<std::mutex> lock(leftMutex);
      leftThreads.push_back(h);
      return;
    }
  }
  ErrorLog("Exit D");
  ReleaseHandle(m_hThread);
  ErrorLog("Exit E");
}

bool cThread::PingUntilAccepted() {
  cThreadHandle* h = m_hThread.load();
  if (!h) return false;
  platform::TakeWake();
  // The thread's first take of posts, or its end, wakes this wait.
  while (!PostThreadMessageA(m_dwThreadId.load(), WM_GAME_PING, 0, 0)) {
    if (h->ended.load()) return false;
    platform::WaitForWake(kWaitLimitMs);
  }
  return true;
}

int cThread::LeftRunning() {
  std::lock_guard<std::mutex> lock(leftMutex);
  int running = 0;
  for (cThreadHandle* h : leftThreads) running += h->ended.load() ? 0 : 1;
  return running;
}

bool cThread::HasEnded() const {
  cThreadHandle* h = m_hThread.load();
  return h && h->ended.load();
}

bool QuitAskedOfThisThread() {
  cThreadHandle* h = currentHandle;
  return h != nullptr && h->quitAsked.load(std::memory_order_relaxed);
}

void IdleUntilWoken() { platform::WaitForWake(kWaitLimitMs); }

void PassSuspendGate() {
  cThreadHandle* h = currentHandle;
  if (!h) return;
  std::unique_lock<std::mutex> lock(h->gateMutex);
  h->gateOpened.wait(lock, [h] { return h->suspendCount == 0; });
}
