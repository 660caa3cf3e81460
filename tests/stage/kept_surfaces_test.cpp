// Numbered surfaces over a stage change: a background picture is read again
// only when what it was made from changed; kept or read again, it equals a
// picture loaded from nothing in the same state.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../gfx/gfx_fixture.h"
#include "media/gfx/gfx.h"
#include "media/gfx/restore.h"
#include "media/gfx/soft_surface.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"
#include "stage/kept_surfaces.h"

namespace {

using gfxtest::Personality;

// The one surface slot every case loads, changes and reloads; its info record and the palette
// entry the cases touch are put back after each case.
constexpr int kSlot = 55;

// Each test runs once per graphics personality listed in the instantiation at the end of the file,
// so kept and re-read pictures are compared under each back end.
class KeptSurfaces : public testing::TestWithParam<Personality> {
 protected:
  void SetUp() override {
    env_ = std::make_unique<gfxtest::GfxEnv>(GetParam());
    ASSERT_TRUE(env_->ok);
    SetupSurfaceInfoTable();
    // Two 48 x 16 eight-bit bitmaps whose indices differ: pixel i holds (3i) mod 7 in one.bmp and
    // (4i) mod 7 in two.bmp, so pixel 1 is 3 in one and 4 in the other, and naming the other file
    // gives a different picture.
    for (int picture = 0; picture < 2; ++picture) {
      std::vector<std::uint8_t> indices(48 * 16);
      for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>((i * (3 + picture)) % 7);
      env_->WriteFile(picture == 0 ? "one.bmp" : "two.bmp", gfxtest::Bmp8(48, 16, indices, gfxtest::TestPalette()));
    }
    CopyFixedText(SurfaceInfoTable[kSlot].szFileName, "one.bmp");
  }
  void TearDown() override { env_.reset(); }
  std::unique_ptr<gfxtest::GfxEnv> env_;
};

// What a loaded surface shows: its raw pixel bytes and its colour key, compared member by member.
struct Picture {
  std::vector<std::uint8_t> pixels;
  bool keyed = false;
  std::uint32_t key = 0;
  bool operator==(const Picture&) const = default;
};

// A slot with no pixel surface gives an empty Picture, so two such slots compare equal.
Picture PictureOf(DDSURFACEDATA* sd) {
  SoftSurface* s = DDSurfacePixels(sd);
  if (!s) return {};
  return Picture{std::vector<std::uint8_t>(s->Bits(), s->Bits() + s->SizeBytes()), s->hasColorKey, s->colorKey};
}

TEST_P(KeptSurfaces, APictureIsReadAgainOnlyWhenWhatItIsMadeFromChanged) {
  DDSURFACEDATA* slot = &SurfaceTable[kSlot];
  struct Case {
    const char* name;
    void (*change)();
    int kept;  // 1 kept, 0 read again, -1 either
  };
  const Case cases[] = {
      {"nothing", [] {}, 1},
      {"the palette", [] { Palette[3].peRed ^= 0x40; }, 1},
      {"the file named", [] { CopyFixedText(SurfaceInfoTable[kSlot].szFileName, "two.bmp"); }, 0},
      {"the memory kind", [] { SurfaceInfoTable[kSlot].nMemoryKind = 1; }, 0},
      {"the transparent colour", [] { DDSetTransmit(1, 2, 3); }, -1},
      {"the surface released", [] { DDReleaseSurface(&SurfaceTable[kSlot]); }, 0},
      {"the surface made again at its size",
       [] {
         DDReleaseSurface(&SurfaceTable[kSlot]);
         DDCreateSurface(&SurfaceTable[kSlot], 48, 16, 1, 0, 0, 0, 0);
       },
       0},
      {"the device lost and restored",
       [] {
         DDSimulateLoss();
         if (lpDTCon) DDRestoreSurface();
         else DDRestore();
       },
       -1},
  };
  // Snapshots taken before any case runs, so each case starts from the same record and palette.
  const DDSURFACEINFO record = SurfaceInfoTable[kSlot];
  const PALETTEENTRY entry3 = Palette[3];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int slots[] = {kSlot};
    // Each case starts from a full load recorded as the numbered set, so the serial read next
    // belongs to a freshly loaded surface.
    ASSERT_TRUE(DDLoadSurfaces(SurfaceTable, slots, 1));
    NoteNumberedLoaded({kSlot});
    // The serial names the live surface object; an unchanged serial after the keeping load means
    // the picture was kept rather than read again.
    const std::uint64_t before = LiveSurfaceSerial(slot);
    ASSERT_NE(0u, before);
    c.change();
    ASSERT_TRUE(LoadNumberedKeepingUnchanged({kSlot}));
    if (c.kept >= 0) EXPECT_EQ(c.kept == 1, LiveSurfaceSerial(slot) == before);
    const Picture got = PictureOf(slot);
    // A load from nothing in the same state is the reference: whether the keeping load kept or
    // re-read, its picture must match this one.
    ASSERT_TRUE(DDLoadSurfaces(SurfaceTable, slots, 1));
    EXPECT_TRUE(got == PictureOf(slot));
    SurfaceInfoTable[kSlot] = record;
    Palette[3] = entry3;
    // Restores the transparent colour from the palette bitmap, since one case changes it with
    // DDSetTransmit.
    ASSERT_TRUE(DDSetTransmit("bmp\\plt\\Palette.bmp"));  // the fixture's transparent colour
  }
}

INSTANTIATE_TEST_SUITE_P(Personalities, KeptSurfaces,
                         testing::Values(gfxtest::kD3D32, gfxtest::kDD8, gfxtest::kDD32), gfxtest::PersonalityName);

}  // namespace
