#include "platform/os/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int OpenPlainFileForAppend(const std::string& hostPath, PlainFileOpen how) {
  // O_NONBLOCK: opening a pipe nobody reads must fail, not wait for ever.
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  if (how != PlainFileOpen::kExisting) flags |= O_CREAT;
  int fd = ::open(hostPath.c_str(), flags, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (plain && how == PlainFileOpen::kEmpty) plain = ::ftruncate(fd, 0) == 0;
  if (plain) return fd;
  ::close(fd);
  return -1;
}

}  // namespace platform
