// The machine report at the top of the game log, and the machine queries
// behind it. On Linux the facts come from the platform layer (uname,
// os-release, /proc); the report keeps its line formats. Version checks
// answer as Windows 6.1 would.
#pragma once

#include <cstdint>
#include <string>

struct CPUINFO {
  std::string brand;   // up to 48 characters; empty when unknown
  std::string vendor;  // e.g. "GenuineIntel"
  int mmx = 0;
  int sse = 0;
  int sse2 = 0;
  int amd3dNow = 0;
  int amd3dNowExt = 0;
  double clock = 0;    // Hz
};

struct MEMORYSTATUS {
  std::uint32_t dwLength = sizeof(MEMORYSTATUS);
  std::uint32_t dwMemoryLoad = 0;
  std::uint64_t dwTotalPhys = 0;
  std::uint64_t dwAvailPhys = 0;
  std::uint64_t dwTotalPageFile = 0;
  std::uint64_t dwAvailPageFile = 0;
  std::uint64_t dwTotalVirtual = 0;
  std::uint64_t dwAvailVirtual = 0;
};

// text := "NAME KERNEL PID n Build n" (the distribution's name, the kernel,
// platform id 3 for "not Windows", the kernel version as one number);
// major.minor := 6.1, as for any platform that is not Windows.
void GetOSName(std::string& text, int& major, int& minor);
bool IsOSVersionAtLeast(int major, int minor);
void GetMemoryStatus(MEMORYSTATUS* status);
void GetCPUInfo(CPUINFO* info);
// The processor's clock in Hz as the system reports it (no measuring loop).
double GetCPUClock();
// Free bytes for this user on the file system of root (the current folder
// for null or ""), capped at the largest positive 32-bit value; 0 on failure.
int GetDiskFree(const char* root);
// The display driver interface version: 9 (the system counts as 6.1).
int GetDDIVersion();

// The facts the report prints, so that its text can be made from any.
struct SystemReportFacts {
  std::string osName;
  CPUINFO cpu;
  MEMORYSTATUS memory;
  int diskFree = 0;
};
SystemReportFacts GatherSystemReportFacts();
// The report's lines: OS, CPU, memory and "HD Free", each ending in "\n".
std::string SystemReportText(const SystemReportFacts& facts);
// Appends the report to the game log; false when it cannot be written.
bool WriteSystemReport();
// The second part, after the graphics device has started: mode, depth,
// and the monitor rate with DirectDraw.
bool WriteModeReport(int formatTable);
