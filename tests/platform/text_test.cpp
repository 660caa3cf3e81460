/*
 * Tests the conversion between UTF-8 and code page 932 both ways, the Windows mapping of two
 * symbols, the cached Sjis lookup and how undecodable bytes are handled.
 */
#include <gtest/gtest.h>

#include "platform/os/text.h"

namespace {

TEST(Cp932Text, RoundTripsJapaneseAndAscii) {
  const std::string utf8 = "ゲームABC";
  const std::string cp932 = platform::Utf8ToCp932(utf8);
  EXPECT_EQ(cp932, "\x83\x51\x81\x5B\x83\x80" "ABC");
  EXPECT_EQ(platform::Cp932ToUtf8(cp932), utf8);
}

TEST(Cp932Text, UsesTheWindowsTableForWaveDashAndMinus) {
  // 0x8160 is U+FF5E and 0x817C is U+FF0D in Windows' code page 932.
  EXPECT_EQ(platform::Cp932ToUtf8("\x81\x60"), "\xEF\xBD\x9E");
  EXPECT_EQ(platform::Cp932ToUtf8("\x81\x7C"), "\xEF\xBC\x8D");
}

// Sjis hands back a reference to a cached string, so two lookups of the same text give one
// address.
TEST(Cp932Text, CachedSystemTextIsStable) {
  const std::string& a = Sjis("エラー");
  const std::string& b = Sjis("エラー");
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a, "\x83\x47\x83\x89\x81\x5B");
}

TEST(Cp932Text, UnconvertibleBytesDoNotStopTheConversion) {
  // The middle byte has no mapping; both neighbours must still come through.
  std::string out = platform::Cp932ToUtf8(std::string("A\x80" "B", 3));
  EXPECT_EQ(out.front(), 'A');
  EXPECT_EQ(out.back(), 'B');
}

}  // namespace
