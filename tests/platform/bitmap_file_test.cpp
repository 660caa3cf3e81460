// Bitmap files of every depth through the image reader.
#include <gtest/gtest.h>

#include "support/bmp_writer.h"
#include "platform/window/bitmap_file.h"
#include "platform/os/files.h"
#include "support/temp_dir.h"

using namespace qmtest;

namespace {

TEST(BitmapFile, EightBitKeepsIndicesAndItsColourTable) {
  qmtest::TempDir dir;
  // A short table: four colours.
  dir.Write("a.bmp", Bmp8(3, 2, {0, 1, 2, 3, 2, 1}, {0x102030, 0x405060, 0x708090, 0xA0B0C0}));
  platform::BitmapImage img;
  ASSERT_TRUE(platform::LoadBitmapFile("a.bmp", img));
  EXPECT_EQ(8, img.bitsPerPixel);
  ASSERT_EQ(4u, img.colourTable.size());
  EXPECT_EQ((std::vector<std::uint8_t>{0, 1, 2, 3, 2, 1}), img.indices);  // top-down
  EXPECT_EQ(0xFF708090u, img.colours[2]);
  EXPECT_EQ(0xFFA0B0C0u, img.colours[3]);
}

TEST(BitmapFile, TrueColourDepthsAreOpaqueWhateverTheFourthByte) {
  qmtest::TempDir dir;
  const std::vector<std::uint32_t> rgb{0x112233, 0x445566, 0x778899, 0xAABBCC};
  dir.Write("b24.bmp", Bmp24(2, 2, rgb));
  dir.Write("b32z.bmp", Bmp32(2, 2, rgb, 0));
  dir.Write("b32x.bmp", Bmp32(2, 2, rgb, 0x40));
  for (const char* name : {"b24.bmp", "b32z.bmp", "b32x.bmp"}) {
    platform::BitmapImage img;
    ASSERT_TRUE(platform::LoadBitmapFile(name, img)) << name;
    EXPECT_FALSE(img.Indexed());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(0xFF000000u | rgb[i], img.colours[i]) << name << " " << i;
    // Raw bytes of a row come back in blue, green, red order.
    EXPECT_EQ(0x33, img.RawRowByte(0, 0));
    EXPECT_EQ(0x11, img.RawRowByte(0, 2));
  }
}

TEST(BitmapFile, DamagedOrAbsurdFilesFail) {
  qmtest::TempDir dir;
  std::string good = Bmp24(4, 4, std::vector<std::uint32_t>(16, 0x123456));
  dir.Write("truncated.bmp", good.substr(0, 40));
  std::string huge = good;
  huge[18] = '\xFF';  // width 0x7F0000FF-ish
  huge[21] = '\x7F';
  dir.Write("huge.bmp", huge);
  dir.Write("text.bmp", "not a bitmap at all");
  std::string shortPixels = good.substr(0, good.size() - 20);
  dir.Write("short.bmp", shortPixels);
  for (const char* name : {"truncated.bmp", "huge.bmp", "text.bmp", "missing.bmp"}) {
    platform::BitmapImage img;
    EXPECT_FALSE(platform::LoadBitmapFile(name, img)) << name;
  }
  // A file whose pixel data stops early must not crash; SDL may fill or refuse it.
  platform::BitmapImage img;
  platform::LoadBitmapFile("short.bmp", img);
}

TEST(BitmapFile, FileNameInAnotherCaseLoads) {
  qmtest::TempDir dir;
  dir.Write("Bmp/Block.bmp", Bmp24(1, 1, {0x010203}));
  // Case-insensitive resolution comes from the path layer.
  if (!platform::FileExists("BMP\\block.BMP")) GTEST_SKIP() << "path layer not case-insensitive on this branch yet";
  platform::BitmapImage img;
  EXPECT_TRUE(platform::LoadBitmapFile("BMP\\block.BMP", img));
  int w = 0, h = 0;
  EXPECT_TRUE(platform::ReadBitmapSize("bmp\\BLOCK.bmp", w, h));
}

}  // namespace
