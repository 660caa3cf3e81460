/*
 * Path helpers over CP932 text. Separators are found by a forward scan that skips double-byte
 * characters. Each string form has a char-buffer twin that copies the buffer in and writes the
 * result back only when it fits within MAX_PATH. The numbered-name helpers build "name (N).ext" or
 * search "base_NNN" downward. The game-data check refuses absolute, drive-prefixed and ".." names.
 */
#include "base/path_helpers.h"

#include <cstring>
#include <vector>

#include "base/format.h"
#include "base/attempt_notices.h"
#include "base/log.h"
#include "platform/os/files.h"
#include "platform/os/path_cache.h"
#include "platform/os/text.h"
#include "platform/os/win_types.h"

namespace {

// Scans forward, so that a trail byte 0x5C is never taken for a separator.
size_t LastSeparator(std::string_view p) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < p.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if (platform::IsSjisLead(c) && i + 1 < p.size() &&
        platform::IsSjisTrail(static_cast<unsigned char>(p[i + 1]))) {
      // A lead byte followed by a trail byte is one character, and both bytes are skipped.
      ++i;
    } else if (c == '\\' || c == '/') {
      last = i;
    }
  }
  return last;
}

// The last dot of the last component (a dot is never a trail byte).
size_t LastDot(std::string_view p) {
  size_t sep = LastSeparator(p);
  size_t dot = p.find_last_of('.');
  if (dot == std::string_view::npos) return dot;
  // A dot before the last separator belongs to a folder: "a.b\c" has no extension.
  if (sep != std::string_view::npos && dot < sep) return std::string_view::npos;
  return dot;
}

bool ToBuffer(char* buffer, const std::string& s) {
  // The text and its zero byte must fit, so MAX_PATH - 1 characters is the most.
  if (s.size() >= static_cast<size_t>(MAX_PATH)) return false;
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  return true;
}

// Runs a string form on a buffer and writes the result back when it
// succeeded and fits.
template <class F>
bool InPlace(char* buffer, F f) {
  std::string s = buffer;
  return f(s) && ToBuffer(buffer, s);
}

}  // namespace

bool ToRelativePath(std::string& path) {
  if (!platform::IsAbsolutePath(path)) return true;
  std::string cwd = platform::CurrentDirectory();
  if (cwd.empty()) return false;
  std::vector<std::string> from = platform::paths::Split(cwd).parts;
  std::vector<std::string> to = platform::paths::Split(platform::FullPathName(path)).parts;
  size_t common = 0;
  // Parts count as shared while their FoldCp932 forms are equal.
  while (common < from.size() && common < to.size() &&
         platform::paths::FoldCp932(from[common]) == platform::paths::FoldCp932(to[common])) {
    ++common;
  }
  // With current-folder parts [g, a] and target parts [g, b, x.txt], two parts are shared, giving
  // "..\b\x.txt"; with target parts [g, a, x.txt], every current part is shared, giving ".\x.txt".
  std::string out = common == from.size() ? "." : "..";
  // Starts past the first unshared part, whose ".." is already in out.
  for (size_t i = common + 1; i < from.size(); ++i) out += "\\..";
  for (size_t i = common; i < to.size(); ++i) out += "\\" + to[i];
  path = out;
  return true;
}

bool ToRelativePath(char* path) {
  return InPlace(path, [](std::string& s) { return ToRelativePath(s); });
}

bool ToAbsolutePath(std::string& path) {
  if (platform::IsAbsolutePath(path)) return true;
  std::string full = platform::FullPathName(path);
  if (full.empty()) return false;
  path = full;
  return true;
}

bool ToAbsolutePath(char* path) {
  return InPlace(path, [](std::string& s) { return ToAbsolutePath(s); });
}

void StripDirectory(std::string& path) {
  size_t sep = LastSeparator(path);
  if (sep != std::string::npos) path.erase(0, sep + 1);
}

void StripDirectory(char* path) {
  InPlace(path, [](std::string& s) {
    StripDirectory(s);
    return true;
  });
}

bool ChangeExtension(std::string& out, std::string_view in, const char* ext) {
  out = std::string(in);
  size_t dot = LastDot(out);
  if (dot == std::string::npos) return false;
  // With ext, the text after the dot is replaced and the dot kept; with null, the dot goes too:
  // "a.bmp" becomes "a.png" or "a".
  if (ext) {
    out.resize(dot + 1);
    out += ext;
  } else {
    out.resize(dot);
  }
  return true;
}

bool ChangeExtension(char* out, const char* in, const char* ext) {
  std::string s;
  bool found = ChangeExtension(s, in, ext);
  // The copy is written back whether or not a dot was found; false when either step failed.
  return ToBuffer(out, s) && found;
}

bool StripExtension(std::string& path) {
  size_t dot = LastDot(path);
  if (dot == std::string::npos) return false;
  path.resize(dot);
  return true;
}

bool StripExtension(char* path) {
  return InPlace(path, [](std::string& s) { return StripExtension(s); });
}

bool GetExtension(std::string& out, std::string_view path) {
  size_t dot = LastDot(path);
  if (dot == std::string_view::npos) return false;
  out = std::string(path.substr(dot + 1));
  return true;
}

bool GetExtension(char* out, const char* path) {
  std::string s;
  return GetExtension(s, path) && ToBuffer(out, s);
}

bool MakeNumberedName(std::string& out, std::string_view path, int n) {
  out = std::string(path);
  std::string ext;
  if (!GetExtension(ext, path)) return false;
  StripExtension(out);
  // "a\b.rep" with 3 gives "a\b (3).rep"; a name without an extension returns false.
  out = StrFormat("%s (%d).%s", out.c_str(), n, ext.c_str());
  return true;
}

bool MakeNumberedName(char* out, const char* path, int n) {
  std::string s;
  bool made = MakeNumberedName(s, path, n);
  return ToBuffer(out, s) && made;
}

bool FindLatestNumbered(std::string& out, std::string_view name, const char* ext) {
  std::string base;
  // Its result is unused: a name with no dot serves whole as the base.
  ChangeExtension(base, name, ext);
  for (int suffix = 999; suffix >= 0; --suffix) {
    // Three digits from 999 down, so the highest existing number wins: base "r" tries r_999 first
    // and r_000 last.
    std::string candidate = StrFormat("%s_%d%d%d", base.c_str(), suffix / 100, suffix / 10 % 10, suffix % 10);
    if (platform::FileExists(candidate)) {
      out = candidate;
      return true;
    }
  }
  return false;
}

bool FindLatestNumbered(char* out, const char* name, const char* ext) {
  std::string s;
  return FindLatestNumbered(s, name, ext) && ToBuffer(out, s);
}

bool GameDataNameInside(std::string_view name) {
  const platform::paths::SplitPath split = platform::paths::Split(name);
  if (split.absolute) return false;
  if (!split.parts.empty()) {
    const std::string& first = split.parts.front();
    if (first.size() >= 2 && first[1] == ':') return false;  // a drive: "C:\x", "C:x"
  }
  for (const std::string& part : split.parts)
    if (part == "..") return false;
  return true;
}

bool AcceptGameDataName(std::string_view name) {
  if (GameDataNameInside(name)) return true;
  // Through AttemptNotice, so an outside name raised every frame writes one line per attempt.
  AttemptNotice("%s : outside the game folder, not read", std::string(name).c_str());
  return false;
}
