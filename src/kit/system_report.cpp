/*
 * Turns the platform layer's facts into Windows-shaped records (OS name, CPU, memory, free disk);
 * SystemReportText formats them and WriteSystemReport appends the text to the game log. Version
 * queries answer from the fixed 6.1 constants, not from the running kernel. WriteModeReport adds
 * the window mode and depth from DDConfig, and the refresh rate from lpDD when DirectDraw is in
 * use.
 */
#include "kit/system_report.h"

#include <cstdint>

#include "base/format.h"
#include "base/log.h"
#include "media/gfx/gfx_device.h"
#include "platform/os/files.h"
#include "platform/os/system_info.h"
#include "platform/os/text.h"

namespace {

constexpr int kOsMajor = 6;
constexpr int kOsMinor = 1;
constexpr int kPlatformNotWindows = 3;  // 0 to 2 are Win32s, Windows 9x and NT

}  // namespace

void GetOSName(std::string& text, int& major, int& minor) {
  platform::OsFacts os = platform::GetOsFacts();
  // Packs the kernel version into one number: 5.15.3 gives 5*10000 + 15*100 + 3 = 51503, and a
  // minor or patch of 100 or more runs into the next field.
  int build = os.kernelMajor * 10000 + os.kernelMinor * 100 + os.kernelPatch;
  text = StrFormat("%s %s PID %d Build %d", platform::Utf8ToCp932(os.name).c_str(),
                   platform::Utf8ToCp932(os.kernel).c_str(), kPlatformNotWindows, build);
  major = kOsMajor;
  minor = kOsMinor;
}

bool IsOSVersionAtLeast(int major, int minor) {
  // Compares against the fixed 6.1: (6, 0) and (6, 1) give true, (6, 2) and (7, 0) give false.
  return kOsMajor > major || (kOsMajor == major && kOsMinor >= minor);
}

void GetMemoryStatus(MEMORYSTATUS* status) {
  platform::MemoryFacts m = platform::GetMemoryFacts();
  *status = MEMORYSTATUS{};
  status->dwMemoryLoad = static_cast<std::uint32_t>(m.loadPercent);
  status->dwTotalPhys = m.totalPhys;
  status->dwAvailPhys = m.availPhys;
  // The page-file fields repeat the physical memory figures.
  status->dwTotalPageFile = m.totalPhys;
  status->dwAvailPageFile = m.availPhys;
  status->dwTotalVirtual = m.totalVirtual;
  status->dwAvailVirtual = m.availVirtual;
}

void GetCPUInfo(CPUINFO* info) {
  platform::CpuFacts c = platform::GetCpuFacts();
  info->brand = platform::Utf8ToCp932(c.brand);
  info->vendor = platform::Utf8ToCp932(c.vendor);
  info->mmx = c.mmx;
  info->sse = c.sse;
  info->sse2 = c.sse2;
  info->amd3dNow = c.amd3dNow;
  info->amd3dNowExt = c.amd3dNowExt;
  info->clock = c.hz;
}

double GetCPUClock() { return platform::GetCpuFacts().hz; }

int GetDiskFree(const char* root) {
  std::uint64_t bytes = platform::FreeDiskBytes(root ? root : "");
  // Anything above 2147483647 bytes (about 2 GB) is reported as 2147483647.
  return bytes > INT32_MAX ? INT32_MAX : static_cast<int>(bytes);
}

// Because the constants always reach 6.0, this returns 9.
int GetDDIVersion() { return IsOSVersionAtLeast(6, 0) ? 9 : 99999; }

SystemReportFacts GatherSystemReportFacts() {
  SystemReportFacts facts;
  int major = 0;
  int minor = 0;
  GetOSName(facts.osName, major, minor);
  GetCPUInfo(&facts.cpu);
  GetMemoryStatus(&facts.memory);
  facts.diskFree = GetDiskFree(nullptr);
  return facts;
}

std::string SystemReportText(const SystemReportFacts& f) {
  const double mb = 1048576.0;
  std::string out;
  AppendFormat(out, "OS : %s\n", f.osName.c_str());
  AppendFormat(out, "CPU : %s %s %d\n", f.cpu.vendor.c_str(), f.cpu.brand.c_str(),
               static_cast<int>(f.cpu.clock * 0.000001));
  AppendFormat(out, "Mem Total : %.3fMB\n", f.memory.dwTotalPhys / mb);
  // '%3.f' means width 3 with no decimals, so the free figures print whole megabytes while the
  // totals keep three decimals.
  AppendFormat(out, "Mem Free : %3.fMB\n", f.memory.dwAvailPhys / mb);
  AppendFormat(out, "Vir Total : %.3fMB\n", f.memory.dwTotalVirtual / mb);
  AppendFormat(out, "Vir Free : %3.fMB\n", f.memory.dwAvailVirtual / mb);
  AppendFormat(out, "HD Free : %3.fMB\n", f.diskFree / mb);
  return out;
}

bool WriteSystemReport() { return GameLogWrite(SystemReportText(GatherSystemReportFacts())); }

bool WriteModeReport(int /*formatTable*/) {
  std::string text = DDConfig.nWindowMode ? "Mode : Window\n" : "Mode : Fullscreen\n";
  AppendFormat(text, "Bpp : %d\n", DDConfig.nBpp);
  // The software renderer has no video memory or device capabilities to list.
  if (!bUseD3D && lpDD) AppendFormat(text, "RR : %u\n", static_cast<unsigned>(lpDD->nMonitorFrequency));
  return GameLogWrite(text);
}
