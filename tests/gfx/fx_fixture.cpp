/*
 * A gtest fixture built per personality: SetUp starts a GfxEnv, and the sheet helpers write each
 * picture as an 8-bit BMP, load it as a surface and keep it for TearDown to release before the
 * environment goes. ShownArgb reads a locked surface back as opaque ARGB, looking 8-bit indices up
 * in Palette. ExpectGolden compares such pixels with a PNG under the source tree, or rewrites it
 * when QM_UPDATE_GOLDENS is 1.
 */
#include "fx_fixture.h"

#include <cstdlib>

#include "platform/window/png_file.h"

namespace fxtest {

void FxTest::SetUp() {
  env_ = std::make_unique<gfxtest::GfxEnv>(GetParam());
  // A failed start ends the test here, before any surface is made.
  ASSERT_TRUE(env_->ok);
}

void FxTest::TearDown() {
  // Surfaces are released while the environment still exists, then the environment is destroyed.
  for (DDSURFACEDATA& sd : surfaces_) DDReleaseSurface(&sd);
  surfaces_.clear();
  env_.reset();
}

DDSURFACEDATA* FxTest::SheetFromNumbers(int w, int h, const std::vector<std::uint8_t>& numbers, int colorKey) {
  // The counter gives each sheet its own file: sheet0.bmp, sheet1.bmp and so on.
  const std::string name = "sheet" + std::to_string(sheetCount_++) + ".bmp";
  env_->WriteFile(name, gfxtest::Bmp8(w, h, numbers, gfxtest::TestPalette()));
  // A std::list never moves its elements, so returned pointers stay valid as more surfaces are
  // added, until TearDown.
  surfaces_.emplace_back();
  DDSURFACEDATA* sd = &surfaces_.back();
  EXPECT_EQ(0, DDCreateSurfaceFromFile(sd, name.c_str(), colorKey, GetParam().bpp, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0,
                                       0, 0));
  return sd;
}

DDSURFACEDATA* FxTest::Sheet(const std::vector<std::string>& rows, int colorKey) {
  // The width comes from the first row; all rows are taken to be that long.
  return SheetFromNumbers(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), gfxtest::Picture(rows),
                          colorKey);
}

DDSURFACEDATA* FxTest::Empty(int w, int h, int colorKey) {
  surfaces_.emplace_back();
  DDSURFACEDATA* sd = &surfaces_.back();
  EXPECT_TRUE(DDCreateSurface(sd, w, h, colorKey, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  return sd;
}

std::vector<std::uint32_t> ShownArgb(DDSURFACEDATA* sd, int x, int y, int w, int h) {
  // Starts opaque black, which is returned unchanged when the lock yields no pixels.
  std::vector<std::uint32_t> out(static_cast<size_t>(w) * h, 0xFF000000u);
  cDDLock lock;
  lock.Lock(sd);
  if (!lock.m_lpPixels) return out;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const size_t at = static_cast<size_t>(y + j) * lock.m_nPitch + (x + i);
      std::uint32_t rgb;
      if (lock.m_nBpp == 8) {
        // An 8-bit index goes through Palette: red 0x12, green 0x34, blue 0x56 give 0x123456.
        const PALETTEENTRY& e = Palette[lock.Pixels8()[at]];
        rgb = (std::uint32_t{e.peRed} << 16) | (std::uint32_t{e.peGreen} << 8) | e.peBlue;
      } else {
        // Stored alpha is dropped; every output pixel is made opaque below.
        rgb = lock.Pixels32()[at] & 0xFFFFFF;
      }
      out[static_cast<size_t>(j) * w + i] = 0xFF000000u | rgb;
    }
  }
  return out;
}

void ExpectGolden(const std::string& name, const std::vector<std::uint32_t>& argb, int w, int h) {
  // The source folder from the environment, else from where this file was built.
  std::string source;
  if (const char* dir = std::getenv("QM_SOURCE_DIR")) {
    source = dir;
  } else {
    source = __FILE__;
    // Keeps the part before the last "/tests/", the tree holding tests/fixtures.
    source.erase(source.rfind("/tests/"));
  }
  const std::string path = source + "/tests/fixtures/fx/" + name + ".png";
  const char* update = std::getenv("QM_UPDATE_GOLDENS");
  // Only the exact value 1 rewrites; nothing is compared then.
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(platform::SavePngArgb(path, argb.data(), w, h, w));
    return;
  }
  std::vector<std::uint32_t> expected;
  int ew = 0, eh = 0;
  ASSERT_TRUE(platform::LoadPngArgb(path, expected, ew, eh)) << "missing golden " << path;
  ASSERT_EQ(ew, w) << name;
  ASSERT_EQ(eh, h) << name;
  int differing = 0, first = -1;
  for (size_t i = 0; i < argb.size(); ++i) {
    // Alpha is ignored by forcing both sides opaque.
    if ((argb[i] | 0xFF000000u) != (expected[i] | 0xFF000000u)) {
      if (first < 0) first = static_cast<int>(i);
      ++differing;
    }
  }
  // The first differing index is reported as a point: index 130 at w = 64 is (2, 2).
  EXPECT_EQ(differing, 0) << name << ": " << differing << " pixels differ, first at (" << (first % w) << ", "
                          << (first / w) << ")";
}

}  // namespace fxtest
