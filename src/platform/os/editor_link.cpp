/*
 * Delivers a copy-data message to another process over a Unix stream socket in the abstract
 * namespace, named from the receiving window's class and title. SendCopyData connects, then writes
 * a 20-byte little-endian header (sender window, dwData, cbData) followed by the payload, and
 * closes. It reports success only when every byte went out.
 */
#include "platform/os/editor_link.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Least significant byte first; with bytes 4, only the low 32 bits are written.
void PutLE(std::vector<unsigned char>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

}  // namespace

std::string WindowSocketName(const char* className, const char* title) {
  std::string name = "quillmoth-window/";
  // Tests name their sockets apart, so two test runs on one machine never meet.
  if (const char* tag = std::getenv("QUILLMOTH_SOCKET_TAG"); tag && *tag) name += std::string(tag) + "/";
  // A null class or title counts as empty, e.g. class "A" with no title gives
  // "quillmoth-window/A/".
  return name + (className ? className : "") + "/" + (title ? title : "");
}

bool SendCopyData(const char* className, const char* title, std::uintptr_t senderWindow,
                  const COPYDATASTRUCT& data) {
  std::string name = WindowSocketName(className, title);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The name plus the leading zero byte must fit sun_path; a longer name fails rather than being
  // cut.
  if (name.size() + 1 > sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + 1, name.data(), name.size());  // abstract: leading zero byte
  // The length covers the name bytes without a terminator, because abstract names match on their
  // exact length.
  socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());

  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A stuck listener must not hang the game.
  timeval timeout{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  // Fails when no process is listening on that name.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    ::close(fd);
    return false;
  }
  std::vector<unsigned char> message;
  PutLE(message, senderWindow, 8);
  PutLE(message, data.dwData, 8);
  PutLE(message, data.cbData, 4);
  const unsigned char* bytes = static_cast<const unsigned char*>(data.lpData);
  if (bytes) message.insert(message.end(), bytes, bytes + data.cbData);
  size_t sent = 0;
  while (sent < message.size()) {
    ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    // An error or the one-second send timeout ends the loop; with MSG_NOSIGNAL a closed peer gives
    // an error instead of SIGPIPE.
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  ::close(fd);
  return sent == message.size();
}

}  // namespace platform
