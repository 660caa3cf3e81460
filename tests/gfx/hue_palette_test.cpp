// The 8-bit colour sets: blend table, palette reloaded, rotated or filled.
#include <cstring>
#include <string>

#include "kit/frame_overlays.h"
#include "gfx_fixture.h"
#include "media/gfx/colour_effects.h"
#include "media/gfx/surface_table.h"

namespace {

using gfxtest::GfxEnv;

// Packs an entry as 0xRRGGBB so that it compares directly with TestColour.
std::uint32_t Rgb(const PALETTEENTRY& e) {
  return (static_cast<std::uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue;
}

class HuePalette : public testing::Test {
 protected:
  // Writes blend tables only for sets 3 and 13, named hbt03.dat and hbt13.dat, each holding 65536
  // bytes where byte i is (i * 31 + set) & 255; for set 3, byte 1 is 34.
  void SetUp() override {
    ASSERT_TRUE(env.ok);
    std::strcpy(SurfaceInfoTable[0].szFileName, "bmp\\plt\\Palette.bmp");
    for (int set : {3, 13}) {
      std::string table(65536, '\0');
      for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<char>((i * 31 + set) & 255);
      env.WriteFile(std::string("bmp/hbt/hbt") + (set < 10 ? "0" : "") + std::to_string(set) + ".dat", table);
    }
  }
  // The environment starts in 8-bit DirectDraw when the fixture is built, before SetUp runs.
  GfxEnv env{gfxtest::kDD8};
};

TEST_F(HuePalette, RotatesTheMiddleEntriesForSetsUpTo11) {
  ASSERT_TRUE(LoadHueTables(3));
  EXPECT_EQ(BlendTable[1], (31 + 3) & 255);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(Rgb(Palette[k]), gfxtest::TestColour(k)) << k;
  // Entry k takes entry 16 + ((k - 16 + 48) mod 192).
  EXPECT_EQ(Rgb(Palette[16]), gfxtest::TestColour(64));
  // 159 maps to 16 + 191 = 207, and 160 wraps to 16 + (192 mod 192) = 16; entries from 208 up keep
  // their colours.
  EXPECT_EQ(Rgb(Palette[159]), gfxtest::TestColour(207));
  EXPECT_EQ(Rgb(Palette[160]), gfxtest::TestColour(16));
  EXPECT_EQ(Rgb(Palette[207]), gfxtest::TestColour(63));
  EXPECT_EQ(Rgb(Palette[208]), gfxtest::TestColour(208));
  EXPECT_EQ(0, std::memcmp(Palette, PaletteBase, sizeof(Palette)));
}

TEST_F(HuePalette, FillsEveryBlockWithOneBlockForSetsFrom12) {
  ASSERT_TRUE(LoadHueTables(13));
  // Entry 50 shows colour 32 + 34 % 16 = 34, so every block repeats colours 32 to 47.
  for (int k = 16; k < 208; ++k) EXPECT_EQ(Rgb(Palette[k]), gfxtest::TestColour(32 + (k - 16) % 16)) << k;
  EXPECT_EQ(Rgb(Palette[15]), gfxtest::TestColour(15));
}

TEST_F(HuePalette, AMissingBlendTableFails) {
  // No table file was written for set 7.
  EXPECT_FALSE(LoadHueTables(7));
}

}  // namespace
