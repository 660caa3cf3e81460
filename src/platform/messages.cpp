/*
 * Keeps one message queue per thread, keyed by the kernel thread id, in a process-wide registry. A
 * thread's first PeekMessageA or GetMessageA creates its queue. PostThreadMessageA only appends to
 * a queue that already exists, then wakes its waiters. Peek and Get scan in order for the first
 * message inside the filter range, so a filtered read can take a message ahead of older ones
 * outside it. Queues are held by shared_ptr, so a caller keeps its queue alive after the registry
 * lock is released.
 */
#include "platform/messages.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct ThreadQueue {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<MSG> messages;
};

std::mutex registryMutex;
std::map<DWORD, std::shared_ptr<ThreadQueue>>& Registry() {
  static std::map<DWORD, std::shared_ptr<ThreadQueue>> registry;
  return registry;
}

// Looks the id up under the registry lock. With create false, a thread that has no queue yields
// null, which is how posting to a thread that has not read yet fails.
std::shared_ptr<ThreadQueue> QueueOf(DWORD id, bool create) {
  std::lock_guard<std::mutex> lock(registryMutex);
  auto& reg = Registry();
  auto it = reg.find(id);
  if (it != reg.end()) return it->second;
  if (!create) return nullptr;
  auto q = std::make_shared<ThreadQueue>();
  reg[id] = q;
  return q;
}

// A range of 0..0 means no filter; otherwise both ends are inclusive, e.g. lo 0x400 and hi 0x401
// take only those two values.
bool Matches(const MSG& m, UINT lo, UINT hi) {
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

}  // namespace

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }

BOOL PostMessageA(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto q = QueueOf(threadId, false);
  if (!q) return FALSE;
  {
    std::lock_guard<std::mutex> lock(q->mutex);
    q->messages.push_back(MSG{nullptr, msg, wParam, lParam, 0, {0, 0}});
  }
  // Notifies after the queue lock is released, so a woken GetMessageA can take the lock at once.
  q->ready.notify_all();
  return TRUE;
}

LRESULT SendMessageA(HWND, UINT, WPARAM, LPARAM) { return 0; }

BOOL PeekMessageA(MSG* msg, HWND, UINT lo, UINT hi, UINT removeFlags) {
  auto q = QueueOf(GetCurrentThreadId(), true);
  std::lock_guard<std::mutex> lock(q->mutex);
  for (auto it = q->messages.begin(); it != q->messages.end(); ++it) {
    if (!Matches(*it, lo, hi)) continue;
    *msg = *it;
    // Without PM_REMOVE the message stays, and a later Peek or Get sees it again.
    if (removeFlags & PM_REMOVE) q->messages.erase(it);
    return TRUE;
  }
  return FALSE;
}

BOOL GetMessageA(MSG* msg, HWND, UINT lo, UINT hi) {
  auto q = QueueOf(GetCurrentThreadId(), true);
  std::unique_lock<std::mutex> lock(q->mutex);
  for (;;) {
    for (auto it = q->messages.begin(); it != q->messages.end(); ++it) {
      if (!Matches(*it, lo, hi)) continue;
      *msg = *it;
      q->messages.erase(it);
      // WM_QUIT is removed like any other message, but it makes the result false, which ends the
      // caller's loop.
      return msg->message != WM_QUIT;
    }
    // The wait releases the queue lock while sleeping; on any wakeup, including a spurious one,
    // the whole queue is scanned again.
    q->ready.wait(lock);
  }
}

void PostQuitMessage(int exitCode) {
  // Posts through the same queue; a thread that has not read messages yet has no queue, so the
  // quit is dropped.
  PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}
