#include "platform/os/files.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <cstring>

#include "platform/os/path_cache.h"
#include "platform/os/text.h"

namespace platform {

std::string ToHostPath(std::string_view winPath) { return paths::Resolve(winPath); }

FILE* OpenFile(std::string_view winPath, const char* mode) {
  std::string host = ToHostPath(winPath);
  FILE* f = std::fopen(host.c_str(), mode);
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
  if (::mkdir(host.c_str(), 0777) == 0) paths::NoteCreated(host);
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(std::string_view winPath) {
  std::string host = ToHostPath(winPath);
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

bool ReadWholeFile(std::string_view winPath, std::vector<std::uint8_t>& out) {
  FILE* f = OpenFile(winPath, "rb");
  if (!f) return false;
  out.clear();
  std::uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool IsAbsolutePath(std::string_view winPath) {
  return !winPath.empty() && (winPath[0] == '/' || winPath[0] == '\\');
}

std::string CurrentDirectory() { return Utf8ToCp932(paths::CurrentHostDirectory()); }

std::string FullPathName(std::string_view winPath) {
  std::string base = IsAbsolutePath(winPath) ? std::string() : CurrentDirectory();
  if (!IsAbsolutePath(winPath) && base.empty()) return std::string();
  std::vector<std::string> parts = paths::Split(base).parts;
  for (std::string& part : paths::Split(winPath).parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

std::uint64_t FreeDiskBytes(std::string_view winPath) {
  std::string host = winPath.empty() ? std::string(".") : ToHostPath(winPath);
  struct statvfs vfs;
  if (::statvfs(host.c_str(), &vfs) != 0) return 0;
  return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

}  // namespace platform
