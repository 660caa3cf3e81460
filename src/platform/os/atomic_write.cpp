// The atomic writers of files.h: a temporary file (or folder for a copied
// folder), checked writes, fsync, rename, then the folder synced so that the
// rename itself is on disk; and the removal of what a kill left behind.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/path_cache.h"
#include "platform/os/plain_file.h"

namespace platform {
namespace {

std::atomic<AtomicWriteHook> beforeRenameHook{nullptr};

std::atomic<int> writesUnderWay{0};

// Counts a write from its temporary file's creation to its rename or removal.
struct WriteUnderWay {
  WriteUnderWay() { writesUnderWay.fetch_add(1); }
  ~WriteUnderWay() { writesUnderWay.fetch_sub(1); }
  WriteUnderWay(const WriteUnderWay&) = delete;
  WriteUnderWay& operator=(const WriteUnderWay&) = delete;
};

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

constexpr std::string_view kTempTag = ".tmp-";
constexpr size_t kTempSuffix = 6;  // the XXXXXX that mkstemp and mkdtemp fill

// The first thing a folder copy writes into its temporary folder, and the
// last it removes before the rename: a folder of the temporary name holds
// it only when the copy made it.
constexpr const char* kCopyMarkerName = ".quillmoth-copy-in-progress";
constexpr std::string_view kCopyMarkerText = "quillmoth: a folder copy in progress\n";

// A host path without the slashes at its end, so that a link named as a
// folder ("data/") is looked at, not its target.
std::string HostTarget(std::string_view winPath) {
  std::string host = ToHostPath(winPath);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return host;
}

// A host path's folder (with its '/'; "" for the current folder) and name.
std::pair<std::string, std::string> SplitHostPath(const std::string& host) {
  const size_t slash = host.find_last_of('/');
  if (slash == std::string::npos) return {"", host};
  return {host.substr(0, slash + 1), host.substr(slash + 1)};
}

// ".NAME.tmp-XXXXXX" beside the host path, for mkstemp or mkdtemp.
std::string TempPattern(const std::string& host) {
  const auto [folder, name] = SplitHostPath(host);
  return folder + "." + name + std::string(kTempTag) + std::string(kTempSuffix, 'X');
}

// mkstemp and mkdtemp fill the six places with ASCII letters and digits.
bool IsTempSuffixChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The NAME of a temporary name ".NAME.tmp-XXXXXX"; "" for any other name.
std::string TempTarget(const std::string& name) {
  if (name.size() < 2 + kTempTag.size() + kTempSuffix || name[0] != '.') return "";
  const size_t tag = name.size() - kTempSuffix - kTempTag.size();
  if (name.compare(tag, kTempTag.size(), kTempTag) != 0 ||
      !std::all_of(name.end() - kTempSuffix, name.end(), IsTempSuffixChar))
    return "";
  return name.substr(1, tag - 1);
}

bool SyncPath(const std::string& hostPath, int flags) {
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

void SyncFolder(const std::string& hostPath) {
  size_t slash = hostPath.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : hostPath.substr(0, slash));
  SyncPath(folder, O_DIRECTORY);
}

// Every file and folder of the tree on disk, the folder itself last.
bool SyncTree(const std::string& hostFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(hostFolder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const bool folder = it->is_directory(ec);
    if (!SyncPath(it->path().string(), folder ? O_DIRECTORY : 0)) return false;
  }
  return !ec && SyncPath(hostFolder, O_DIRECTORY);
}

// The entries of a folder; the folder is closed again before any of them
// is looked into, so a deep tree holds one descriptor at a time.
std::vector<std::filesystem::path> Entries(const std::string& hostFolder, std::error_code& ec) {
  namespace fs = std::filesystem;
  std::vector<fs::path> entries;
  for (auto it = fs::directory_iterator(hostFolder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    entries.push_back(it->path());
  return entries;
}

// A copied folder's mode: its source's, always open to its owner.
mode_t FolderMode(mode_t source) { return (source & 0777) | 0700; }

bool CopyPlainFile(const std::string& from, const std::string& to, mode_t mode, std::vector<char>& buffer) {
  // No link and no pipe even if the name changed since it was looked at.
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (in < 0) return false;
  struct stat st {};
  int out = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode)
                ? ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600)
                : -1;
  bool ok = out >= 0;
  while (ok) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = WriteAll(out, buffer.data(), static_cast<size_t>(n));
  }
  ::close(in);
  if (out < 0) return false;
  ok = ::fchmod(out, mode & 0666) == 0 && ok;
  return ::close(out) == 0 && ok;
}

// Copies the plain files and folders inside `from` into the folder `to`.
// A link is never followed, so nothing outside the tree is read: links are
// left out and named in `leftOut`; a pipe, a socket or a device fails the
// copy. A folder gets its mode once it is filled, always open to its owner,
// so that a read-only one copies and a failed copy can still be removed.
bool CopyPlainTree(const std::string& from, const std::string& to, std::vector<char>& buffer,
                   std::vector<std::string>& leftOut) {
  std::error_code ec;
  const std::vector<std::filesystem::path> entries = Entries(from, ec);
  if (ec) return false;
  for (const std::filesystem::path& entry : entries) {
    const std::string source = entry.string();
    const std::string target = to + "/" + entry.filename().string();
    struct stat st {};
    if (::lstat(source.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
      if (::mkdir(target.c_str(), 0700) != 0 || !CopyPlainTree(source, target, buffer, leftOut) ||
          ::chmod(target.c_str(), FolderMode(st.st_mode)) != 0)
        return false;
    } else if (S_ISREG(st.st_mode)) {
      if (!CopyPlainFile(source, target, st.st_mode, buffer)) return false;
    } else if (S_ISLNK(st.st_mode)) {
      leftOut.push_back(source + " " + NotAPlainFile(st.st_mode));
    } else {
      return false;
    }
  }
  return true;
}

// Removes the plain files ".NAME.tmp-XXXXXX" where `written(NAME)` from the
// open folder `folderFd` (named `hostFolder` in what is returned); only
// that folder, nothing inside its folders.
void RemoveTempFilesIn(int folderFd, const std::string& hostFolder, WrittenFileName written,
                       std::vector<std::string>& removed) {
  const int listFd = ::dup(folderFd);
  DIR* listing = listFd < 0 ? nullptr : ::fdopendir(listFd);
  if (!listing) {
    if (listFd >= 0) ::close(listFd);
    return;
  }
  std::vector<std::string> names;
  while (const struct dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    const std::string target = TempTarget(name);
    if (!target.empty() && written(target)) names.push_back(name);
  }
  ::closedir(listing);
  for (const std::string& name : names) {
    struct stat st {};
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        ::unlinkat(folderFd, name.c_str(), 0) != 0)
      continue;
    const std::string path = hostFolder + "/" + name;
    removed.push_back(path);
    paths::NoteRemoved(path);
  }
}

// The process's umask, read from /proc/self/status: umask() can only be read
// by setting it, which another thread creating a file meanwhile would see.
// 022, the usual one, where the kernel does not show it.
mode_t CurrentUmask() {
  constexpr mode_t kUsualUmask = 022;
  FILE* status = std::fopen("/proc/self/status", "re");
  if (!status) return kUsualUmask;
  mode_t mask = kUsualUmask;
  char line[256];
  while (std::fgets(line, sizeof line, status)) {
    unsigned value = 0;
    if (std::sscanf(line, "Umask: %o", &value) == 1) {
      mask = static_cast<mode_t>(value) & 0777;
      break;
    }
  }
  std::fclose(status);
  return mask;
}

bool WriteCopyMarker(const std::string& tempFolder) {
  const std::string path = tempFolder + "/" + kCopyMarkerName;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, kCopyMarkerText.data(), kCopyMarkerText.size());
  return ::close(fd) == 0 && ok;
}

