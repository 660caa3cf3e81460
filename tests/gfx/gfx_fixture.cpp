/*
 * Builds the headless graphics environment the tests run in and reads pixels back through surface
 * locks. The constructor writes a palette bitmap into the temp folder, starts the device, loads
 * the palette into Palette and PaletteBase and sets the transparent colour from it. ok turns true
 * only when every step succeeds, and the destructor resets the device globals for the next test.
 * The readers lock a surface and index by pitch, giving 8-bit values directly and matching 32-bit
 * colours against the test palette.
 */
#include "gfx_fixture.h"

#include <cstring>

#include "media/gfx/surface_table.h"

namespace gfxtest {
GfxEnv::GfxEnv(const Personality& p) {
  // The palette bitmap's layout: entry 16 j + i at pixel (i, 8 + j).
  std::vector<std::uint8_t> pix(32 * 32, 0);
  // Rows 0 to 7 and columns 16 to 31 stay index 0; entry 17, for example, lands at pixel (1, 9).
  for (int j = 0; j < 16; ++j) {
    for (int i = 0; i < 16; ++i) pix[static_cast<size_t>(8 + j) * 32 + i] = static_cast<std::uint8_t>(16 * j + i);
  }
  dir_.Write("bmp/plt/Palette.bmp", Bmp8(32, 32, pix, TestPalette()));
  std::memset(Palette, 0, sizeof(Palette));
  if (!DDInit(p.useD3D, nullptr, 640, 480, p.bpp, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT)) return;
  if (p.useD3D) LinkSurfaceTables();
  if (!DDLoadPaletteFromFile(Palette, "bmp\\plt\\Palette.bmp", 0)) return;
  // PaletteBase keeps the loaded palette, which later palette changes are compared against.
  std::memcpy(PaletteBase, Palette, sizeof(Palette));
  if (!DDSetTransmit("bmp\\plt\\Palette.bmp")) return;
  ok = true;
}

GfxEnv::~GfxEnv() {
  DDReleaseAll();
  for (DDSURFACEDATA& sd : SurfaceTable) sd = DDSURFACEDATA{};
  DDConfig = DDCONFIG{};
  bUseD3D = 0;
  SoftDeviceCaps() = SoftCaps{};
}

std::uint32_t RawAt(DDSURFACEDATA* sd, int x, int y) {
  cDDLock lock;
  lock.Lock(sd);
  // A failed lock gives this marker value instead of reading pixels.
  if (!lock.m_lpPixels) return 0xDEADBEEF;
  if (lock.m_nBpp == 8) return lock.Pixels8()[static_cast<size_t>(y) * lock.m_nPitch + x];
  return lock.Pixels32()[static_cast<size_t>(y) * lock.m_nPitch + x];
}

int PalNumAt(DDSURFACEDATA* sd, int x, int y) {
  cDDLock lock;
  lock.Lock(sd);
  // -2 marks a failed lock, kept apart from -1 for a colour found in no entry.
  if (!lock.m_lpPixels) return -2;
  if (lock.m_nBpp == 8) return lock.Pixels8()[static_cast<size_t>(y) * lock.m_nPitch + x];
  // The top byte is masked off so that only the RGB part is matched.
  std::uint32_t p = lock.Pixels32()[static_cast<size_t>(y) * lock.m_nPitch + x] & 0xFFFFFF;
  for (int i = 0; i < 256; ++i) {
    if (TestColour(i) == p) return i;
  }
  return -1;
}

std::string RowNums(DDSURFACEDATA* sd, int x, int y, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    int n = PalNumAt(sd, x + i, y);
    // Numbers 1 to 26 become 'a' to 'z', 0 becomes '.', and anything else, including -1 and -2,
    // becomes '?'; numbers {0, 1, 26} give ".az".
    s += n == 0 ? '.' : (n > 0 && n <= 26 ? static_cast<char>('a' + n - 1) : '?');
  }
  return s;
}

}  // namespace gfxtest
