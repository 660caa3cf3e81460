// The draw effects that move or recolour the sprite, checked by pixels on a
// quartered 32 x 32 sprite (top left 'b', top right 'c', bottom left 'd',
// bottom right 'e') at size factors 1 and 2, on the Direct3D 32-bit and
// DirectDraw 8-bit personalities: burst, rotation B, rotation in depth,
// circle, lens, tint, mosaic and blur.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw_fx_fixture.h"
#include "media/gfx/colour_effects.h"

namespace {

using namespace drawfx;

constexpr int kTL = 2, kTR = 3, kBL = 4, kBR = 5, kBackSide = 6;

// Effects: 1 burst 5, 2 rotation B 180, 3 rotation B 90, 4 flip phase 8,
// 5 flip phase 24, 6 circle radius 8, 7 lens depth 8, 8 lens depth 8 moved
// 8 right, 9 tint 0x107 level 2, 10 tint 7 level 2, 11 tint level 0,
// 12 mosaic 8, 13 blur 2, 14 tint 31 level 2, 15 rotation A 180, 16 a lens
// of hostile size and offsets.
const std::vector<EffectEntry> kEffects = {
    {1, {100, 5, 5, 0, 0}},      {8, {100, 180, 180, 0, 0}}, {8, {100, 90, 90, 0, 0}},
    {9, {100, 8, 8, 0, 0}},      {9, {100, 24, 24, 0, 0}},   {10, {100, 8, 8, 1, 0}},
    {12, {100, 8, 8, 0, 0}},     {12, {100, 8, 8, 8, 0}},    {13, {100, 2, 2, 0x107, 0}},
    {13, {100, 2, 2, 7, 0}},     {13, {100, 0, 0, 7, 0}},    {15, {100, 8, 8, 0, 0}},
    {16, {100, 2, 2, 0, 0}},     {13, {100, 2, 2, 31, 0}},   {7, {100, 180, 180, 0, 0}},
    {12, {100, 100000, 100000, 2000000000, -2000000000}},
};

std::vector<std::string> Quartered() {
  std::vector<std::string> rows;
  for (int y = 0; y < 32; ++y) rows.push_back(y < 16 ? std::string(16, 'b') + std::string(16, 'c')
                                                     : std::string(16, 'd') + std::string(16, 'e'));
  return rows;
}

// Columns alternating 'b' and 'c'.
std::vector<std::string> Stripes() {
  std::string row;
  for (int x = 0; x < 32; ++x) row += x % 2 ? 'c' : 'b';
  return std::vector<std::string>(32, row);
}

class DrawEffectShapes : public DrawFxFixture {
 protected:
  const std::vector<EffectEntry>& Effects() const override { return kEffects; }
  std::vector<std::string> SpriteRows() const override { return Quartered(); }

  void SetUp() override {
    DrawFxFixture::SetUp();
    backSide_ = Sheet(std::vector<std::string>(32, std::string(32, 'f')));
    source_.chosenOpposite = backSide_;
  }
  void UseSprite(const std::vector<std::string>& rows) {
    sheet_ = Sheet(rows);
    source_.imageA = source_.imageA2 = source_.chosen = sheet_;
  }
  // Draws the effect's first frame at size factor f.
  void Draw(int effect, int f) {
    Size(f);
    chara_.StartDrawEffect(effect, 0, 0);
    EXPECT_EQ(Frame(), 0);
  }
  std::string Row(int x, int y, int count) { return gfxtest::RowNums(&BackBuffer, x, y, count); }

  DDSURFACEDATA* backSide_ = nullptr;
};

TEST_P(DrawEffectShapes, BurstThrowsTheQuartersOutByTheScaledDistance) {
  for (int f : {1, 2}) {
    SCOPED_TRACE(f);
    Draw(1, f);
    const int g = 5 * f, q = 16 * f;
    struct Point {
      int x, y, colour;
    } points[] = {
        {L - g, T - g, kTL},          {L - g - 1, T - g, kBack},        {L - g + q - 1, T - g + q - 1, kTL},
        {L - g + q, T - g, kBack},    {L + q + g, T - g, kTR},          {L + q + g - 1, T - g, kBack},
        {L - g, T + q + g, kBL},      {L + 2 * q + g - 1, T + 2 * q + g - 1, kBR},
        {L + 2 * q + g, T + 2 * q + g - 1, kBack}, {L + q, T + q, kBack},
    };
    for (const Point& p : points) EXPECT_EQ(At(p.x, p.y), p.colour) << p.x - L << ", " << p.y - T;
  }
}

// Rotation B turns about the drawn centre by the unscaled angle; under
// Direct3D rotation A is the same drawing.
TEST_P(DrawEffectShapes, RotationBTurnsAboutTheCentre) {
  struct Case {
    int effect;
    int corners[4];  // top left, top right, bottom left, bottom right
  } cases[] = {{2, {kBR, kBL, kTR, kTL}}, {3, {kBL, kTL, kBR, kTR}}};
  for (const Case& k : cases) {
    for (int f : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "effect " << k.effect << " size " << f);
      Draw(k.effect, f);
      const int w = 32 * f, m = 3;
      EXPECT_EQ(At(L + m, T + m), k.corners[0]);
      EXPECT_EQ(At(L + w - 1 - m, T + m), k.corners[1]);
      EXPECT_EQ(At(L + m, T + w - 1 - m), k.corners[2]);
      EXPECT_EQ(At(L + w - 1 - m, T + w - 1 - m), k.corners[3]);
      EXPECT_EQ(At(L - 2, T + m), kBack);
      EXPECT_EQ(At(L + w + 1, T + w - 1 - m), kBack);
    }
  }
  if (D3D()) {
    Draw(15, 2);
    EXPECT_EQ(At(L + 3, T + 3), kBR);
    EXPECT_EQ(At(L + 60, T + 60), kTL);
  }
}

