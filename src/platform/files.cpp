/*
 * Maps Windows-style CP932 paths to host paths by turning backslash separators into slashes and
 * converting the result to UTF-8, then runs the C and POSIX file calls on that converted path.
 * Each function converts its own argument, so callers pass the game's names unchanged.
 */
#include "platform/files.h"

#include <sys/stat.h>
#include <cstdio>

#include "platform/text.h"

namespace platform {

std::string ToHostPath(std::string_view winPath) {
  std::string out;
  out.reserve(winPath.size());
  for (size_t i = 0; i < winPath.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(winPath[i]);
    // A lead byte is copied with the byte after it, so a trail byte equal to a backslash never
    // becomes a slash; a lead byte at the very end falls to the else branch and is copied alone.
    if (IsSjisLead(c) && i + 1 < winPath.size()) {
      out += winPath[i];
      out += winPath[i + 1];
      ++i;
    } else {
      out += (c == '\\') ? '/' : static_cast<char>(c);
    }
  }
  return Cp932ToUtf8(out);
}

FILE* OpenFile(std::string_view winPath, const char* mode) {
  return std::fopen(ToHostPath(winPath).c_str(), mode);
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
  ::mkdir(ToHostPath(winPath).c_str(), 0777);
  return DirectoryExists(winPath);
}

bool RemoveFile(std::string_view winPath) {
  return std::remove(ToHostPath(winPath).c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
  return std::rename(ToHostPath(from).c_str(), ToHostPath(to).c_str()) == 0;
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

bool WriteFileAtomic(std::string_view winPath, const void* data, size_t size) {
  std::string host = ToHostPath(winPath);
  // The temporary name is the target plus ".tmp", so it lies in the same folder, where the rename
  // can replace the target.
  std::string temp = host + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  ok = (std::fflush(f) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  // The rename runs only when write, flush and close all succeeded; on any failure the temporary
  // file is removed and the target is left alone.
  if (!ok || std::rename(temp.c_str(), host.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
