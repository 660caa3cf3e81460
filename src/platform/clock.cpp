/*
 * A millisecond count measured on a steady clock from the first timeGetTime call; the period calls
 * do nothing and Sleep blocks the calling thread.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

DWORD timeGetTime() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

MMRESULT timeBeginPeriod(UINT) { return MMSYSERR_NOERROR; }
MMRESULT timeEndPeriod(UINT) { return MMSYSERR_NOERROR; }

void Sleep(DWORD milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
