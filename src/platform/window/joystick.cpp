#include "platform/window/joystick.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <mutex>

#include "platform/os/messages.h"

namespace {

struct Slot {
  bool present = false;
  platform::JoystickReading reading;
};

std::mutex slotMutex;
std::array<Slot, kMaxJoysticks> slots;

// Window thread only: the open SDL pads by slot.
std::array<SDL_Joystick*, kMaxJoysticks> openPads{};

// The thread that updates SDL's pads (the window thread); 0 before it opened one.
std::atomic<DWORD> padThread{0};

// The window thread waits for events without polling the pads (SDL's own
// updates would turn its wait into a 1 ms poll). A reader on another thread
// takes the snapshot as it stands and wakes the window thread, whose next
// turn refreshes it for the next read: the reader never waits for that
// thread, which may be inside a present blocking on vertical sync. A
// reading is as old as that thread's last turn: a frame at most, while it
// shows every frame.
void AskForFreshReading() {
  const DWORD updater = padThread.load();
  if (updater != 0 && updater != GetCurrentThreadId()) platform::WakeThread(updater);
}

}  // namespace

MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info) {
  if (id >= static_cast<UINT>(kMaxJoysticks) || !info || info->dwSize != sizeof(JOYINFOEX)) {
    return JOYERR_PARMS;
  }
  Slot slot;
  {
    std::lock_guard<std::mutex> lock(slotMutex);
    slot = slots[id];
  }
  if (!slot.present) return JOYERR_UNPLUGGED;
  AskForFreshReading();
  if (info->dwFlags & JOY_RETURNX) info->dwXpos = slot.reading.x;
  if (info->dwFlags & JOY_RETURNY) info->dwYpos = slot.reading.y;
  if (info->dwFlags & JOY_RETURNBUTTONS) info->dwButtons = slot.reading.buttons;
  return JOYERR_NOERROR;
}

namespace platform {

DWORD AxisToJoyPosition(int sdlAxis) {
  return static_cast<DWORD>(sdlAxis + 32768);
}

void SetJoystickReading(int id, const JoystickReading* reading) {
  if (id < 0 || id >= kMaxJoysticks) return;
  std::lock_guard<std::mutex> lock(slotMutex);
  slots[id].present = reading != nullptr;
  slots[id].reading = reading ? *reading : JoystickReading{};
}

void JoystickDeviceAdded(int deviceIndex) {
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_Joystick* pad : openPads) {
    if (pad && SDL_JoystickInstanceID(pad) == instance) return;  // already open
  }
  for (int id = 0; id < kMaxJoysticks; ++id) {
    if (openPads[id]) continue;
    openPads[id] = SDL_JoystickOpen(deviceIndex);
    padThread.store(GetCurrentThreadId());
    return;
  }
}

void UpdateJoysticks() {
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickUpdate();
}

void JoystickDeviceRemoved(int instanceId) {
  for (int id = 0; id < kMaxJoysticks; ++id) {
    if (openPads[id] && SDL_JoystickInstanceID(openPads[id]) == instanceId) {
      SDL_JoystickClose(openPads[id]);
      openPads[id] = nullptr;
      SetJoystickReading(id, nullptr);
    }
  }
}

void RefreshJoysticks() {
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  for (int id = 0; id < kMaxJoysticks; ++id) {
    SDL_Joystick* pad = openPads[id];
    if (!pad) continue;
    JoystickReading reading;
    reading.x = AxisToJoyPosition(SDL_JoystickGetAxis(pad, 0));
    reading.y = AxisToJoyPosition(SDL_JoystickGetAxis(pad, 1));
    int buttons = SDL_JoystickNumButtons(pad);
    for (int b = 0; b < buttons && b < 32; ++b) {
      if (SDL_JoystickGetButton(pad, b)) reading.buttons |= 1u << b;
    }
    SetJoystickReading(id, &reading);
  }
}

void CloseJoysticks() {
  for (int id = 0; id < kMaxJoysticks; ++id) {
    if (openPads[id]) SDL_JoystickClose(openPads[id]);
    openPads[id] = nullptr;
    SetJoystickReading(id, nullptr);
  }
  padThread.store(0);
}

}  // namespace platform
