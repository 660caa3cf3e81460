// The atomic writers of files.h: a temporary file (or folder for a copied
// folder), checked writes, fsync, rename, then the folder synced so that the
// rename itself is on disk; and the removal of what a kill left behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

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

constexpr std::string_view kTempTag = ".tmp-";
constexpr size_t kTempSuffix = 6;  // the XXXXXX that mkstemp and mkdtemp fill

// ".NAME.tmp-XXXXXX" beside the host path, for mkstemp or mkdtemp.
std::string TempPattern(const std::string& host) {
  const size_t slash = host.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : host.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
  return folder + "." + name + std::string(kTempTag) + std::string(kTempSuffix, 'X');
}

bool IsTempName(const std::string& name) {
  if (name.size() < 2 + kTempTag.size() + kTempSuffix || name[0] != '.') return false;
  const size_t tag = name.size() - kTempSuffix - kTempTag.size();
  return name.compare(tag, kTempTag.size(), kTempTag) == 0 &&
         std::all_of(name.end() - kTempSuffix, name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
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

void RemoveTempsIn(const std::filesystem::path& hostFolder, bool recursive, std::vector<std::string>& removed) {
  namespace fs = std::filesystem;
  std::vector<fs::path> subfolders;
  std::error_code ec;
  for (auto it = fs::directory_iterator(hostFolder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    std::error_code entryError;
    if (IsTempName(path.filename().string())) {
      fs::remove_all(path, entryError);
      if (entryError) continue;
      removed.push_back(path.string());
      paths::NoteRemoved(path.string());
    } else if (recursive && !it->is_symlink(entryError) && it->is_directory(entryError)) {
      subfolders.push_back(path);
    }
  }
  for (const fs::path& sub : subfolders) RemoveTempsIn(sub, true, removed);
}

bool RenameAllowed(const std::string& tempHostPath) {
  AtomicWriteHook hook = beforeRenameHook.load();
  return !hook || hook(tempHostPath.c_str());
}

}  // namespace

void SetAtomicWriteHookForTest(AtomicWriteHook hook) { beforeRenameHook.store(hook); }

bool WriteFileAtomic(std::string_view winPath, const void* data, size_t size) {
  std::string host = ToHostPath(winPath);
  std::string temp = TempPattern(host);

  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  struct stat old;
  mode_t mode = ::stat(host.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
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

bool CopyFolderAtomic(std::string_view from, std::string_view to) {
  namespace fs = std::filesystem;
  const std::string source = ToHostPath(from);
  std::string target = ToHostPath(to);
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  std::error_code ec;
  if (!fs::is_directory(source, ec) || fs::exists(fs::symlink_status(target, ec))) return false;
  std::string temp = TempPattern(target);
  if (!::mkdtemp(temp.data())) return false;
  struct stat sourceStat;
  if (::stat(source.c_str(), &sourceStat) == 0) ::chmod(temp.c_str(), sourceStat.st_mode & 07777);

  fs::copy(source, temp, fs::copy_options::recursive, ec);
  const bool ok = !ec && SyncTree(temp);
  if (ok && !RenameAllowed(temp)) return false;  // as a crash here: the temporary folder stays
  if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
    fs::remove_all(temp, ec);
    return false;
  }
  SyncFolder(target);
  paths::NoteCreated(target);
  return true;
}

std::vector<std::string> RemoveInterruptedWrites(std::string_view folder, bool recursive) {
  std::vector<std::string> removed;
  RemoveTempsIn(ToHostPath(folder), recursive, removed);
  return removed;
}

}  // namespace platform
