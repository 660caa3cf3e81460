#include "platform/os/path_cache.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/os/text.h"

namespace platform::paths {
namespace {

bool IsSeparatorAt(std::string_view s, size_t i) { return s[i] == '/' || s[i] == '\\'; }

// One folder's entries, as last read.
struct Listing {
  dev_t dev = 0;
  ino_t ino = 0;
  timespec mtime{};
  std::chrono::steady_clock::time_point readAt;
  std::unordered_map<std::string, std::string> exact;    // name -> name
  std::unordered_map<std::string, std::string> folded;   // folded UTF-8 -> name
  std::unordered_map<std::string, std::string> rawCp932; // folded raw bytes -> name (non-UTF-8 names)
  // Names that their code-page form does not lead back to, by that form
  // folded; made at the first lookup the other maps miss.
  std::unordered_map<std::string, std::string> shown;
  bool shownMade = false;
};

// A name whose code-page form leads back to it through the exact, folded
// or raw-bytes match needs no entry by its form.
bool FormLeadsBack(const std::string& name, const std::string& form) {
  return IsValidUtf8(name) ? Cp932ToUtf8(form) == name : form == name;
}

// The key each secondary map files a name under, if any.
std::optional<std::string> FoldedKey(const std::string& name) {
  if (!IsValidUtf8(name)) return std::nullopt;
  return FoldUtf8(name);
}
std::optional<std::string> RawKey(const std::string& name) {
  if (IsValidUtf8(name)) return std::nullopt;
  return FoldCp932(name);
}
std::optional<std::string> ShownKey(const std::string& name) {
  std::string form = CodePageName(name);
  if (FormLeadsBack(name, form)) return std::nullopt;
  return FoldCp932(form);
}

std::mutex cacheMutex;
std::map<std::string, Listing>& Cache() {
  static auto* cache = new std::map<std::string, Listing>;
  return *cache;
}

using KeyOf = std::optional<std::string> (*)(const std::string& name);

void File(std::unordered_map<std::string, std::string>& m, KeyOf keyOf, const std::string& name) {
  if (std::optional<std::string> key = keyOf(name)) m.emplace(std::move(*key), name);
}

void AddName(Listing& l, const std::string& name) {
  l.exact.emplace(name, name);
  File(l.folded, &FoldedKey, name);
  File(l.rawCp932, &RawKey, name);
  if (l.shownMade) File(l.shown, &ShownKey, name);
}

void MakeShown(Listing& l) {
  if (l.shownMade) return;
  l.shownMade = true;
  std::vector<std::string> names;
  for (const auto& [name, _] : l.exact) names.push_back(name);
  std::sort(names.begin(), names.end());  // among names of one form, the same one wins on every run
  for (const std::string& name : names) File(l.shown, &ShownKey, name);
}

void RemoveName(Listing& l, const std::string& name) {
  if (!l.exact.erase(name)) return;
  auto drop = [&](std::unordered_map<std::string, std::string>& m, KeyOf keyOf) {
    const std::optional<std::string> key = keyOf(name);
    if (!key) return;
    auto it = m.find(*key);
    if (it == m.end() || it->second != name) return;
    m.erase(it);
    // Another entry may have the same key: the first of them in order takes it.
    const std::string* next = nullptr;
    for (auto& [n, _] : l.exact) {
      if ((!next || n < *next) && keyOf(n) == key) next = &n;
    }
    if (next) m.emplace(*key, *next);
  };
  drop(l.folded, &FoldedKey);
  drop(l.rawCp932, &RawKey);
  if (l.shownMade) drop(l.shown, &ShownKey);
}

bool ReadListing(const std::string& dir, Listing& out) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(d);
  // Sorted, so that among names equal but for case the same one wins on every run.
  std::sort(names.begin(), names.end());
  out = Listing{};
  out.dev = st.st_dev;
  out.ino = st.st_ino;
  out.mtime = st.st_mtim;
  out.readAt = std::chrono::steady_clock::now();
  for (const auto& n : names) AddName(out, n);
  return true;
}

// A listing may miss changes made outside this layer: re-read it when the
// folder changed since, or when it was read so soon after a change that a
// coarse time stamp could hide a later one.
bool MayBeStale(const std::string& dir, const Listing& l) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return true;
  if (st.st_dev != l.dev || st.st_ino != l.ino || st.st_mtim.tv_sec != l.mtime.tv_sec ||
      st.st_mtim.tv_nsec != l.mtime.tv_nsec) {
    return true;
  }
  using namespace std::chrono;
  auto age = system_clock::now() - (system_clock::from_time_t(st.st_mtim.tv_sec) +
                                    nanoseconds(st.st_mtim.tv_nsec));
  if (age >= seconds(2)) return false;
  // A young folder is read again at most every 100 ms: a search that probes
  // many missing names (the numbered stage names) must not list it each time.
  return steady_clock::now() - l.readAt >= milliseconds(100);
}

