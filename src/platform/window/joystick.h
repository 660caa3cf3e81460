// Joysticks in place of winmm's joyGetPosEx: up to 8 pads, axes mapped to
// 0..65535 (centre 32767/32768), buttons as bits. The window thread updates
// SDL's pads at each pump turn (SDL's own updates are off) and keeps a
// snapshot of every open pad; any thread reads it as it stands, and a read
// from another thread wakes the window thread to refresh it, without waiting.
#pragma once

#include "platform/os/win_types.h"

struct JOYINFOEX {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwXpos;
  DWORD dwYpos;
  DWORD dwZpos;
  DWORD dwRpos;
  DWORD dwUpos;
  DWORD dwVpos;
  DWORD dwButtons;
  DWORD dwButtonNumber;
  DWORD dwPOV;
  DWORD dwReserved1;
  DWORD dwReserved2;
};
static_assert(sizeof(JOYINFOEX) == 52);

constexpr DWORD JOY_RETURNX = 0x00000001;
constexpr DWORD JOY_RETURNY = 0x00000002;
constexpr DWORD JOY_RETURNBUTTONS = 0x00000080;
constexpr MMRESULT JOYERR_NOERROR = 0;
constexpr MMRESULT JOYERR_PARMS = 165;
constexpr MMRESULT JOYERR_UNPLUGGED = 167;
constexpr int kMaxJoysticks = 8;

// JOYERR_NOERROR with the pad's state; JOYERR_PARMS for an id outside
// 0..7 or a bad structure; JOYERR_UNPLUGGED when no pad is in that slot.
MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info);

namespace platform {

struct JoystickReading {
  DWORD x = 32767;
  DWORD y = 32767;
  DWORD buttons = 0;
};

// Puts a reading into slot id (present) or empties it. The SDL side calls
// it every pump turn; tests call it directly.
void SetJoystickReading(int id, const JoystickReading* reading);

// Window thread: updates SDL's pads (finding pads plugged in or out, which
// come as SDL events), opens pads that came, closes pads that went (their
// slot is freed and reused by the next pad) and refreshes the snapshot.
// Does nothing before SDL's joystick subsystem is started.
void UpdateJoysticks();
void JoystickDeviceAdded(int deviceIndex);
void JoystickDeviceRemoved(int instanceId);
void RefreshJoysticks();
void CloseJoysticks();

// An SDL axis value (-32768..32767) as a winmm axis position (0..65535).
DWORD AxisToJoyPosition(int sdlAxis);

}  // namespace platform
