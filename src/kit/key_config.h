// The key configuration: also the exact 108-byte content of
// user_data\KeyConfig.dat (little-endian, no header).
#pragma once

#include "platform/os/win_types.h"

struct KEYCONFIGENTRY {
  int source;   // 8 keyboard; 0..7 that joystick
  short code;   // virtual-key code, or a joystick axis code / button bits
  short pad;
};

// Joystick axis codes of an entry.
constexpr int kJoyCodeLeft = 256;
constexpr int kJoyCodeRight = 512;
constexpr int kJoyCodeUp = 1024;
constexpr int kJoyCodeDown = 2048;
constexpr int kKeySourceKeyboard = 8;
constexpr int kKeyConfigEntries = 12;

struct KEYCONFIG {
  KEYCONFIGENTRY entries[kKeyConfigEntries];  // 0..3 left, right, up, down; 4 + b: button bit b
  int entryCount;
  int joystickCount;
  int useConfig;  // 1: poll through the entries; 0: the fixed layout
};
static_assert(sizeof(KEYCONFIG) == 108);

extern KEYCONFIG KeyConfig;

// Reads up to 108 bytes; false only when the file cannot be opened (a shorter
// file leaves the rest as it was).
bool ReadKeyConfig(const char* path, KEYCONFIG& config);
// Arrows, then Z X C V A S D F; 12 entries, 1 joystick, fixed layout.
void DefaultKeyConfig(KEYCONFIG& config);