const std::string* FindIn(Listing& l, const std::string& utf8, std::string_view cp932) {
  if (auto it = l.exact.find(utf8); it != l.exact.end()) return &it->second;
  if (auto it = l.folded.find(FoldUtf8(utf8)); it != l.folded.end()) return &it->second;
  const std::string foldedCp932 = FoldCp932(cp932);
  if (auto it = l.rawCp932.find(foldedCp932); it != l.rawCp932.end()) return &it->second;
  MakeShown(l);
  if (auto it = l.shown.find(foldedCp932); it != l.shown.end()) return &it->second;
  return nullptr;
}

// The existing entry of `dirKey` (absolute) that matches, or null.
const std::string* Lookup(const std::string& dirKey, const std::string& utf8, std::string_view cp932) {
  auto& cache = Cache();
  auto it = cache.find(dirKey);
  if (it == cache.end()) {
    Listing l;
    if (!ReadListing(dirKey, l)) return nullptr;
    it = cache.emplace(dirKey, std::move(l)).first;
    return FindIn(it->second, utf8, cp932);
  }
  if (const std::string* hit = FindIn(it->second, utf8, cp932)) return hit;
  if (!MayBeStale(dirKey, it->second)) return nullptr;
  Listing l;
  if (!ReadListing(dirKey, l)) {
    cache.erase(it);
    return nullptr;
  }
  it->second = std::move(l);
  return FindIn(it->second, utf8, cp932);
}

void AppendComponent(std::string& path, const std::string& name) {
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
}

// Textual parent for the cache key ("/a/b" -> "/a").
void PopComponent(std::string& key) {
  size_t slash = key.find_last_of('/');
  if (slash == std::string::npos || slash == 0) {
    key.assign(1, '/');  // not a literal: GCC 12 warns falsely about an overlapping copy
  } else {
    key.resize(slash);
  }
}

std::string AbsoluteKey(const std::string& hostPath) {
  std::string key = hostPath.empty() || hostPath[0] != '/' ? CurrentHostDirectory() : "/";
  size_t i = 0;
  while (i < hostPath.size()) {
    size_t j = hostPath.find('/', i);
    if (j == std::string::npos) j = hostPath.size();
    std::string part = hostPath.substr(i, j - i);
    i = j + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      PopComponent(key);
    } else {
      AppendComponent(key, part);
    }
  }
  return key;
}

// The current folder as the game names it, and the names on its way that
// their code-page form does not lead back to. A path that reaches one of
// those folders' parents and names the folder by its form means the current
// folder's way, whatever else the parent holds: the game builds its absolute
// paths from this form. Guarded by cacheMutex.
struct OwnWay {
  struct Step {
    std::string parent;      // host path
    std::string foldedForm;  // CP932
    std::string name;        // host name
  };
  std::string host;
  std::string form;
  std::vector<Step> substituted;
};

OwnWay& Own() {
  static auto* own = new OwnWay;
  return *own;
}

const OwnWay& OwnWayOf(const std::string& cwd) {
  OwnWay& own = Own();
  if (own.host == cwd && !cwd.empty()) return own;
  own = OwnWay{cwd, std::string(), {}};
  std::string parent = "/";
  for (size_t i = 0; i < cwd.size();) {
    size_t j = cwd.find('/', i);
    if (j == std::string::npos) j = cwd.size();
    const std::string name = cwd.substr(i, j - i);
    i = j + 1;
    if (name.empty()) continue;
    const std::string form = CodePageName(name);
    own.form += "/" + form;
    if (!FormLeadsBack(name, form)) own.substituted.push_back({parent, FoldCp932(form), name});
    AppendComponent(parent, name);
  }
  if (own.form.empty() && !cwd.empty()) own.form.assign(1, '/');  // see PopComponent
  return own;
}

const std::string* OwnWayEntry(const OwnWay& own, const std::string& dirKey, std::string_view cp932) {
  for (const OwnWay::Step& step : own.substituted) {
    if (step.parent == dirKey && step.foldedForm == FoldCp932(cp932)) return &step.name;
  }
  return nullptr;
}

}  // namespace

