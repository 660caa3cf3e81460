// The atomic writer of files.h: temporary file, checked writes, fsync,
// rename, then the folder synced so that the rename itself is on disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/os/files.h"
#include "platform/os/path_cache.h"

namespace platform {
namespace {

std::atomic<AtomicWriteHook> beforeRenameHook{nullptr};

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void SyncFolder(const std::string& hostPath) {
  size_t slash = hostPath.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : hostPath.substr(0, slash));
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SetAtomicWriteHookForTest(AtomicWriteHook hook) { beforeRenameHook.store(hook); }

bool WriteFileAtomic(std::string_view winPath, const void* data, size_t size) {
  std::string host = ToHostPath(winPath);
  size_t slash = host.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : host.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
  std::string temp = folder + "." + name + ".tmp-XXXXXX";

  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  struct stat old;
  mode_t mode = ::stat(host.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  ::fchmod(fd, mode);

  bool ok = WriteAll(fd, data, size);
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) {
    AtomicWriteHook hook = beforeRenameHook.load();
    if (hook && !hook(temp.c_str())) return false;  // as a crash here: the temporary file stays
  }
  if (!ok || ::rename(temp.c_str(), host.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(host);
  paths::NoteCreated(host);
  return true;
}

}  // namespace platform
