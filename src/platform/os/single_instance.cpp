#include "platform/os/single_instance.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/plain_file.h"
#include "platform/os/private_group.h"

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

// Why a lock file may not be used; "" for this user's own plain file with
// no other name. A second name (a hard link) could be one of the user's
// files that the process id would overwrite.
std::string UnfitLockFile(const struct stat& st) {
  if (*NotAPlainFile(st.st_mode)) return NotAPlainFile(st.st_mode);
  if (st.st_uid != ::getuid()) return "belongs to another user";
  if (st.st_nlink != 1) return "has other names (a hard link)";
  return "";
}

// Opens the lock file without truncating it, never through a link and
// never anything unfit (looked at before the open, so no pipe or device is
// opened, and again after it, in case the name was changed meanwhile).
int OpenLockFile(const std::string& path, std::string& problem) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) problem = UnfitLockFile(st);
  if (!problem.empty()) return -1;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    problem = errno == ELOOP ? "is a symbolic link" : std::string("cannot be opened (") + std::strerror(errno) + ")";
    return -1;
  }
  problem = ::fstat(fd, &st) == 0 ? UnfitLockFile(st) : "cannot be examined";
  if (problem.empty()) return fd;
  ::close(fd);
  return -1;
}

// Why the path is not a real folder (no link) of this user's; "" when it
// is, with its facts in `st`.
std::string WhyNotOwnFolder(const std::string& folder, struct stat& st) {
  if (::lstat(folder.c_str(), &st) != 0) return std::string("cannot be examined (") + std::strerror(errno) + ")";
  if (S_ISLNK(st.st_mode)) return "is a symbolic link";
  if (!S_ISDIR(st.st_mode)) return "is not a folder";
  if (st.st_uid != ::getuid()) return "belongs to another user";
  return "";
}

// Why the folder may not hold the lock; "" for a real folder (no link) of
// this user's that no one else can write to: anyone who could make names
// in it could take the lock first and block every start. Writable by the
// owner's own private group counts as closed.
std::string WhyNotOwnClosedFolder(const std::string& folder) {
  struct stat st {};
  if (std::string why = WhyNotOwnFolder(folder, st); !why.empty()) return why;
  if (st.st_mode & S_IWOTH) return "can be written by every user";
  if (st.st_mode & S_IWGRP) {
    if (std::string why = WhyNotOwnPrivateGroup(st.st_gid); !why.empty())
      return "can be written by its group (gid " + std::to_string(st.st_gid) + "), which " + why;
  }
  return "";
}

// The user's home: $HOME when absolute, else the password entry's.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return std::string();
}

// Where the lock may live without a runtime folder: $XDG_STATE_HOME when
// absolute, then ~/.local/state.
std::vector<std::string> StateFolders() {
  std::vector<std::string> folders;
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') folders.push_back(state);
  const std::string home = HomeFolder();
  if (!home.empty()) folders.push_back(home + "/.local/state");
  return folders;
}

// Makes the missing folders of an absolute path (mode 0700, as the state
// folder is made); "" when the last one is this user's own and closed to
// others, else why not.
std::string MakeOwnFolderPath(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
    ::mkdir(folder.substr(0, slash).c_str(), 0700);
  ::mkdir(folder.c_str(), 0700);
  return WhyNotOwnClosedFolder(folder);
}

// Makes the lock's own folder (mode 0700); an existing one is taken on the
// rule of its parent: no one else can write to it. `mkdir -p` under umask
// 002 makes it 0775 with the user's private group.
std::string MakePrivateFolderWithReason(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0700) == 0) return "";
  if (errno != EEXIST) return std::string("cannot be made (") + std::strerror(errno) + ")";
  return WhyNotOwnClosedFolder(folder);
}

}  // namespace

bool MakePrivateFolder(const std::string& folder) { return MakePrivateFolderWithReason(folder).empty(); }

std::string RuntimeFolder(std::string* problem) {
  std::string reasons;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) {
    reasons = "XDG_RUNTIME_DIR is not set";
  } else if (std::string why = WhyNotOwnClosedFolder(runtime); !why.empty()) {
    reasons = std::string("XDG_RUNTIME_DIR ") + runtime + " " + why;
  } else {
    return runtime;
  }
  // Not /tmp: another user could take any name there first and block
  // every start. Only this user can make names in the user's state folder.
  const std::vector<std::string> states = StateFolders();
  for (const std::string& state : states) {
    std::string why = MakeOwnFolderPath(state);
    const std::string folder = state + "/quillmoth";
    if (why.empty()) {
      why = MakePrivateFolderWithReason(folder);
      if (why.empty()) return folder;
      reasons += "; " + folder + " " + why;
    } else {
      reasons += "; " + state + " " + why;
    }
  }
  if (states.empty()) reasons += "; no state folder (neither XDG_STATE_HOME nor a home folder)";
  if (problem) *problem = reasons;
  return std::string();
}

bool IsThisProgramOfThisUser(pid_t pid) {
  if (pid <= 0) return false;
  const std::string proc = "/proc/" + std::to_string(pid);
  struct stat st {};
  if (::stat(proc.c_str(), &st) != 0 || st.st_uid != ::getuid()) return false;
  const std::string exe = ReadLink(proc + "/exe");
  return !exe.empty() && exe == ReadLink("/proc/self/exe");
}

SingleInstanceLock::SingleInstanceLock(std::string name) {
  std::string why;
  const std::string folder = RuntimeFolder(&why);
  m_strPath = LockPathIn(folder, name);
  if (m_strPath.empty())
    m_strProblem = "no private folder of this user's for the lock (" + why +
                   "); set XDG_RUNTIME_DIR to a folder that only this user can write to";
}

SingleInstanceLock::SingleInstanceLock(const std::string& folder, const std::string& name)
    : m_strPath(LockPathIn(folder, name)) {
  if (m_strPath.empty()) m_strProblem = "no folder given for the lock";
}

SingleInstanceLock::~SingleInstanceLock() { Release(); }

bool SingleInstanceLock::TryAcquire() {
  if (m_bHeld) return true;
  if (!Usable()) return false;
  if (m_nFd < 0) {
    std::string problem;
    m_nFd = OpenLockFile(m_strPath, problem);
    if (m_nFd < 0) {
      m_strProblem = "the lock file " + m_strPath + " " + problem;
      return false;
    }
  }
  if (::flock(m_nFd, LOCK_EX | LOCK_NB) != 0) return false;
  m_bHeld = true;
  // Only the holder writes the id, over what an earlier holder left.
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
