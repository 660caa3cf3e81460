// One worker thread of the program, over std::thread.
//
// Linux can neither suspend nor kill a thread, so both are cooperative:
// Suspend closes a gate and returns at once (the asking thread is often the
// window thread answering this thread's send, so waiting would deadlock);
// the thread stops at the gate the next time it passes it (PassSuspendGate,
// once a frame inside WaitFrame) until Resume opens it. Exit posts WM_QUIT
// and polls 200 times 1 ms, showing presented frames and answering sends
// meanwhile, then goes on polling a few seconds more for a thread in a slow
// frame; a thread that has not ended by then is logged and left running
// (the shutdown goes on, frees nothing that thread may use, and the process
// then ends without running destructors).
#pragma once

#include <atomic>

#include "platform/os/win_types.h"

struct cThreadHandle;

class cThread {
 public:
  // The thread's procedure, as the C runtime's thread start takes it.
  using Proc = unsigned (*)(void* argument);

  cThread() = default;
  ~cThread();  // Exit
  cThread(const cThread&) = delete;
  cThread& operator=(const cThread&) = delete;

  // Starts the thread; 1 on success, 0 when it could not start or a thread
  // of this object is still running (an ended one is cleaned up first).
  int Start(Proc proc, void* argument);
  // Waits (handling sends and showing presented frames meanwhile) until the
  // thread has ended, then releases the handle.
  void Wait();
  // The cooperative gate; true when no thread runs or the call worked.
  bool Suspend();
  bool Resume();
  // Ends the thread: WM_QUIT, 200 polls of 1 ms, up to a few seconds more of
  // them, then it is left.
  void Exit();
  // Threads left by Exit that still run.
  static int LeftRunning();

  // The start handshake: posts WM_GAME_PING once the thread has made its
  // queue and accepts it (woken by that, not polling); false when the thread
  // ended first.
  bool PingUntilAccepted();

  // The handle polled with a zero time-out: true once the thread has returned.
  bool HasEnded() const;
  bool IsRunning() const { return m_hThread.load() != nullptr; }
  DWORD ThreadId() const { return m_dwThreadId.load(); }

  std::atomic<DWORD> m_dwThreadId{0};
  std::atomic<cThreadHandle*> m_hThread{nullptr};  // null while no thread runs
};

// True on a thread whose cThread has been asked to end (Exit): long work
// that reads no messages stops at its next safe point. False on a thread
// that no cThread started.
bool QuitAskedOfThisThread();

// The wait of a loop that has nothing to do until something changes (the
// application inactive, a run's frames done, another thread at work): returns
// when a message arrives for the calling thread, or a thread ends or starts
// taking posts, or the activation changes, handling sends meanwhile.
void IdleUntilWoken();

// Stops here while the calling thread's cThread is suspended. Does nothing
// on a thread that no cThread started.
void PassSuspendGate();

extern cThread thGame;     // the game thread
extern cThread thPause;    // stage play's pause-type modal loops
extern cThread thRanking;  // the ranking view after a stage
extern cThread thLoad;     // the stage-file loader
