/*
 * Tests the parsers that turn /proc/cpuinfo, /etc/os-release and /proc/meminfo text into
 * processor, system and memory facts, then checks the same facts read from the live machine. The
 * parsers take the file text as a string, so fixed samples pin down their rules without touching
 * the host.
 */
#include <gtest/gtest.h>

#include "platform/os/system_info.h"

namespace {

TEST(SystemFacts, ReadTheProcessorFromCpuinfo) {
  const char* text =
      "processor\t: 0\n"
      "vendor_id\t: AuthenticAMD\n"
      "model name\t: AMD Athlon(tm) 64 X2 Dual Core Processor 4200+ with a very long tail\n"
      "cpu MHz\t\t: 2200.125\n"
      "flags\t\t: fpu mmx sse sse2 3dnowext 3dnow\n"
      "\n"
      "processor\t: 1\n"
      "vendor_id\t: AuthenticAMD\n"
      "flags\t\t: fpu\n";
  // Two "processor" lines make two cores, and the second processor's shorter flags line does not
  // clear what the first one set; the model name is longer than 48 characters and comes back cut
  // to 48.
  platform::CpuFacts cpu = platform::ParseCpuInfo(text);
  EXPECT_EQ(cpu.vendor, "AuthenticAMD");
  EXPECT_EQ(cpu.brand.size(), 48u);
  EXPECT_EQ(cpu.cores, 2);
  EXPECT_TRUE(cpu.mmx && cpu.sse && cpu.sse2 && cpu.amd3dNow && cpu.amd3dNowExt);
  EXPECT_DOUBLE_EQ(cpu.hz, 2200.125e6);
  platform::CpuFacts bare = platform::ParseCpuInfo("processor : 0\nflags : fpu\n");
  EXPECT_EQ(bare.brand, "");
  EXPECT_FALSE(bare.mmx || bare.sse);
}

TEST(SystemFacts, ReadTheSystemNameAndMemory) {
  // PRETTY_NAME wins over NAME and loses its quotes; with only NAME, that value is used.
  EXPECT_EQ(platform::ParseOsReleaseName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(platform::ParseOsReleaseName("NAME=Alpine\n"), "Alpine");
  // Sizes in kB count 1024 bytes (1000 kB gives 1024000), the available figure comes from
  // MemAvailable rather than MemFree, and the load is the used share: (1000 - 250) / 1000 gives
  // 75.
  platform::MemoryFacts m = platform::ParseMemInfo("MemTotal:  1000 kB\nMemFree: 100 kB\nMemAvailable:   250 kB\n");
  EXPECT_EQ(m.totalPhys, 1024000u);
  EXPECT_EQ(m.availPhys, 256000u);
  EXPECT_EQ(m.loadPercent, 75);
}

TEST(SystemFacts, TheLiveMachineGivesPlausibleFactsAndNoDisplayHeadless) {
  platform::OsFacts os = platform::GetOsFacts();
  EXPECT_FALSE(os.name.empty());
  EXPECT_GT(platform::GetCpuFacts().cores, 0);
  platform::MemoryFacts m = platform::GetMemoryFacts();
  EXPECT_GT(m.totalPhys, 0u);
  EXPECT_GT(m.totalVirtual, m.availVirtual);
  // The tests run with SDL's dummy video driver.
  EXPECT_FALSE(platform::HasDisplay());
  EXPECT_EQ(platform::GetDisplayFacts().mode, "none");
}

}  // namespace
