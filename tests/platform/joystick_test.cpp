// Game pads through the window thread's loop: the loop waits without
// polling them, yet a pad plugged in, moved or pulled out reaches a reader
// on another thread. A read takes the reading of the loop's last turn and
// asks for the next one; it never waits for the window thread.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "platform/os/clock.h"
#include "platform/os/messages.h"
#include "platform/window/joystick.h"
#include "platform/window/window.h"

namespace {

JOYINFOEX Query() {
  JOYINFOEX info{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
  return info;
}

// Reads slot 0 until it answers `wanted` (a plug or unplug is an event the
// loop takes at its next turn); false when it never does.
bool SlotZeroAnswers(MMRESULT wanted) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    JOYINFOEX info = Query();
    if (joyGetPosEx(0, &info) == wanted) return true;
    Sleep(1);
  }
  return false;
}

// Reads slot 0 until it shows `wanted`: each read asks the waiting loop
// for the turn that brings the pad's new state.
bool SlotZeroShows(const platform::JoystickReading& wanted) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    JOYINFOEX info = Query();
    if (joyGetPosEx(0, &info) == JOYERR_NOERROR && info.dwXpos == wanted.x && info.dwYpos == wanted.y &&
        info.dwButtons == wanted.buttons) {
      return true;
    }
    Sleep(1);
  }
  return false;
}

LRESULT QuietProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// A message whose handler keeps the window thread busy, as a present
// blocking on vertical sync does, until the test lets it go. The hold ends
// by itself after kHoldCeiling so that a reader that waits for the window
// thread ends the test instead of hanging it.
constexpr UINT kHold = WM_USER + 1;
constexpr auto kHoldCeiling = std::chrono::seconds(2);

struct Hold {
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false;
  bool released = false;
  bool ranOut = false;
};
Hold hold;

LRESULT HoldingProc(HWND, UINT msg, WPARAM, LPARAM) {
  if (msg != kHold) return 0;
  std::unique_lock<std::mutex> lock(hold.mutex);
  hold.entered = true;
  hold.changed.notify_all();
  hold.ranOut = !hold.changed.wait_for(lock, kHoldCeiling, [] { return hold.released; });
  return 0;
}

// The window thread's real loop on its own thread.
class WindowLoop {
 public:
  explicit WindowLoop(WNDPROC proc) {
    std::promise<HWND> made;
    thread_ = std::thread([&made, proc] {
      const bool started = platform::StartVideo();
      HWND window = platform::CreateMessageWindow(proc);
      made.set_value(started ? window : nullptr);
      if (!started) return;
      MSG msg{};
      platform::RunMessageLoop(msg);
      DestroyWindow(window);
      platform::StopVideo();
    });
    window_ = made.get_future().get();
  }
  ~WindowLoop() {
    if (window_) PostMessageA(window_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND window() const { return window_; }

 private:
  std::thread thread_;
  HWND window_ = nullptr;
};

// A virtual pad plugged in; pulled out at the end at the latest.
class VirtualPad {
 public:
  VirtualPad() {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    if (device >= 0) pad_ = SDL_JoystickOpen(device);
    if (pad_) instance_ = SDL_JoystickInstanceID(pad_);
  }
  ~VirtualPad() { Unplug(); }
  SDL_Joystick* get() const { return pad_; }
  void Unplug() {
    if (!pad_) return;
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
    }
  }

 private:
  SDL_Joystick* pad_ = nullptr;
  SDL_JoystickID instance_ = -1;
};

TEST(Joystick, APadReachesAReaderThroughTheWaitingWindowThread) {
  WindowLoop loop(QuietProc);
  ASSERT_NE(loop.window(), nullptr);

  VirtualPad plugged;
  SDL_Joystick* pad = plugged.get();
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  EXPECT_TRUE(SlotZeroAnswers(JOYERR_NOERROR)) << "a pad plugged in while the loop runs";

  // Each change reaches the reader with no pump turn in between but the
  // ones its reads ask for.
  struct Step {
    Sint16 x;
    Sint16 y;
    int button;
    DWORD wantX;
    DWORD wantY;
    DWORD wantButtons;
  };
  for (const Step& step : {Step{32767, 0, 2, 65535, 32768, 1u << 2}, Step{-32768, -32768, 0, 0, 0, 1u << 0},
                           Step{0, 32767, -1, 32768, 65535, 0}}) {
    SDL_JoystickSetVirtualAxis(pad, 0, step.x);
    SDL_JoystickSetVirtualAxis(pad, 1, step.y);
    for (int b = 0; b < 4; ++b) SDL_JoystickSetVirtualButton(pad, b, b == step.button ? 1 : 0);
    EXPECT_TRUE(SlotZeroShows({step.wantX, step.wantY, step.wantButtons}))
        << step.x << " " << step.y << " " << step.button;
  }

  plugged.Unplug();
  EXPECT_TRUE(SlotZeroAnswers(JOYERR_UNPLUGGED)) << "the pad pulled out";

  // A pad plugged in again takes the freed slot.
  VirtualPad again;
  ASSERT_NE(again.get(), nullptr) << SDL_GetError();
  EXPECT_TRUE(SlotZeroAnswers(JOYERR_NOERROR)) << "a pad plugged in again";
}

TEST(Joystick, AReadDoesNotWaitForABusyWindowThread) {
  {
    std::lock_guard<std::mutex> lock(hold.mutex);
    hold.entered = hold.released = hold.ranOut = false;
  }
  WindowLoop loop(HoldingProc);
  ASSERT_NE(loop.window(), nullptr);
  VirtualPad plugged;
  SDL_Joystick* pad = plugged.get();
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  SDL_JoystickSetVirtualAxis(pad, 0, -32768);
  ASSERT_TRUE(SlotZeroShows({0, 32768, 0}));

  PostMessageA(loop.window(), kHold, 0, 0);
  {
    std::unique_lock<std::mutex> lock(hold.mutex);
    hold.changed.wait(lock, [] { return hold.entered; });
  }
  // Moved while the window thread is busy: the reads take the reading as it
  // stands. Reads that each waited for the busy thread, even briefly, would
  // still be going when the hold runs out.
  SDL_JoystickSetVirtualAxis(pad, 0, 32767);
  DWORD lastX = 0;
  for (int read = 0; read < 200; ++read) {
    JOYINFOEX info = Query();
    ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
    lastX = info.dwXpos;
  }
  {
    std::lock_guard<std::mutex> lock(hold.mutex);
    EXPECT_FALSE(hold.ranOut) << "the reads waited for the busy window thread";
    hold.released = true;
  }
  hold.changed.notify_all();
  EXPECT_EQ(lastX, 0u) << "the reading the window thread took before it got busy";
  // The reads' asks bring the new state once the window thread is free.
  EXPECT_TRUE(SlotZeroShows({65535, 32768, 0}));
}

}  // namespace
