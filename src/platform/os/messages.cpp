#include "platform/os/messages.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/os/clock.h"

namespace {

struct ThreadQueue;

// A send from one thread to a window of another, waiting to be handled.
struct SendRequest {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
  ThreadQueue* sender;
};

struct ThreadQueue {
  DWORD id = 0;
  std::condition_variable wake;
  std::deque<MSG> posted;
  std::deque<SendRequest*> sends;
  bool acceptsPosts = false;  // the thread has made its queue
  bool quit = false;          // took WM_QUIT or ended
  bool waitingInGet = false;  // blocked in GetMessageA with nothing to take
  bool woken = false;         // something arrived since the thread's last WaitForWake
  void (*wakeHook)() = nullptr;
};

// Run after the layer's lock is released: a hook may take locks of its own.
using WakeHook = void (*)();

struct Window {
  WNDPROC proc;
  std::shared_ptr<ThreadQueue> owner;
};

// One lock for the whole layer: message rates are low and a single lock
// leaves no lock order to get wrong.
struct State {
  std::mutex mutex;
  std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
  std::map<std::uintptr_t, Window> windows;
  std::uintptr_t nextWindow = 1;
  bool refuseSends = false;
  std::condition_variable threadIdle;  // a thread began to wait in GetMessageA, or ended
};

State& S() {
  // Never destroyed: threads may still end while the process exits.
  static State* state = new State;
  return *state;
}

using Lock = std::unique_lock<std::mutex>;

// Marks that something arrived for `q` and wakes it; returns the hook to
// run once the lock is released.
WakeHook WakeLocked(ThreadQueue& q) {
  q.woken = true;
  q.wake.notify_all();
  return q.wakeHook;
}

void RunHook(WakeHook hook) {
  if (hook) hook();
}

void Finish(SendRequest* request, LRESULT result) {
  request->result = result;
  request->done = true;
  request->sender->wake.notify_all();
}

void AnswerAllPending(ThreadQueue& q) {
  while (!q.sends.empty()) {
    Finish(q.sends.front(), 0);
    q.sends.pop_front();
  }
}

void MarkQuit(ThreadQueue& q) {
  q.quit = true;
  AnswerAllPending(q);
  S().threadIdle.notify_all();
}

// Ends the thread's queue and its windows when the thread ends.
struct QueueOwner {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueOwner() {
    if (!queue) return;
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    MarkQuit(*queue);
    auto it = s.queues.find(queue->id);
    if (it != s.queues.end() && it->second == queue) s.queues.erase(it);
    for (auto w = s.windows.begin(); w != s.windows.end();) {
      w = (w->second.owner == queue) ? s.windows.erase(w) : std::next(w);
    }
  }
};

thread_local QueueOwner currentQueue;

// The calling thread's queue, made on first use. Requires the lock.
ThreadQueue& CurrentQueueLocked() {
  if (!currentQueue.queue) {
    auto q = std::make_shared<ThreadQueue>();
    q->id = GetCurrentThreadId();
    S().queues[q->id] = q;  // a reused thread id replaces the ended thread's queue
    currentQueue.queue = q;
  }
  return *currentQueue.queue;
}

HWND ToHandle(std::uintptr_t id) { return reinterpret_cast<HWND>(id << 4); }
std::uintptr_t ToId(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd) >> 4; }

Window* FindWindowLocked(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto it = S().windows.find(ToId(hwnd));
  return it == S().windows.end() ? nullptr : &it->second;
}

// Handles the sends waiting for `me`, unlocking around each procedure call.
void HandleSendsLocked(Lock& lock, ThreadQueue& me) {
  State& s = S();
  while (!me.sends.empty()) {
    SendRequest* request = me.sends.front();
    me.sends.pop_front();
    Window* window = FindWindowLocked(request->hwnd);
    if (s.refuseSends || !window) {
      Finish(request, 0);
      continue;
    }
    WNDPROC proc = window->proc;
    lock.unlock();
    LRESULT result = proc(request->hwnd, request->msg, request->wParam, request->lParam);
    lock.lock();
    Finish(request, result);
  }
}

bool Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

bool TakeMessageLocked(ThreadQueue& me, MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
  for (auto it = me.posted.begin(); it != me.posted.end(); ++it) {
    if (!Matches(*it, hwnd, lo, hi)) continue;
    *out = *it;
    if (remove) {
      me.posted.erase(it);
      if (out->message == WM_QUIT) MarkQuit(me);
    }
    return true;
  }
  return false;
}

