// Facts about the machine for the game log's system report, read from
// uname, /etc/os-release, /proc/cpuinfo, /proc/meminfo and SDL. Nothing
// here measures by busy-waiting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct OsFacts {
  std::string name;     // PRETTY_NAME of /etc/os-release ("Linux" without it)
  std::string kernel;   // uname: system, release and machine ("Linux 6.1.0-18-amd64 x86_64")
  int kernelMajor = 0;  // the release's leading numbers
  int kernelMinor = 0;
  int kernelPatch = 0;
};
OsFacts GetOsFacts();
// The name an os-release text gives ("" when it has none).
std::string ParseOsReleaseName(std::string_view osRelease);

struct CpuFacts {
  std::string vendor;  // vendor_id
  std::string brand;   // model name, at most 48 characters
  int cores = 0;       // logical processors
  bool mmx = false;
  bool sse = false;
  bool sse2 = false;
  bool amd3dNow = false;
  bool amd3dNowExt = false;
  double hz = 0;       // "cpu MHz" of the first processor, else cpufreq's maximum; 0 unknown
};
CpuFacts GetCpuFacts();
CpuFacts ParseCpuInfo(std::string_view procCpuinfo);

struct MemoryFacts {
  std::uint64_t totalPhys = 0;
  std::uint64_t availPhys = 0;
  std::uint64_t totalVirtual = 0;  // the process's address space (its limit, else the CPU's user space)
  std::uint64_t availVirtual = 0;  // that minus what the process has mapped
  int loadPercent = 0;             // physical memory in use
};
MemoryFacts GetMemoryFacts();
// Physical totals from a /proc/meminfo text (MemTotal, MemAvailable).
MemoryFacts ParseMemInfo(std::string_view procMeminfo);

// False when SDL's dummy or offscreen video driver is chosen, or no X11 or
// Wayland display is named: the program then runs headless.
bool HasDisplay();

struct DisplayFacts {
  std::string mode;      // "1920x1080 32bpp 60Hz", or "none" headless
  std::string renderer;  // "software on x11", or "none" headless
};
// Queries SDL; call it from the window thread (the only one that uses SDL video).
DisplayFacts GetDisplayFacts();

}  // namespace platform
