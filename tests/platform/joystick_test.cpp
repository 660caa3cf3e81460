// Game pads through the window thread's loop: the loop waits without
// polling them, yet a pad plugged in, moved or pulled out reaches a reader
// on another thread, and a read shows the pad as it is at that moment.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <future>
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

LRESULT QuietProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

TEST(Joystick, APadReachesAReaderThroughTheWaitingWindowThread) {
  std::promise<HWND> made;
  std::thread windowThread([&] {
    const bool started = platform::StartVideo();
    HWND window = platform::CreateMessageWindow(QuietProc);
    made.set_value(started ? window : nullptr);
    if (!started) return;
    MSG msg{};
    platform::RunMessageLoop(msg);
    DestroyWindow(window);
    platform::StopVideo();
  });
  const HWND window = made.get_future().get();
  // A failed assertion leaves the steps, not the test: the loop still ends.
  [&] {
  ASSERT_NE(window, nullptr);

  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(device);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  const SDL_JoystickID instance = SDL_JoystickInstanceID(pad);
  EXPECT_TRUE(SlotZeroAnswers(JOYERR_NOERROR)) << "a pad plugged in while the loop runs";

  // Each change is read at once, with no pump turn in between but the one
  // the read asks for.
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
    JOYINFOEX info = Query();
    ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwXpos, step.wantX) << step.x;
    EXPECT_EQ(info.dwYpos, step.wantY) << step.y;
    EXPECT_EQ(info.dwButtons, step.wantButtons) << step.button;
  }

  SDL_JoystickClose(pad);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == instance) SDL_JoystickDetachVirtual(i);
  }
  EXPECT_TRUE(SlotZeroAnswers(JOYERR_UNPLUGGED)) << "the pad pulled out";

  // A pad plugged in again takes the freed slot.
  ASSERT_GE(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0), 0);
  EXPECT_TRUE(SlotZeroAnswers(JOYERR_NOERROR)) << "a pad plugged in again";
  }();

  PostMessageA(window, WM_QUIT, 0, 0);
  windowThread.join();
}

}  // namespace
