// Notices to another program's window (the editor) in place of FindWindowA
// and SendMessageA(WM_COPYDATA). A window that wants them listens on a
// local stream socket in the abstract namespace named after its class and
// title (WindowSocketName). Each notice is one connection carrying, little-
// endian: u64 wParam (the sender's window), u64 dwData, u32 cbData, then
// cbData bytes. With no listener nothing happens.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/win_types.h"

struct COPYDATASTRUCT {
  std::uintptr_t dwData;
  DWORD cbData;
  const void* lpData;
};

namespace platform {

// The socket name (without the leading zero byte of the abstract namespace);
// QUILLMOTH_SOCKET_TAG, when set, is put before the class: a test run's own.
std::string WindowSocketName(const char* className, const char* title);

// True when a listener took the whole notice.
bool SendCopyData(const char* className, const char* title, std::uintptr_t senderWindow,
                  const COPYDATASTRUCT& data);

}  // namespace platform
