/*
 * Holds the global key configuration and fills it either from a file's raw bytes or with keyboard
 * defaults.
 */
#include "kit/key_config.h"

#include <cstdio>
#include <cstring>

#include "platform/os/files.h"

KEYCONFIG KeyConfig{};

bool ReadKeyConfig(const char* path, KEYCONFIG& config) {
  FILE* f = platform::OpenFile(path, "rb");
  if (!f) return false;
  unsigned char bytes[sizeof(KEYCONFIG)];
  size_t got = std::fread(bytes, 1, sizeof bytes, f);
  std::fclose(f);
  // Counts and sources are taken as read; PollConfigured clamps them when it polls.
  std::memcpy(&config, bytes, got);
  return true;
}

void DefaultKeyConfig(KEYCONFIG& config) {
  // 37, 39, 38 and 40 are the left, right, up and down virtual-key codes, matching the entry
  // order.
  static const short kCodes[kKeyConfigEntries] = {37, 39, 38, 40, 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
  std::memset(&config, 0, sizeof config);
  for (int i = 0; i < kKeyConfigEntries; ++i) {
    config.entries[i].source = kKeySourceKeyboard;
    config.entries[i].code = kCodes[i];
  }
  config.entryCount = kKeyConfigEntries;
  config.joystickCount = 1;
  config.useConfig = 0;
}
