/*
 * Gathers machine facts for the system report from text files under /etc, /usr/lib, /proc and
 * /sys, from uname and getrlimit, and from SDL. Each Get function reads a file and hands its text
 * to a matching Parse function. The parser walks "key: value" or "key=value" lines through
 * ForEachLine and Trim, and the Get function then fills gaps from fallbacks. A file that cannot be
 * read gives empty text, so its facts stay zero or empty instead of failing.
 */
#include "platform/os/system_info.h"

#include <sys/resource.h>
#include <sys/utsname.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace platform {
namespace {

// A missing or unreadable file gives "", which every parser treats as a text with no keys.
std::string ReadText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Calls f(key, value) for each "key <sep> value" line.
template <class F>
void ForEachLine(std::string_view text, char separator, F f) {
  // A last line without a newline is still handled. Lines without the separator are skipped, and
  // only the first separator splits, so "a=b=c" gives key "a" and value "b=c".
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    size_t sep = line.find(separator);
    if (sep == std::string_view::npos) continue;
    f(Trim(line.substr(0, sep)), Trim(line.substr(sep + 1)));
  }
}

// strtoull stops at the first non-digit, so "16384 kB" gives 16384 * 1024 = 16777216 bytes; a
// value without digits gives 0.
std::uint64_t KiloBytes(std::string_view value) {
  return std::strtoull(std::string(value).c_str(), nullptr, 10) * 1024;
}

}  // namespace

std::string ParseOsReleaseName(std::string_view text) {
  std::string name;
  ForEachLine(text, '=', [&](std::string_view key, std::string_view value) {
    // PRETTY_NAME always replaces the result, while NAME only fills it while it is empty, so
    // PRETTY_NAME wins whichever line comes first.
    if (key != "PRETTY_NAME" && !(key == "NAME" && name.empty())) return;
    // One pair of matching quotes is stripped: PRETTY_NAME="Example OS 1" gives Example OS 1.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    name = std::string(value);
  });
  return name;
}

OsFacts GetOsFacts() {
  OsFacts facts;
  facts.name = ParseOsReleaseName(ReadText("/etc/os-release"));
  // /usr/lib/os-release is read only when /etc/os-release gives no name.
  if (facts.name.empty()) facts.name = ParseOsReleaseName(ReadText("/usr/lib/os-release"));
  utsname u{};
  if (::uname(&u) == 0) {
    facts.kernel = std::string(u.sysname) + " " + u.release + " " + u.machine;
    // "6.1.0-18-amd64" gives 6, 1 and 0; numbers sscanf cannot match stay 0.
    std::sscanf(u.release, "%d.%d.%d", &facts.kernelMajor, &facts.kernelMinor, &facts.kernelPatch);
    if (facts.name.empty()) facts.name = u.sysname;
  }
  if (facts.name.empty()) facts.name = "Linux";
  return facts;
}

CpuFacts ParseCpuInfo(std::string_view text) {
  CpuFacts facts;
  bool haveFlags = false;
  ForEachLine(text, ':', [&](std::string_view key, std::string_view value) {
    // Each "processor" line counts as one logical processor; the other fields are taken from the
    // first line that has them.
    if (key == "processor") {
      ++facts.cores;
    } else if (key == "vendor_id" && facts.vendor.empty()) {
      facts.vendor = std::string(value);
    } else if (key == "model name" && facts.brand.empty()) {
      facts.brand = std::string(value.substr(0, 48));
    } else if (key == "cpu MHz" && facts.hz == 0) {
      // A value of 2400.000 MHz becomes 2.4e9 Hz.
      facts.hz = std::strtod(std::string(value).c_str(), nullptr) * 1e6;
    } else if (key == "flags" && !haveFlags) {
      haveFlags = true;
      std::istringstream words{std::string(value)};
      std::string w;
      while (words >> w) {
        facts.mmx |= w == "mmx";
        facts.sse |= w == "sse";
        facts.sse2 |= w == "sse2";
        facts.amd3dNow |= w == "3dnow";
        facts.amd3dNowExt |= w == "3dnowext";
      }
    }
  });
  return facts;
}

CpuFacts GetCpuFacts() {
  CpuFacts facts = ParseCpuInfo(ReadText("/proc/cpuinfo"));
  // Used when /proc/cpuinfo has no processor lines or cannot be read.
  if (facts.cores == 0) facts.cores = static_cast<int>(std::thread::hardware_concurrency());
  if (facts.hz == 0) {
    std::string khz = ReadText("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    // cpufreq gives kHz, so 3600000 becomes 3.6e9; an unreadable file leaves 0.
    facts.hz = std::strtod(khz.c_str(), nullptr) * 1e3;
  }
  return facts;
}

MemoryFacts ParseMemInfo(std::string_view text) {
  MemoryFacts facts;
  std::uint64_t free = 0;
  bool haveAvailable = false;
  ForEachLine(text, ':', [&](std::string_view key, std::string_view value) {
    if (key == "MemTotal") facts.totalPhys = KiloBytes(value);
    if (key == "MemFree") free = KiloBytes(value);
    if (key == "MemAvailable") {
      facts.availPhys = KiloBytes(value);
      haveAvailable = true;
    }
  });
  // Without a MemAvailable line, MemFree stands in for the available memory.
  if (!haveAvailable) facts.availPhys = free;
  if (facts.totalPhys > 0 && facts.availPhys <= facts.totalPhys) {
    // With a total of 16000000 kB and 4000000 kB available, this gives 100 - 25 = 75. Integer
    // division truncates the available share, and the guard leaves 0 when available exceeds total.
    facts.loadPercent = static_cast<int>(100 - facts.availPhys * 100 / facts.totalPhys);
  }
  return facts;
}

MemoryFacts GetMemoryFacts() {
  MemoryFacts facts = ParseMemInfo(ReadText("/proc/meminfo"));
  rlimit limit{};
  // With no address-space limit, the total is 2^47 bytes on a 64-bit build and 3 GiB on a 32-bit
  // one.
  std::uint64_t userSpace = sizeof(void*) == 8 ? (std::uint64_t{1} << 47) : (std::uint64_t{3} << 30);
  facts.totalVirtual = (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
                           ? static_cast<std::uint64_t>(limit.rlim_cur)
                           : userSpace;
  std::uint64_t mapped = 0;
  ForEachLine(ReadText("/proc/self/status"), ':', [&](std::string_view key, std::string_view value) {
    if (key == "VmSize") mapped = KiloBytes(value);
  });
  // Clamped at 0 when the process has mapped more than the total.
  facts.availVirtual = mapped < facts.totalVirtual ? facts.totalVirtual - mapped : 0;
  return facts;
}

bool HasDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
    return false;
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An empty DISPLAY or WAYLAND_DISPLAY counts as absent.
  return (x11 && *x11) || (wayland && *wayland);
}

DisplayFacts GetDisplayFacts() {
  DisplayFacts facts{"none", "none"};
  if (!HasDisplay()) return facts;
  bool started = false;
  // The video subsystem is started only when it is not yet running, and it is quit only when
  // started here, so a window already using SDL video keeps it.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return facts;
    started = true;
  }
  SDL_DisplayMode mode{};
  // When the query fails, mode stays "none" while renderer is still filled in.
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    char text[64];
    std::snprintf(text, sizeof(text), "%dx%d %dbpp %dHz", mode.w, mode.h,
                  static_cast<int>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate);
    facts.mode = text;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  facts.renderer = std::string("software on ") + (driver ? driver : "unknown");
  if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return facts;
}

}  // namespace platform
