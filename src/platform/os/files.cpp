/*
 * Maps Windows-style paths to host paths through paths::Resolve and runs the matching POSIX or C
 * call on the result. Each call that creates, renames or removes an entry passes the affected host
 * path to paths::NoteCreated or paths::NoteRemoved, and only after the call succeeded.
 * MakeDirectoryWithoutLinks walks the path one folder descriptor at a time instead of by name.
 * ReadWholeFile reads only regular files up to a byte cap. FullPathName and IsAbsolutePath work on
 * the text alone.
 */
#include "platform/os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/os/path_cache.h"

namespace platform {

std::string ToHostPath(std::string_view winPath) { return paths::Resolve(winPath); }

FILE* OpenFile(std::string_view winPath, const char* mode) {
  std::string host = ToHostPath(winPath);
  FILE* f = std::fopen(host.c_str(), mode);
  // Any mode with 'w', 'a' or '+' is noted, so "r+" also notes a file that already existed; "rb"
  // never is.
  if (f && std::strpbrk(mode, "wa+")) paths::NoteCreated(host);
  return f;
}

bool FileExists(std::string_view winPath) {
  struct stat st;
  return ::stat(ToHostPath(winPath).c_str(), &st) == 0;
}

bool DirectoryExists(std::string_view winPath) {
  struct stat st;
  return ::stat(ToHostPath(winPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectory(std::string_view winPath) {
  std::string host = ToHostPath(winPath);
  // A failed mkdir still falls through, so a folder that already existed counts as success and a
  // plain file of that name does not.
  if (::mkdir(host.c_str(), 0777) == 0) paths::NoteCreated(host);
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectoryWithoutLinks(std::string_view winPath, std::string* link) {
  std::string host = ToHostPath(winPath);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  if (host.empty()) return false;
  // Each folder on the way is opened from the one before it and never
  // through a link, so a link swapped in meanwhile is not followed either.
  int folderFd = host[0] == '/' ? ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD;
  // For "/x/y/z" the loop opens "x" from the root, then "y" from x, and exits with start at "z",
  // which mkdirat makes inside y.
  size_t start = host.find_first_not_of('/');
  for (size_t slash = host.find('/', start); slash != std::string::npos && folderFd != -1;
       start = slash + 1, slash = host.find('/', start)) {
    // An empty component from "a//b" is skipped.
    if (slash == start) continue;
    const std::string name = host.substr(start, slash - start);
    const int next = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    // O_NOFOLLOW makes openat fail on a link; the non-following fstatat then tells a link apart
    // from a missing folder, and the loop stops because next is -1.
    if (next < 0 && link && ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
      *link = host.substr(0, slash);
    if (folderFd != AT_FDCWD) ::close(folderFd);
    folderFd = next;
  }
  // A host of "/" alone leaves start at npos, so there is no last name and nothing is made.
  if (folderFd == -1 || start >= host.size()) {
    // AT_FDCWD is negative, so the >= 0 test skips closing it.
    if (folderFd >= 0) ::close(folderFd);
    return false;
  }
  const std::string name = host.substr(start);
  if (::mkdirat(folderFd, name.c_str(), 0777) == 0) paths::NoteCreated(host);
  struct stat st {};
  const bool made = ::fstatat(folderFd, name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
  if (folderFd != AT_FDCWD) ::close(folderFd);
  return made;
}

bool RemoveFile(std::string_view winPath) {
  std::string host = ToHostPath(winPath);
  // Only on success is the cache told.
  if (std::remove(host.c_str()) != 0) return false;
  paths::NoteRemoved(host);
  return true;
}

bool RenameFile(std::string_view from, std::string_view to) {
  std::string hostFrom = ToHostPath(from);
  std::string hostTo = ToHostPath(to);
  if (std::rename(hostFrom.c_str(), hostTo.c_str()) != 0) return false;
  paths::NoteRemoved(hostFrom);
  paths::NoteCreated(hostTo);
  return true;
}

bool ReadWholeFile(std::string_view winPath, std::vector<std::uint8_t>& out, std::uint64_t maxBytes) {
  std::string host = ToHostPath(winPath);
  // Non-blocking, so that a named pipe never holds the open; only a plain
  // file is read, and never more than the cap (a device would never end).
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  // The size is checked before reading, and this check happens on the opened descriptor, not the
  // name.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return false;
  }
  out.clear();
  out.reserve(static_cast<size_t>(st.st_size));
  std::uint8_t buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // EINTR retries the read; another error fails, and 0 is the end of the file.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (out.size() + static_cast<size_t>(n) > maxBytes) {  // grew while being read
      ok = false;
      break;
    }
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return ok;
}

bool IsAbsolutePath(std::string_view winPath) {
  // Only the first character counts, so "C:\x" is relative here.
  return !winPath.empty() && (winPath[0] == '/' || winPath[0] == '\\');
}

std::string CurrentDirectory() { return paths::CurrentDirectoryForm(); }

std::string FullPathName(std::string_view winPath) {
  std::string base = IsAbsolutePath(winPath) ? std::string() : CurrentDirectory();
  // A relative path needs the current folder; without it the result is "".
  if (!IsAbsolutePath(winPath) && base.empty()) return std::string();
  std::vector<std::string> parts = paths::Split(base).parts;
  for (std::string& part : paths::Split(winPath).parts) {
    if (part == ".") continue;
    // ".." above the root is dropped: "/a/../../b" gives "/b".
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  // When every component was removed, the root "/" is returned.
  return out.empty() ? "/" : out;
}

std::uint64_t FreeDiskBytes(std::string_view winPath) {
  std::string host = winPath.empty() ? std::string(".") : ToHostPath(winPath);
  struct statvfs vfs;
  if (::statvfs(host.c_str(), &vfs) != 0) return 0;
  // Blocks free to unprivileged users times the fragment size: 1000 × 4096 gives 4096000.
  return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

}  // namespace platform