// The card narrows to its centre line by the phase (never scaled) and shows
// the opposite image in the back half turn.
TEST_P(DrawEffectShapes, RotationInDepthNarrowsAndShowsTheBack) {
  struct Case {
    int effect, f;
    int first, last;  // the drawn columns' offsets from L
    int colour;       // at the first column's top
  } cases[] = {{4, 1, 8, 23, kTL}, {5, 1, 7, 24, kBackSide}, {4, 2, 8, 55, kTL}, {5, 2, 24, 39, kTL}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "effect " << k.effect << " size " << k.f);
    Draw(k.effect, k.f);
    EXPECT_EQ(At(L + k.first - 1, T + 2), kBack);
    EXPECT_EQ(At(L + k.first, T + 2), k.colour);
    EXPECT_EQ(At(L + k.last, T + 32 * k.f - 1), k.colour == kTL ? kBR : kBackSide);
    EXPECT_EQ(At(L + k.last + 1, T + 2), kBack);
  }
}

TEST_P(DrawEffectShapes, CircleShowsTheDiscOfTheScaledRadius) {
  for (int f : {1, 2}) {
    SCOPED_TRACE(f);
    Draw(6, f);
    const int cx = L + 16 * f, cy = T + 16 * f, r = 8 * f;
    EXPECT_EQ(At(cx, cy), kBR);
    EXPECT_EQ(At(cx - 2, cy - 2), kTL);
    EXPECT_EQ(At(cx + r - 2, cy), kBR);
    EXPECT_EQ(At(cx - r + 1, cy - 1), kTL);
    EXPECT_EQ(At(cx + r + 1, cy), kBack);
    EXPECT_EQ(At(cx, cy - r - 2), kBack);
    EXPECT_EQ(At(L + 1, T + 1), kBack);  // the sprite's corner lies outside the disc
  }
}

// The lens disc around the sprite's centre (moved by P1 x f), magnifying:
// near the centre it shows the centre's pixels; what lies around the copy
// in the work surface never shows.
TEST_P(DrawEffectShapes, LensMagnifiesAroundItsCentre) {
  struct Case {
    int effect, f, ox;
  } cases[] = {{7, 1, 0}, {7, 2, 0}, {8, 1, 8}, {8, 2, 16}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "effect " << k.effect << " size " << k.f);
    // Leftovers of another drawing in the work surfaces.
    for (int n = 67; n <= 70; ++n) DDFillRect(&SurfaceTable[n], 0, 0, 1024, 1024, 9);
    Draw(k.effect, k.f);
    const int cx = L + 16 * k.f + k.ox, cy = T + 16 * k.f;
    const int R = static_cast<int>(std::sqrt(2.0) * (16 * k.f + k.ox));
    EXPECT_EQ(At(cx, cy), kBR);
    EXPECT_EQ(At(cx + 1, cy - 1), kBR);  // magnified: the centre's pixel spreads
    EXPECT_EQ(At(cx - 6 * k.f, cy - 6 * k.f), k.ox ? kTR : kTL);
    EXPECT_EQ(At(cx + 6 * k.f, cy + 6 * k.f), kBR);
    EXPECT_EQ(At(cx - R - 1, cy), kBack);  // outside the disc
    EXPECT_EQ(At(cx, cy + R + 1), kBack);
    for (int y = T - 80; y < T + 150; ++y)
      for (int x = L - 80; x < L + 150; ++x) ASSERT_NE(At(x, y), 9) << x - L << ", " << y - T;
  }
}

// A scaled lens takes f times the truncated value as its strength: a value
// of 8.75 draws as 8 does at size factor 2 (strength 16, not 17).
TEST_P(DrawEffectShapes, ScaledLensDropsTheFractionBeforeScaling) {
  auto picture = [&](double value) {
    Size(2);
    chara_.StartDrawEffect(7, 0, 0);
    chara_.drawEffect.current = value;
    Frame();
    std::string rows;
    for (int y = T - 40; y < T + 104; ++y) rows += Row(L - 40, y, 144) + "\n";
    return rows;
  };
  const std::string whole = picture(8.0);
  EXPECT_EQ(picture(8.75), whole);
  EXPECT_NE(picture(8.5 + 0.5), whole) << "the strength must show in the picture";
}

