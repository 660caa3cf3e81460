#include "platform/os/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// A plain file with this one name; a second name (a hard link, as a
// `cp -al` copy of a game folder makes) is someone else's file too.
bool OnlyName(int fd, bool& plain) {
  struct stat st {};
  plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  return plain && st.st_nlink == 1;
}

// Why the open of the path failed with `error`: what stands at the path
// when that is the reason, else the system's words.
std::string OpenProblem(const std::string& hostPath, int error) {
  struct stat st {};
  if (::lstat(hostPath.c_str(), &st) == 0 && *NotAPlainFile(st.st_mode)) return NotAPlainFile(st.st_mode);
  return std::string("cannot be opened (") + std::strerror(error) + ")";
}

int Fail(std::string* problem, std::string text) {
  if (problem) *problem = std::move(text);
  return -1;
}

}  // namespace

const char* NotAPlainFile(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISLNK(mode)) return "is a symbolic link";
  if (S_ISDIR(mode)) return "is a folder";
  return "is not a plain file (a pipe, a socket or a device)";
}

int OpenPlainFileForAppend(const std::string& hostPath, PlainFileOpen how, std::string* problem) {
  // O_NONBLOCK: opening a pipe nobody reads must fail, not wait for ever.
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  if (how != PlainFileOpen::kExisting) flags |= O_CREAT;
  int fd = ::open(hostPath.c_str(), flags, 0666);
  if (fd < 0) return Fail(problem, OpenProblem(hostPath, errno));
  bool plain = false;
  bool alone = OnlyName(fd, plain);
  if (plain && !alone && how == PlainFileOpen::kEmpty) {
    // Emptying would empty the other name's file: this name gets a new
    // file of its own instead, and the other keeps its bytes.
    ::close(fd);
    if (::unlink(hostPath.c_str()) != 0) return Fail(problem, OpenProblem(hostPath, errno));
    fd = ::open(hostPath.c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return Fail(problem, OpenProblem(hostPath, errno));
    alone = OnlyName(fd, plain);
  }
  // Appending to a file of several names would write through to the others.
  std::string refusal = !plain ? "is not a plain file (a pipe, a socket or a device)"
                        : !alone ? "has other names (a hard link)"
                                 : "";
  if (refusal.empty() && how == PlainFileOpen::kEmpty && ::ftruncate(fd, 0) != 0)
    refusal = std::string("cannot be emptied (") + std::strerror(errno) + ")";
  if (refusal.empty()) return fd;
  ::close(fd);
  return Fail(problem, std::move(refusal));
}

}  // namespace platform
