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
  // name: the mutex name (UTF-8), used as the lock file's name, in the
  // runtime folder (RuntimeFolder) or the folder given.
  explicit SingleInstanceLock(std::string name);
  SingleInstanceLock(const std::string& folder, const std::string& name);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // False when the folder or the lock file cannot be trusted (made by
  // another user, open to others, a link, not a plain file): the lock can
  // never be taken, and no copy can be holding it.
  bool Usable() const { return m_strProblem.empty(); }
  // What makes the lock unusable, naming the file (UTF-8); "" while usable.
  const std::string& Problem() const { return m_strProblem; }
  // True when this process now holds the lock (its id is recorded). False
  // when another copy holds it, or when it turns out unusable (Problem).
  bool TryAcquire();
  // The process id recorded by the current owner; 0 when none can be read.
  pid_t OwnerPid() const;
  // Ends the owner with SIGTERM and takes the lock, waiting up to
  // `waitMs`; false when the owner cannot be signalled or does not end, and
  // when the recorded process is not this program run by this user (a
  // planted id is never signalled).
  bool EndOwnerAndAcquire(int waitMs);
  void Release();

  const std::string& Path() const { return m_strPath; }

 private:
  std::string m_strPath;
  std::string m_strProblem;
  int m_nFd = -1;
  bool m_bHeld = false;
};

// $XDG_RUNTIME_DIR when it is a real folder of this user's that no one else
// can write to, else the folder "quillmoth" (made with mode 0700) in the
// user's state folder: $XDG_STATE_HOME when absolute, then ~/.local/state.
// The state folder and "quillmoth" are each made when missing and taken
// only when they are this user's own and no one else can write to them. A
// folder that the user's own private group may write to counts as closed
// (private_group.h). Empty when none will do; `problem`, when given, then
// names each folder tried and why it was passed over.
std::string RuntimeFolder(std::string* problem = nullptr);

// Makes `folder` with mode 0700, or accepts an existing one only when it is
// a real folder (no link) owned by this user that no one else can write to
// (its owner's private group aside).
bool MakePrivateFolder(const std::string& folder);

// True when process `pid` is this program (the same executable) run by this user.
bool IsThisProgramOfThisUser(pid_t pid);

}  // namespace platform
