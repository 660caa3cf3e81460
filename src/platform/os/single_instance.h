// The single-instance rule in place of a named mutex: an flock on a lock
// file in the user's runtime folder. The kernel drops the lock when the
// owner ends or crashes, as it drops a mutex; the file's existence means
// nothing. The owner writes its process id into the file.
#pragma once

#include <string>
#include <sys/types.h>

namespace platform {

class SingleInstanceLock {
 public:
  // name: the mutex name (UTF-8), used as the lock file's name.
  explicit SingleInstanceLock(std::string name);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // True when this process now holds the lock (its id is recorded).
  bool TryAcquire();
  // The process id recorded by the current owner; 0 when none can be read.
  pid_t OwnerPid() const;
  // Ends the owner with SIGTERM and takes the lock, waiting up to
  // `waitMs`; false when the owner cannot be signalled or does not end.
  bool EndOwnerAndAcquire(int waitMs);
  void Release();

  const std::string& Path() const { return m_strPath; }

 private:
  std::string m_strPath;
  int m_nFd = -1;
  bool m_bHeld = false;
};

// $XDG_RUNTIME_DIR, else a private folder under /tmp for this user.
std::string RuntimeFolder();

}  // namespace platform
