// Window and thread messages between the program's threads, in place of the
// Windows message queues. Every thread that calls PeekMessageA/GetMessageA
// owns a queue; a window belongs to the thread that created it.
#pragma once

#include "platform/win_types.h"

DWORD GetCurrentThreadId();

// Posts to the queue of the thread that owns the window. False for a null
// or destroyed window.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Posts to a thread's queue; false until that thread has made its queue
// (its first PeekMessageA/GetMessageA), as on Windows.
BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);

// Calls the window procedure on the window's own thread and waits for the
// result. From another thread the message is queued and the caller blocks
// until the window thread has handled it; a window thread that has quit
// answers 0 at once.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
void PostQuitMessage(int exitCode);
