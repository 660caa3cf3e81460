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
namespace {

// The target of a /proc link; empty when it cannot be read.
std::string ReadLink(const std::string& path) {
  char buffer[4096];
  ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string LockPathIn(const std::string& folder, const std::string& name) {
  return folder.empty() ? std::string() : folder + "/" + name + ".lock";
}

}  // namespace

bool MakePrivateFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0700) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0077) == 0;
}

std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return runtime;
  // /tmp is shared: a folder another user made there must not be trusted.
  std::string folder = "/tmp/quillmoth-" + std::to_string(::getuid());
  return MakePrivateFolder(folder) ? folder : std::string();
}

bool IsThisProgramOfThisUser(pid_t pid) {
  if (pid <= 0) return false;
  const std::string proc = "/proc/" + std::to_string(pid);
  struct stat st {};
  if (::stat(proc.c_str(), &st) != 0 || st.st_uid != ::getuid()) return false;
  const std::string exe = ReadLink(proc + "/exe");
  return !exe.empty() && exe == ReadLink("/proc/self/exe");
}

SingleInstanceLock::SingleInstanceLock(std::string name) : m_strPath(LockPathIn(RuntimeFolder(), name)) {}

SingleInstanceLock::SingleInstanceLock(const std::string& folder, const std::string& name)
    : m_strPath(LockPathIn(folder, name)) {}

SingleInstanceLock::~SingleInstanceLock() { Release(); }

bool SingleInstanceLock::TryAcquire() {
  if (m_bHeld) return true;
  if (!Usable()) return false;
  if (m_nFd < 0) {
    // Never through a link, never anything but this user's own plain file.
    m_nFd = ::open(m_strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (m_nFd < 0) return false;
    struct stat st {};
    if (::fstat(m_nFd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
      ::close(m_nFd);
      m_nFd = -1;
      return false;
    }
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
  if (!Usable()) return 0;
  int fd = ::open(m_strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return 0;
  char buffer[32] = {};
  struct stat st {};
  ssize_t got = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::read(fd, buffer, sizeof buffer - 1) : 0;
  ::close(fd);
  if (got <= 0) return 0;
  long pid = std::strtol(buffer, nullptr, 10);
  return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

bool SingleInstanceLock::EndOwnerAndAcquire(int waitMs) {
  pid_t owner = OwnerPid();
  if (owner > 0 && owner != ::getpid()) {
    if (!IsThisProgramOfThisUser(owner)) return false;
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
