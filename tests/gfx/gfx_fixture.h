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
#include "support/bmp_writer.h"
#include "support/temp_dir.h"

namespace gfxtest {

using qmtest::Bmp8;
using qmtest::Bmp24;
using qmtest::Bmp32;
using qmtest::Picture;
using qmtest::TestColour;
using qmtest::TestPalette;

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