// Whether the real folder `hostFolder` holds the copy's marker as a plain
// file with its text; no link on the way is followed.
bool HoldsCopyMarker(const std::string& hostFolder) {
  const int folderFd = ::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folderFd < 0) return false;
  const int fd = ::openat(folderFd, kCopyMarkerName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  ::close(folderFd);
  if (fd < 0) return false;
  struct stat st {};
  std::string text(kCopyMarkerText.size() + 1, '\0');
  ssize_t n = -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ::read(fd, text.data(), text.size());
  ::close(fd);
  return n == static_cast<ssize_t>(kCopyMarkerText.size()) && text.compare(0, n, kCopyMarkerText) == 0;
}

bool RenameAllowed(const std::string& tempHostPath) {
  AtomicWriteHook hook = beforeRenameHook.load();
  return !hook || hook(tempHostPath.c_str());
}

}  // namespace

void SetAtomicWriteHookForTest(AtomicWriteHook hook) { beforeRenameHook.store(hook); }

bool WaitForAtomicWrites(unsigned milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (writesUnderWay.load() > 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool WriteFileAtomic(std::string_view winPath, const void* data, size_t size) {
  WriteUnderWay underWay;
  std::string host = ToHostPath(winPath);
  std::string temp = TempPattern(host);

  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  struct stat old;
  // Only the read and write bits: a save never becomes a program, let alone
  // a setuid or setgid one. A new file gets what the user's umask allows, as
  // if it had been created in place (mkstemp makes it 0600 whatever the umask).
  mode_t mode = ::stat(host.c_str(), &old) == 0 ? (old.st_mode & 0666) : (0666 & ~CurrentUmask());
  ::fchmod(fd, mode);

  bool ok = WriteAll(fd, data, size);
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && !RenameAllowed(temp)) return false;  // as a crash here: the temporary file stays
  if (!ok || ::rename(temp.c_str(), host.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(host);
  paths::NoteCreated(host);
  return true;
}

bool CopyFolderAtomic(std::string_view from, std::string_view to, std::vector<std::string>* leftOut) {
  WriteUnderWay underWay;
  namespace fs = std::filesystem;
  const std::string source = HostTarget(from);
  const std::string target = HostTarget(to);
  std::vector<std::string> skipped;
  struct stat sourceStat {};
  if (::lstat(source.c_str(), &sourceStat) != 0) return false;
  if (!S_ISDIR(sourceStat.st_mode)) {
    if (leftOut) leftOut->push_back(source + " " + NotAPlainFile(sourceStat.st_mode));
    return false;
  }
  std::error_code ec;
  if (fs::exists(fs::symlink_status(target, ec))) return false;
  std::string temp = TempPattern(target);
  if (!::mkdtemp(temp.data())) return false;

  std::vector<char> buffer(1 << 18);
  bool ok = WriteCopyMarker(temp) && CopyPlainTree(source, temp, buffer, skipped);
  if (leftOut) leftOut->insert(leftOut->end(), skipped.begin(), skipped.end());
  ok = ok && ::chmod(temp.c_str(), FolderMode(sourceStat.st_mode)) == 0 && SyncTree(temp);
  if (ok && !RenameAllowed(temp)) return false;  // as a crash here: the temporary folder stays
  ok = ok && ::unlink((temp + "/" + kCopyMarkerName).c_str()) == 0 && SyncPath(temp, O_DIRECTORY);
  if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
    fs::remove_all(temp, ec);
    return false;
  }
  SyncFolder(target);
  paths::NoteCreated(target);
  return true;
}

std::vector<std::string> RemoveInterruptedCopies(std::string_view to) {
  namespace fs = std::filesystem;
  const auto [folder, name] = SplitHostPath(HostTarget(to));
  std::vector<std::string> removed;
  std::error_code ec;
  for (const fs::path& path : Entries(folder.empty() ? "." : folder, ec)) {
    std::error_code entryError;
    if (TempTarget(path.filename().string()) != name ||
        fs::symlink_status(path, entryError).type() != fs::file_type::directory || !HoldsCopyMarker(path.string()))
      continue;
    fs::remove_all(path, entryError);
    if (entryError) continue;
    removed.push_back(path.string());
    paths::NoteRemoved(path.string());
  }
  return removed;
}

std::vector<std::string> RemoveInterruptedWrites(std::string_view folder, const std::vector<WrittenFolder>& written) {
  std::vector<std::string> removed;
  const std::string host = HostTarget(folder);
  const int folderFd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return removed;
  for (const WrittenFolder& inner : written) {
    if (inner.name.empty()) {
      RemoveTempFilesIn(folderFd, host, inner.written, removed);
      continue;
    }
    // The name as it is on disk (in any case), opened only as a real folder.
    const std::string hostName = SplitHostPath(HostTarget(std::string(folder) + "\\" + inner.name)).second;
    const int innerFd = ::openat(folderFd, hostName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (innerFd < 0) continue;
    RemoveTempFilesIn(innerFd, host + "/" + hostName, inner.written, removed);
    ::close(innerFd);
  }
  ::close(folderFd);
  return removed;
}

}  // namespace platform