WakeHook PostLocked(ThreadQueue& q, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  q.posted.push_back(MSG{hwnd, msg, wParam, lParam, timeGetTime(), {0, 0}});
  return WakeLocked(q);
}

// Every thread's queue woken; the hooks to run after the lock.
std::vector<WakeHook> WakeAllLocked() {
  std::vector<WakeHook> hooks;
  for (auto& [id, queue] : S().queues) {
    if (WakeHook hook = WakeLocked(*queue)) hooks.push_back(hook);
  }
  return hooks;
}

// A thread that starts taking posts may be waited for (a start handshake).
std::vector<WakeHook> AcceptPostsLocked(ThreadQueue& me) {
  if (me.acceptsPosts) return {};
  me.acceptsPosts = true;
  return WakeAllLocked();
}

void RunHooks(const std::vector<WakeHook>& hooks) {
  for (WakeHook hook : hooks) hook();
}

// Sends are answered before the mark is read: they count as arrivals.
bool TakeWakeLocked(Lock& lock, ThreadQueue& me) {
  HandleSendsLocked(lock, me);
  const bool woken = me.woken;
  me.woken = false;
  return woken;
}

}  // namespace

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }

namespace {
thread_local unsigned closesPosted = 0;
}  // namespace

unsigned platform::ClosesPostedByThisThread() { return closesPosted; }

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) ++closesPosted;
  WakeHook hook;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    Window* window = FindWindowLocked(hwnd);
    if (!window) return FALSE;
    hook = PostLocked(*window->owner, hwnd, msg, wParam, lParam);
  }
  RunHook(hook);
  return TRUE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  WakeHook hook;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.queues.find(threadId);
    if (it == s.queues.end() || !it->second->acceptsPosts) return FALSE;
    hook = PostLocked(*it->second, nullptr, msg, wParam, lParam);
  }
  RunHook(hook);
  return TRUE;
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  Lock lock(s.mutex);
  Window* window = FindWindowLocked(hwnd);
  if (!window) return 0;
  ThreadQueue& me = CurrentQueueLocked();
  if (window->owner.get() == &me) {
    WNDPROC proc = window->proc;
    lock.unlock();
    return proc(hwnd, msg, wParam, lParam);
  }
  ThreadQueue& target = *window->owner;
  if (target.quit || s.refuseSends) return 0;
  SendRequest request{hwnd, msg, wParam, lParam, 0, false, &me};
  target.sends.push_back(&request);
  if (WakeHook hook = WakeLocked(target)) {
    lock.unlock();
    hook();
    lock.lock();
  }
  while (!request.done) {
    if (!me.sends.empty()) {
      HandleSendsLocked(lock, me);
      continue;
    }
    me.wake.wait(lock);
  }
  return request.result;
}

// Makes the calling thread's queue take posts, waking those who wait for
// that; returns with the lock held.
static ThreadQueue& AcceptingQueue(Lock& lock) {
  ThreadQueue& me = CurrentQueueLocked();
  if (!me.acceptsPosts) {
    std::vector<WakeHook> hooks = AcceptPostsLocked(me);
    lock.unlock();
    RunHooks(hooks);
    lock.lock();
  }
  return me;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT lo, UINT hi, UINT removeFlags) {
  Lock lock(S().mutex);
  ThreadQueue& me = AcceptingQueue(lock);
  HandleSendsLocked(lock, me);
  return TakeMessageLocked(me, msg, hwnd, lo, hi, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT lo, UINT hi) {
  Lock lock(S().mutex);
  ThreadQueue& me = AcceptingQueue(lock);
  for (;;) {
    HandleSendsLocked(lock, me);
    if (TakeMessageLocked(me, msg, hwnd, lo, hi, true)) return msg->message != WM_QUIT;
    me.waitingInGet = true;
    S().threadIdle.notify_all();
    me.wake.wait(lock);
    me.waitingInGet = false;
  }
}

BOOL WaitMessage() {
  Lock lock(S().mutex);
  ThreadQueue& me = AcceptingQueue(lock);
  for (;;) {
    HandleSendsLocked(lock, me);
    if (!me.posted.empty()) return TRUE;
    me.wake.wait(lock);
  }
}

void PostQuitMessage(int exitCode) {
  Lock lock(S().mutex);
  ThreadQueue& me = CurrentQueueLocked();
  // The poster is the owner: it is not waiting, its hook has nothing to interrupt.
  PostLocked(me, nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  WNDPROC proc;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    Window* window = FindWindowLocked(msg->hwnd);
    if (!window) return 0;
    proc = window->proc;
  }
  return proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_CLOSE) DestroyWindow(hwnd);
  return 0;
}

