// Window and thread messages between the program's threads, in place of the
// Windows message queues.
//
// Every thread has a queue; it accepts posted thread messages from the
// moment the thread first calls PeekMessageA, GetMessageA or WaitMessage (or
// creates a window), as on Windows. A window is a message target owned by
// the thread that created it: posts go to that thread's queue, sends call
// its procedure on that thread. A thread that waits in SendMessageA, in
// GetMessageA, in WaitMessage or in platform::WaitHandlingSends handles the
// sends that arrive for its own windows meanwhile, so two threads sending
// to each other do not deadlock.
//
// A thread that has taken WM_QUIT from its queue, or has ended, has quit:
// sends to its windows answer 0 at once, and the sends that were waiting
// are answered 0, until the thread creates a window again. While
// platform::SetRefuseSends(true) is on (the shutdown sequence), sends from
// other threads are answered 0 without being handled.
#pragma once

#include "platform/os/win_types.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

DWORD GetCurrentThreadId();

// Posts to the queue of the thread that owns the window. False for a null
// or destroyed window.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Posts to a thread's queue; false until that thread has made its queue
// (its first PeekMessageA/GetMessageA), as on Windows, and after it ended.
BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);

// Calls the window procedure on the window's own thread and waits for the
// result. From another thread the message is queued and the caller blocks
// until the window thread has handled it; a window thread that has quit, a
// destroyed window or refused sends answer 0 at once.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// hwnd null takes any message of the thread; filterMin = filterMax = 0 any
// message number. Both handle pending sends first.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Blocks until a matching message arrives; FALSE for WM_QUIT.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Blocks until the thread's queue holds a posted message.
BOOL WaitMessage();
void PostQuitMessage(int exitCode);

namespace platform {
// How many WM_CLOSE messages the calling thread has posted so far (the
// shell tells a start that closed itself from one that ran).
unsigned ClosesPostedByThisThread();
}  // namespace platform

// Key messages need no translation here; kept for the shape of the pump.
BOOL TranslateMessage(const MSG* msg);
// Calls the procedure of msg->hwnd (on the calling thread); 0 for a thread
// message or a destroyed window.
LRESULT DispatchMessageA(const MSG* msg);
// The default handling: WM_CLOSE destroys the window; everything else 0.
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Calls the procedure with WM_DESTROY, then the window is gone: its posted
// messages are dropped and waiting sends answered 0. Only the owner thread
// may destroy a window.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
// The id of the owner thread (0 for no window); *processId gets the
// process id when given.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

namespace platform {

// A window owned by the calling thread, whose messages go to `proc`
// (called with WM_CREATE before this returns). Never null.
HWND CreateMessageWindow(WNDPROC proc);

// Handles the sends waiting for the calling thread's windows.
void HandlePendingSends();

// Waits about `milliseconds`, handling sends for the calling thread's
// windows as they arrive.
void WaitHandlingSends(DWORD milliseconds);

// Waking: every post and send to a thread, and every WakeThread, marks that
// something arrived for it. WaitForWake waits, handling sends meanwhile,
// until the mark is set or `milliseconds` passed, then clears it; true when
// it was set (a mark left from before the call returns at once, so a check
// followed by a wait loses nothing). Loops that wait for a condition rather
// than a message check it, then WaitForWake, and whoever changes the
// condition wakes them; the time-out is only a safety net.
bool WaitForWake(DWORD milliseconds);
// Handles pending sends and clears the mark without waiting; true when set.
bool TakeWake();
void WakeThread(DWORD threadId);
// For a change that any thread may wait on (a thread ended or began taking
// posts, the application was activated). Taking posts for the first time
// wakes all threads by itself.
void WakeAllThreads();
// `hook` runs whenever something arrives for the calling thread, on the
// thread that brought it, outside the layer's lock: a thread that waits
// somewhere else than in this layer (the window thread in the window
// system's event wait) interrupts that wait with it. Null removes it.
void SetWakeHook(void (*hook)());

// Waits until thread `threadId` has handled everything posted to it and
// waits in GetMessageA again (or has ended, or has no queue), at most
// `timeoutMs`. The virtual clock uses it to let a worker answer what a frame
// step posted before the next step, so the answer lands on the same sample
// every run. True when the thread got there in time.
bool WaitThreadIdle(DWORD threadId, DWORD timeoutMs);

// The shutdown switch: while on, sends from other threads (waiting or new)
// are answered 0 without being handled.
void SetRefuseSends(bool on);

}  // namespace platform