// Offsets and a depth near the integer limits: sizes saturate or wrap,
// nothing traps, and the cleared square stays bounded.
TEST_P(DrawEffectShapes, HostileLensValuesDrawWithoutFault) {
  for (int f : {1, 2, -1}) {
    SCOPED_TRACE(f);
    Draw(16, f);
  }
}

TEST_P(DrawEffectShapes, TintTakesTheLowByteOfItsColourAndDrawsNothingAtLevel0) {
  Draw(10, 1);
  const std::string byNumber = Row(L - 2, T + 2, 36) + Row(L - 2, T + 30, 36);
  Draw(9, 1);
  EXPECT_EQ(Row(L - 2, T + 2, 36) + Row(L - 2, T + 30, 36), byNumber);
  const int tinted = At(L + 2, T + 2), tintedCorner = At(L + 31, T + 31);
  EXPECT_NE(tinted, kTL);
  EXPECT_NE(tinted, kBack);
  EXPECT_EQ(At(L - 1, T + 2), kBack);
  EXPECT_EQ(At(L + 32, T + 2), kBack);
  // Scaled: the copy in the work surface, tinted the same.
  Draw(10, 2);
  EXPECT_EQ(At(L + 2, T + 2), tinted);
  EXPECT_EQ(At(L + 63, T + 63), tintedCorner);
  EXPECT_EQ(At(L + 64, T + 2), kBack);
  Draw(11, 1);
  EXPECT_EQ(At(L + 2, T + 2), kBack);
}

// Mosaic blocks take their top-left pixel; the block size is not scaled.
TEST_P(DrawEffectShapes, MosaicBlocksOfTheUnscaledSize) {
  UseSprite(Stripes());
  for (int f : {1, 2}) {
    SCOPED_TRACE(f);
    Draw(12, f);
    const int w = 32 * f;
    EXPECT_EQ(Row(L, T + 1, w), std::string(static_cast<std::size_t>(w), 'b'));
    EXPECT_EQ(Row(L, T + w - 1, w), std::string(static_cast<std::size_t>(w), 'b'));
    EXPECT_EQ(At(L - 1, T + 1), kBack);
    EXPECT_EQ(At(L + w, T + 1), kBack);
    EXPECT_EQ(At(L + 1, T + w), kBack);
  }
}

// Blur mixes neighbouring columns; in 8-bit colour it is a tint toward
// palette colour 31 at the same level.
TEST_P(DrawEffectShapes, BlurMixesOrBecomesATintIn8BitColour) {
  UseSprite(Stripes());
  for (int f : {1, 2}) {
    SCOPED_TRACE(f);
    const int w = 32 * f;
    Draw(13, f);
    if (Is8()) {
      const std::string blurred = Row(L - 1, T + 3, w + 2);
      Draw(14, f);
      EXPECT_EQ(blurred, Row(L - 1, T + 3, w + 2));
      EXPECT_NE(At(L + 2, T + 3), kTL);
    } else {
      // Mixed colours are in no palette entry.
      EXPECT_EQ(At(L + 8, T + 8), -1);
      EXPECT_EQ(At(L + 9, T + 8), -1);
      EXPECT_EQ(At(L - 3, T + 8), kBack);
      EXPECT_EQ(At(L + w + 2, T + 8), kBack);
    }
  }
}

// The colour change with a pair that changes nothing (white, modulate)
// takes the other paths: copies into work surfaces and, under Direct3D,
// the second stage of lens, mosaic and blur. Each draws the same picture
// as the plain path.
TEST_P(DrawEffectShapes, ANeutralColourPairDrawsTheSamePicture) {
  const int effects[] = {1, 2, 6, 7, 8, 10, 12, 13};
  for (int effect : effects) {
    for (int f : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "effect " << effect << " size " << f);
      std::vector<std::string> pictures;
      for (int change : {0, 1}) {
        source_.colourChange = change;
        source_.colourPair[0] = static_cast<std::int32_t>(0xFFFFFFFFu);
        source_.colourPair[1] = D3DTOP_MODULATE;
        Draw(effect, f);
        std::string rows;
        for (int y = T - 40; y < T + 110; ++y) rows += Row(L - 40, y, 150) + "\n";
        pictures.push_back(rows);
      }
      EXPECT_EQ(pictures[0], pictures[1]);
    }
  }
  source_.colourChange = 0;
}

INSTANTIATE_TEST_SUITE_P(Personalities, DrawEffectShapes, testing::Values(gfxtest::kD3D32, gfxtest::kDD8),
                         gfxtest::PersonalityName);

}  // namespace