BOOL DestroyWindow(HWND hwnd) {
  WNDPROC proc;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    Window* window = FindWindowLocked(hwnd);
    if (!window || window->owner != currentQueue.queue) return FALSE;
    proc = window->proc;
  }
  proc(hwnd, WM_DESTROY, 0, 0);
  std::lock_guard<std::mutex> lock(S().mutex);
  Window* window = FindWindowLocked(hwnd);
  if (!window) return TRUE;  // destroyed again from inside WM_DESTROY
  ThreadQueue& owner = *window->owner;
  S().windows.erase(ToId(hwnd));
  for (auto it = owner.sends.begin(); it != owner.sends.end();) {
    if ((*it)->hwnd == hwnd) {
      Finish(*it, 0);
      it = owner.sends.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = owner.posted.begin(); it != owner.posted.end();) {
    it = (it->hwnd == hwnd) ? owner.posted.erase(it) : std::next(it);
  }
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(S().mutex);
  return FindWindowLocked(hwnd) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
  std::lock_guard<std::mutex> lock(S().mutex);
  Window* window = FindWindowLocked(hwnd);
  if (!window) return 0;
  if (processId) *processId = static_cast<DWORD>(::getpid());
  return window->owner->id;
}

namespace platform {

HWND CreateMessageWindow(WNDPROC proc) {
  HWND hwnd;
  {
    Lock lock(S().mutex);
    // A thread that makes a window after its WM_QUIT pumps again (a new
    // start in the same process): sends to its windows are handled again.
    AcceptingQueue(lock).quit = false;
    std::uintptr_t id = S().nextWindow++;
    S().windows[id] = Window{proc, currentQueue.queue};
    hwnd = ToHandle(id);
  }
  proc(hwnd, WM_CREATE, 0, 0);
  return hwnd;
}

void HandlePendingSends() {
  Lock lock(S().mutex);
  HandleSendsLocked(lock, CurrentQueueLocked());
}

void WakeThread(DWORD threadId) {
  State& s = S();
  WakeHook hook = nullptr;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.queues.find(threadId);
    if (it == s.queues.end()) return;
    hook = WakeLocked(*it->second);
  }
  RunHook(hook);
}

void WakeAllThreads() {
  std::vector<WakeHook> hooks;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    hooks = WakeAllLocked();
  }
  RunHooks(hooks);
}

bool WaitForWake(DWORD milliseconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  Lock lock(S().mutex);
  ThreadQueue& me = CurrentQueueLocked();
  HandleSendsLocked(lock, me);
  while (!me.woken && me.wake.wait_until(lock, deadline) != std::cv_status::timeout) {
    HandleSendsLocked(lock, me);
  }
  return TakeWakeLocked(lock, me);
}

bool TakeWake() {
  Lock lock(S().mutex);
  return TakeWakeLocked(lock, CurrentQueueLocked());
}

void SetWakeHook(void (*hook)()) {
  std::lock_guard<std::mutex> lock(S().mutex);
  CurrentQueueLocked().wakeHook = hook;
}

void WaitHandlingSends(DWORD milliseconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  Lock lock(S().mutex);
  ThreadQueue& me = CurrentQueueLocked();
  for (;;) {
    HandleSendsLocked(lock, me);
    if (me.wake.wait_until(lock, deadline) == std::cv_status::timeout) break;
  }
  HandleSendsLocked(lock, me);
}

bool WaitThreadIdle(DWORD threadId, DWORD timeoutMs) {
  State& s = S();
  Lock lock(s.mutex);
  auto idle = [&] {
    auto it = s.queues.find(threadId);
    if (it == s.queues.end()) return true;
    const ThreadQueue& q = *it->second;
    return q.quit || (q.waitingInGet && q.posted.empty() && q.sends.empty());
  };
  return s.threadIdle.wait_for(lock, std::chrono::milliseconds(timeoutMs), idle);
}

void SetRefuseSends(bool on) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.refuseSends = on;
  if (!on) return;
  for (auto& [id, queue] : s.queues) AnswerAllPending(*queue);
}

}  // namespace platform
