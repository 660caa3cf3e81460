// Shared set-up of the effect and font tests: a personality started headless
// with the test palette, source sheets drawn by code, pixels read back as
// ARGB, and golden pictures compared with PNG fixtures that the tests write
// themselves (QM_UPDATE_GOLDENS=1 rewrites them).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "gfx_fixture.h"

namespace fxtest {

using gfxtest::Personality;

class FxTest : public testing::TestWithParam<Personality> {
 protected:
  void SetUp() override;
  void TearDown() override;
  bool D3D() const { return GetParam().useD3D != 0; }
  bool Is8() const { return GetParam().bpp == 8; }

  // An indexed picture ('.' index 0, 'a'.. 1..) loaded as a surface.
  DDSURFACEDATA* Sheet(const std::vector<std::string>& rows, int colorKey = 1);
  // A sheet from palette numbers given per pixel.
  DDSURFACEDATA* SheetFromNumbers(int w, int h, const std::vector<std::uint8_t>& numbers, int colorKey = 1);
  // An empty surface of the back buffer's kind (a render target under Direct3D).
  DDSURFACEDATA* Empty(int w, int h, int colorKey = 1);

  std::unique_ptr<gfxtest::GfxEnv> env_;
  std::list<DDSURFACEDATA> surfaces_;
  int sheetCount_ = 0;
};

// The pixels of a rectangle as the screen would show them (ARGB, opaque):
// 8-bit indices through the palette.
std::vector<std::uint32_t> ShownArgb(DDSURFACEDATA* sd, int x, int y, int w, int h);
// Compares with tests/fixtures/fx/<name>.png, or writes it when asked to.
void ExpectGolden(const std::string& name, const std::vector<std::uint32_t>& argb, int w, int h);

}  // namespace fxtest
