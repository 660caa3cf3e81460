#include "platform/os/single_instance.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace platform {

std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return runtime;
  std::string folder = "/tmp/quillmoth-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  return folder;
}

SingleInstanceLock::SingleInstanceLock(std::string name)
    : m_strPath(RuntimeFolder() + "/" + name + ".lock") {}

SingleInstanceLock::~SingleInstanceLock() { Release(); }

bool SingleInstanceLock::TryAcquire() {
  if (m_bHeld) return true;
  if (m_nFd < 0) {
    m_nFd = ::open(m_strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_nFd < 0) return false;
  }
  if (::flock(m_nFd, LOCK_EX | LOCK_NB) != 0) return false;
  m_bHeld = true;
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(m_nFd, 0) == 0) {
    ssize_t written = ::pwrite(m_nFd, pid.data(), pid.size(), 0);
    (void)written;  // the id only helps a later copy end this one
  }
  return true;
}

pid_t SingleInstanceLock::OwnerPid() const {
  int fd = ::open(m_strPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buffer[32] = {};
  ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
  ::close(fd);
  if (got <= 0) return 0;
  long pid = std::strtol(buffer, nullptr, 10);
  return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

bool SingleInstanceLock::EndOwnerAndAcquire(int waitMs) {
  pid_t owner = OwnerPid();
  if (owner > 0 && owner != ::getpid()) {
    if (::kill(owner, SIGTERM) != 0 && errno != ESRCH) return false;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    if (TryAcquire()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void SingleInstanceLock::Release() {
  if (m_nFd >= 0) {
    if (m_bHeld) ::flock(m_nFd, LOCK_UN);
    ::close(m_nFd);
  }
  m_nFd = -1;
  m_bHeld = false;
}

}  // namespace platform
