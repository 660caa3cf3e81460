// Blits on each pixel personality: keyed copies, clipping, stretch sampling
// by path, mirrored cells, fills and palette numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "gfx_fixture.h"
#include "media/gfx/gfx.h"
#include "media/gfx/soft_surface.h"
#include "media/gfx/surface_table.h"

using namespace gfxtest;

namespace {

class PersonalityTest : public testing::TestWithParam<Personality> {
 protected:
  void SetUp() override {
    env_ = std::make_unique<GfxEnv>(GetParam());
    ASSERT_TRUE(env_->ok);
  }
  void TearDown() override {
    for (DDSURFACEDATA& sd : extra_) DDReleaseSurface(&sd);
    env_.reset();
  }
  // Loads an indexed picture as a keyed sheet.
  DDSURFACEDATA* Sheet(const std::vector<std::string>& rows, int mirrorWidth = 0) {
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    env_->WriteFile("sheet.bmp", Bmp8(w, h, Picture(rows), TestPalette()));
    extra_.emplace_back();
    DDSURFACEDATA* sd = &extra_.back();
    EXPECT_EQ(0, DDCreateSurfaceFromFile(sd, "sheet.bmp", 1, GetParam().bpp, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0,
                                         mirrorWidth, 0, 0));
    return sd;
  }
  std::unique_ptr<GfxEnv> env_;
  std::list<DDSURFACEDATA> extra_;
};

TEST_P(PersonalityTest, KeyedCopyLeavesTransparentPixelsAndClipsAtEveryEdge) {
  DDSURFACEDATA* s = Sheet({"ab.c", "d..e"});
  DDClear(&BackBuffer, 26);  // 'z'
  // Inside, keyed and unkeyed.
  DDBlt(&BackBuffer, 10, 10, 4, 2, s, 0, 0, 1);
  EXPECT_EQ("zabzcz", RowNums(&BackBuffer, 9, 10, 6));
  EXPECT_EQ("zdzzez", RowNums(&BackBuffer, 9, 11, 6));
  // Negative x: only the visible part, taken from further right.
  DDBlt(&BackBuffer, -2, 20, 4, 2, s, 0, 0, 1);
  EXPECT_EQ("zcz", RowNums(&BackBuffer, 0, 20, 3));
  // Right and bottom edges: nothing written past the surface (no crash), the rest drawn.
  DDBlt(&BackBuffer, 638, 478, 4, 2, s, 0, 0, 1);
  EXPECT_EQ("ab", RowNums(&BackBuffer, 638, 478, 2));
  EXPECT_EQ("dz", RowNums(&BackBuffer, 638, 479, 2));
  // Top edge.
  DDBlt(&BackBuffer, 30, -1, 4, 2, s, 0, 0, 1);
  EXPECT_EQ("dzze", RowNums(&BackBuffer, 30, 0, 4));
}

TEST_P(PersonalityTest, UnkeyedCopyShowsTheTransparentColour) {
  DDSURFACEDATA* s = Sheet({"a.b"});
  DDClear(&BackBuffer, 26);
  DDBlt(&BackBuffer, 0, 0, 3, 1, s, 0, 0, 0);
  // The hole shows the transparent colour (palette entry 0) in every mode.
  EXPECT_EQ("a.b", RowNums(&BackBuffer, 0, 0, 3));
}

TEST_P(PersonalityTest, FillsClipAtEveryEdge) {
  struct Case {
    int x, y, w, h;
    int probeX, probeY;
    bool filled;
  };
  const Case cases[] = {
      {-5, 0, 10, 1, 0, 0, true},       // a negative start becomes 0
      {-5, 0, 10, 1, 9, 0, true},       // ... and keeps its width
      {-5, 0, 10, 1, 10, 0, false},
      {635, 5, 10, 1, 639, 5, true},    // the far edge is cut
      {0, 478, 1, 10, 0, 479, true},
      {-3, -3, 700, 600, 639, 479, true},  // both at once: nothing past the surface
      {100, 100, 0, 5, 100, 100, false},
  };
  for (const Case& c : cases) {
    DDClear(&BackBuffer, 26);
    DDFillRect(&BackBuffer, c.x, c.y, c.w, c.h, 3);
    EXPECT_EQ(c.filled ? 3 : 26, PalNumAt(&BackBuffer, c.probeX, c.probeY)) << c.x << "," << c.y << "," << c.w;
  }
}

TEST_P(PersonalityTest, PutPixelAndCircle) {
  DDClear(&BackBuffer, 26);
  DDPutPixel(&BackBuffer, 639, 479, 4);
  DDPutPixel(&BackBuffer, 640, 479, 5);  // outside: nothing
  EXPECT_EQ(4, PalNumAt(&BackBuffer, 639, 479));
  DDDrawCircle(&BackBuffer, 50, 50, 1, 2);
  // Radius 1: the eight points of the first step only (four distinct ones).
  EXPECT_EQ(2, PalNumAt(&BackBuffer, 51, 50));
  EXPECT_EQ(2, PalNumAt(&BackBuffer, 50, 49));
  EXPECT_EQ(26, PalNumAt(&BackBuffer, 50, 50));
}

// Circles inside, across each edge and centred off the surface: on
// DirectDraw the part on the surface, pixel for pixel, of the same circle
// drawn whole on a larger surface.
TEST_P(PersonalityTest, ClippedCirclesAreTheWindowOfWholeOnes) {
  if (GetParam().useD3D) GTEST_SKIP() << "Direct3D plots through fills";
  constexpr int kOffset = 500;
  DDSURFACEDATA whole;
  ASSERT_TRUE(DDCreateSurface(&whole, 1600, 1400, 0, 0, 0, 0, 0));
  struct Case {
    int cx, cy, r;
  };
  const Case cases[] = {{320, 240, 1},  {320, 240, 57}, {3, 240, 20},  {636, 240, 20},
                        {320, 2, 20},   {320, 477, 20}, {-10, -10, 30}, {650, 490, 25}, {320, 240, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " r " << c.r);
    DDClear(&BackBuffer, 26);
    DDDrawCircle(&BackBuffer, c.cx, c.cy, c.r, 9);
    DDClear(&whole, 26);
    DDDrawCircle(&whole, c.cx + kOffset, c.cy + kOffset, c.r, 9);
    SoftSurface* clipped = BackBuffer.lpDDraw->lpSurface;
    SoftSurface* full = whole.lpDDraw->lpSurface;
    const size_t rowBytes = static_cast<size_t>(clipped->Width()) * clipped->BytesPerPixel();
    int rowsDiffering = 0;
    for (int y = 0; y < clipped->Height(); ++y) {
      const std::uint8_t* window = full->Bits() + (static_cast<size_t>(y + kOffset) * full->Width() + kOffset) *
                                                      static_cast<size_t>(full->BytesPerPixel());
      rowsDiffering += std::memcmp(clipped->Bits() + y * rowBytes, window, rowBytes) != 0;
    }
    EXPECT_EQ(0, rowsDiffering);
  }
  DDReleaseSurface(&whole);
}

TEST_P(PersonalityTest, PaletteNumbersToDeviceColours) {
  const Personality p = GetParam();
  if (p.useD3D) {
    EXPECT_EQ(0u, PalNumToRGB(0));  // the transparent value, not entry 0's colour
    EXPECT_EQ(0xFF000000u | TestColour(7), PalNumToRGB(7));
    EXPECT_EQ(0u, PalNumToRGB(256));
  } else if (p.bpp == 8) {
    EXPECT_EQ(7u, PalNumToRGB(7));
    EXPECT_EQ(0u, PalNumToRGB(0));
  } else {
    EXPECT_EQ(TestColour(7), PalNumToRGB(7));
    EXPECT_EQ(TestColour(0), PalNumToRGB(0));
  }
}

TEST_P(PersonalityTest, TransparentColourComesFromTheTopLeftPixel) {
  const Personality p = GetParam();
  if (p.useD3D) {
    EXPECT_EQ(0xFF000000u | TestColour(0), lpDTCon->dwOpaqueKey);
    EXPECT_EQ(0u, DDConfig.dwColorKey);
  } else if (p.bpp == 8) {
    EXPECT_EQ(0u, DDConfig.dwColorKey);
  } else {
    EXPECT_EQ(TestColour(0), DDConfig.dwColorKey);
    DDSetTransmit(255, 0, 255);
    EXPECT_EQ(0x00FF00FFu, DDConfig.dwColorKey);
    DDSetTransmit(255, 128, 0);
    EXPECT_EQ(0x00FF8000u, DDConfig.dwColorKey);
  }
}

TEST_P(PersonalityTest, StretchSamplingFollowsEachPath) {
  // 4 source pixels stretched to 6 and shrunk to 3.
  DDSURFACEDATA* s = Sheet({"abcd"});
  DDClear(&BackBuffer, 26);
  DDBltStretch(&BackBuffer, 0, 0, 6, 1, s, 0, 0, 4, 1, 1);
  DDBltStretch(&BackBuffer, 0, 1, 3, 1, s, 0, 0, 4, 1, 1);
  if (GetParam().useD3D) {
    // Quad path: floor(sx + (i + 0.5) * sw / w).
    EXPECT_EQ("abbcdd", RowNums(&BackBuffer, 0, 0, 6));
    EXPECT_EQ("acd", RowNums(&BackBuffer, 0, 1, 3));
  } else {
    // DirectDraw: floor(i * sw / w) from the source start.
    EXPECT_EQ("aabccd", RowNums(&BackBuffer, 0, 0, 6));
    EXPECT_EQ("abc", RowNums(&BackBuffer, 0, 1, 3));
  }
  // A zero source width draws nothing.
  DDClear(&BackBuffer, 26);
  DDBltStretch(&BackBuffer, 0, 0, 6, 1, s, 0, 0, 0, 1, 1);
  EXPECT_EQ("zzz", RowNums(&BackBuffer, 0, 0, 3));
}

TEST_P(PersonalityTest, MirroredCellsFlipInPlace) {
  // Two 3-pixel cells.
  if (GetParam().useD3D) {
    // Direct3D: a linked record draws its link's texture flipped per cell.
    DDSURFACEDATA* base = Sheet({"abcdef"});
    extra_.emplace_back();
    DDSURFACEDATA* mirror = &extra_.back();
    ASSERT_EQ(0, DDCreateSurfaceFromFile(mirror, "sheet.bmp", 1, 32, 0, 0, 1, 0, 3, 0, 0));
    mirror->lpLink = base;
    EXPECT_EQ(nullptr, mirror->lpDT->lpTexture);
    DDClear(&BackBuffer, 26);
    DDBlt(&BackBuffer, 0, 0, 3, 1, mirror, 3, 0, 1);
    EXPECT_EQ("fed", RowNums(&BackBuffer, 0, 0, 3));
    // A part of a cell: the same part of the flipped cell.
    DDBlt(&BackBuffer, 0, 1, 2, 1, mirror, 0, 0, 1);
    EXPECT_EQ("cb", RowNums(&BackBuffer, 0, 1, 2));
    // Releasing the linked record leaves its link's texture alive.
    DDReleaseSurface(mirror);
    EXPECT_NE(nullptr, base->lpDT->lpTexture);
  } else {
    // DirectDraw: the mirror surface holds the flipped cells itself.
    DDSURFACEDATA* mirror = Sheet({"abcdef"}, 3);
    EXPECT_EQ("cbafed", RowNums(mirror, 0, 0, 6));
  }
}

INSTANTIATE_TEST_SUITE_P(Gfx, PersonalityTest, testing::Values(kD3D32, kDD8, kDD32), PersonalityName);

// The DirectDraw copy against the plain per-pixel copy: random pictures
// with key-coloured pixels (whatever their other bits), random rectangles
// inside both surfaces, same size and stretched, keyed and not.
class DirectDrawCopyTest : public testing::TestWithParam<Personality> {};

TEST_P(DirectDrawCopyTest, MatchesThePlainCopy) {
  GfxEnv env(GetParam());
  ASSERT_TRUE(env.ok);
  std::uint32_t state = 99;
  auto next = [&] {
    state = state * 214013u + 2531011u;
    return state >> 8;
  };
  DDSURFACEDATA src, dst;
  ASSERT_TRUE(DDCreateSurface(&src, 97, 61, 1, 0, 0, 0, 0));
  ASSERT_TRUE(DDCreateSurface(&dst, 83, 59, 0, 0, 0, 0, 0));
  SoftSurface* s = src.lpDDraw->lpSurface;
  SoftSurface* d = dst.lpDDraw->lpSurface;
  const std::uint32_t key = s->colorKey;
  for (int round = 0; round < 200; ++round) {
    for (int y = 0; y < s->Height(); ++y) {
      for (int x = 0; x < s->Width(); ++x) {
        const std::uint32_t p = next() % 4 == 0 ? (key & 0xFFFFFF) | (next() << 24) : next() ^ (next() << 16);
        if (s->BitsPerPixel() == 8) s->Row8(y)[x] = static_cast<std::uint8_t>(next() % 4 == 0 ? key : p);
        else s->Row32(y)[x] = p;
      }
    }
    for (int y = 0; y < d->Height(); ++y) {
      for (int x = 0; x < d->Width(); ++x) {
        if (d->BitsPerPixel() == 8) d->Row8(y)[x] = static_cast<std::uint8_t>(next());
        else d->Row32(y)[x] = next();
      }
    }
    std::unique_ptr<SoftSurface> expected(SoftSurface::Create(d->Width(), d->Height(), d->BitsPerPixel()));
    expected->CopyFrom(*d);
    const int w = 1 + static_cast<int>(next() % 80), h = 1 + static_cast<int>(next() % 50);
    const bool stretched = round % 2 == 1;
    const int sw = stretched ? 1 + static_cast<int>(next() % 90) : w;
    const int sh = stretched ? 1 + static_cast<int>(next() % 60) : h;
    const int x = static_cast<int>(next() % (d->Width() - w + 1)), y = static_cast<int>(next() % (d->Height() - h + 1));
    const int sx = static_cast<int>(next() % (s->Width() - sw + 1)), sy = static_cast<int>(next() % (s->Height() - sh + 1));
    const int keyed = static_cast<int>(next() % 2);
    DDBltStretch(&dst, x, y, w, h, &src, sx, sy, sw, sh, keyed);
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        const int px = sx + static_cast<int>(static_cast<long long>(i) * sw / w);
        const int py = sy + static_cast<int>(static_cast<long long>(j) * sh / h);
        if (s->BitsPerPixel() == 8) {
          const std::uint8_t p = s->Row8(py)[px];
          if (!keyed || p != (key & 0xFF)) expected->Row8(y + j)[x + i] = p;
        } else {
          const std::uint32_t p = s->Row32(py)[px];
          if (!keyed || ((p ^ key) & 0xFFFFFF) != 0) expected->Row32(y + j)[x + i] = p;
        }
      }
    }
    ASSERT_EQ(0, std::memcmp(expected->Bits(), d->Bits(), d->SizeBytes())) << "round " << round;
  }
  DDReleaseSurface(&src);
  DDReleaseSurface(&dst);
}

INSTANTIATE_TEST_SUITE_P(Gfx, DirectDrawCopyTest, testing::Values(kDD8, kDD32), PersonalityName);

}  // namespace
