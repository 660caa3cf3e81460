#include "platform/os/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// A plain file with this one name; a second name (a hard link, as a
// `cp -al` copy of a game folder makes) is someone else's file too.
bool OnlyName(int fd, bool& plain) {
  struct stat st {};
  plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  return plain && st.st_nlink == 1;
}

}  // namespace

int OpenPlainFileForAppend(const std::string& hostPath, PlainFileOpen how) {
  // O_NONBLOCK: opening a pipe nobody reads must fail, not wait for ever.
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  if (how != PlainFileOpen::kExisting) flags |= O_CREAT;
  int fd = ::open(hostPath.c_str(), flags, 0666);
  if (fd < 0) return -1;
  bool plain = false;
  bool alone = OnlyName(fd, plain);
  if (plain && !alone && how == PlainFileOpen::kEmpty) {
    // Emptying would empty the other name's file: this name gets a new
    // file of its own instead, and the other keeps its bytes.
    ::close(fd);
    if (::unlink(hostPath.c_str()) != 0) return -1;
    fd = ::open(hostPath.c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return -1;
    alone = OnlyName(fd, plain);
  }
  // Appending to a file of several names would write through to the others.
  bool ok = alone;
  if (ok && how == PlainFileOpen::kEmpty) ok = ::ftruncate(fd, 0) == 0;
  if (ok) return fd;
  ::close(fd);
  return -1;
}

}  // namespace platform
