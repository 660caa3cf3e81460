// Shared set-up of the graphics tests: bitmaps written by code, a test
// palette whose 256 colours are all different, and the three pixel
// personalities started headless.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/gfx/gfx.h"
#include "media/gfx/soft_device.h"
#include "support/temp_dir.h"

namespace gfxtest {

// Colour of test palette entry i (all 256 distinct; entry 0 is the
// transparent colour of the test games).
inline std::uint32_t TestColour(int i) {
  return (static_cast<std::uint32_t>(i) << 16) | (static_cast<std::uint32_t>(255 - i) << 8) |
         static_cast<std::uint32_t>((i * 7 + 3) & 255);
}
std::vector<std::uint32_t> TestPalette(int count = 256);

// BMP files (bottom-up rows, as Windows writes them).
std::string Bmp8(int w, int h, const std::vector<std::uint8_t>& indices, const std::vector<std::uint32_t>& table);
std::string Bmp24(int w, int h, const std::vector<std::uint32_t>& rgb);
// The fourth byte of each pixel is written as given by `fourth`.
std::string Bmp32(int w, int h, const std::vector<std::uint32_t>& rgb, std::uint8_t fourth);
// An indexed picture from rows of characters: '.' is index 0, 'a'.. is 1..
std::vector<std::uint8_t> Picture(const std::vector<std::string>& rows);

struct Personality {
  const char* name;
  int useD3D;
  int bpp;
};
inline const Personality kD3D32{"D3D32", 1, 32};
inline const Personality kDD8{"DD8", 0, 8};
inline const Personality kDD32{"DD32", 0, 32};
inline std::string PersonalityName(const testing::TestParamInfo<Personality>& info) { return info.param.name; }

// Starts a personality in a temp folder holding bmp\plt\Palette.bmp (the
// test palette, top-left pixel index 0), loads the palette and sets the
// transparent colour from it.
class GfxEnv {
 public:
  explicit GfxEnv(const Personality& p);
  ~GfxEnv();
  const qmtest::TempDir& dir() const { return dir_; }
  void WriteFile(const std::string& relative, const std::string& bytes) const { dir_.Write(relative, bytes); }
  bool ok = false;

 private:
  qmtest::TempDir dir_;
};

// The palette number a pixel shows (through the test palette); -1 for a
// colour that is in no entry. Reads through a lock.
int PalNumAt(DDSURFACEDATA* sd, int x, int y);
// The raw pixel value through a lock.
std::uint32_t RawAt(DDSURFACEDATA* sd, int x, int y);
// Palette numbers of a row segment.
std::string RowNums(DDSURFACEDATA* sd, int x, int y, int count);

}  // namespace gfxtest