std::string CodePageName(std::string_view hostName) {
  std::string cp932;
  if (!IsValidUtf8(hostName) && ConvertWhole("UTF-8", "CP932", hostName, cp932)) return std::string(hostName);
  return Utf8ToCp932(hostName);
}

std::string CurrentDirectoryForm() {
  const std::string cwd = CurrentHostDirectory();
  std::lock_guard<std::mutex> lock(cacheMutex);
  return OwnWayOf(cwd).form;
}

SplitPath Split(std::string_view p) {
  SplitPath out;
  out.absolute = !p.empty() && (p[0] == '/' || p[0] == '\\');
  std::string current;
  for (size_t i = 0; i < p.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if (IsSjisLead(c) && i + 1 < p.size() && IsSjisTrail(static_cast<unsigned char>(p[i + 1]))) {
      current += p[i];
      current += p[i + 1];
      ++i;
    } else if (IsSeparatorAt(p, i)) {
      if (!current.empty()) out.parts.push_back(std::move(current));
      current.clear();
    } else {
      current += p[i];
    }
  }
  if (!current.empty()) out.parts.push_back(std::move(current));
  return out;
}

std::string FoldUtf8(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    } else if (c == 0xEF && i + 2 < out.size() && static_cast<unsigned char>(out[i + 1]) == 0xBC) {
      // U+FF21..U+FF3A (EF BC A1..BA) -> U+FF41..U+FF5A (EF BD 81..9A)
      unsigned char t = static_cast<unsigned char>(out[i + 2]);
      if (t >= 0xA1 && t <= 0xBA) {
        out[i + 1] = static_cast<char>(0xBD);
        out[i + 2] = static_cast<char>(t - 0x20);
      }
      i += 2;
    }
  }
  return out;
}

std::string FoldCp932(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (IsSjisLead(c) && i + 1 < out.size()) {
      unsigned char t = static_cast<unsigned char>(out[i + 1]);
      if (c == 0x82 && t >= 0x60 && t <= 0x79) out[i + 1] = static_cast<char>(t + 0x21);  // Ａ-Ｚ
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n;
    char32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += n + 1;
  }
  return true;
}

std::string CurrentHostDirectory() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof(buffer)) ? std::string(buffer) : std::string();
}

std::string Resolve(std::string_view winPath) {
  SplitPath split = Split(winPath);
  const std::string cwd = CurrentHostDirectory();
  std::string host = split.absolute ? "/" : "";
  std::string key = split.absolute ? "/" : cwd;
  bool resolving = !key.empty();
  std::lock_guard<std::mutex> lock(cacheMutex);
  const OwnWay& own = OwnWayOf(cwd);
  for (const std::string& part : split.parts) {
    if (part == "." || part == "..") {
      AppendComponent(host, part);
      if (part == "..") PopComponent(key);
      continue;
    }
    std::string utf8 = Cp932ToUtf8(part);
    const std::string* existing = nullptr;
    if (resolving) existing = OwnWayEntry(own, key, part);
    if (resolving && !existing) existing = Lookup(key, utf8, part);
    // Below a missing folder nothing exists: the rest keeps its converted names.
    if (!existing) resolving = false;
    const std::string& name = existing ? *existing : utf8;
    AppendComponent(host, name);
    AppendComponent(key, name);
  }
  return host;
}

void NoteCreated(const std::string& hostPath) {
  std::string key = AbsoluteKey(hostPath);
  std::string name = key.substr(key.find_last_of('/') + 1);
  PopComponent(key);
  std::lock_guard<std::mutex> lock(cacheMutex);
  auto it = Cache().find(key);
  if (it != Cache().end() && !name.empty()) AddName(it->second, name);
}

void NoteRemoved(const std::string& hostPath) {
  std::string full = AbsoluteKey(hostPath);
  std::string key = full;
  std::string name = key.substr(key.find_last_of('/') + 1);
  PopComponent(key);
  std::lock_guard<std::mutex> lock(cacheMutex);
  auto& cache = Cache();
  auto it = cache.find(key);
  if (it != cache.end()) RemoveName(it->second, name);
  // A removed or renamed folder takes its cached listings along.
  for (auto c = cache.lower_bound(full); c != cache.end();) {
    const std::string& k = c->first;
    if (k.compare(0, full.size(), full) != 0) break;
    c = (k.size() == full.size() || k[full.size()] == '/') ? cache.erase(c) : std::next(c);
  }
}

}  // namespace platform::paths
