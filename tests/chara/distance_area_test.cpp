// The display of a distance condition's area: skipped for a character that
// is not drawn unless the condition shows it anyway, and a large circle
// under DirectDraw drawn as the 64-pixel circle of a work image stretched
// to its size.
#include <gtest/gtest.h>

#include "../gfx/fx_fixture.h"
#include "chara/cpu_chara.h"
#include "chara/distance_span.h"
#include "data/event/condition.h"
#include "media/gfx/fill.h"
#include "media/gfx/surface_table.h"

namespace {

constexpr int kBack = 12;
constexpr int kColour0 = 208;  // the palette number of area colour 0
constexpr int kCx = 320, kCy = 240;

class DistanceAreaTest : public fxtest::FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    for (int n = 67; n <= 68; ++n) SurfaceTable[n] = *Empty(640, 480);
    chara_.present = 1;
    chara_.drawWidth = chara_.drawHeight = 32;
    chara_.screenLeft = kCx - 16;
    chara_.screenTop = kCy - 16;
  }
  void TearDown() override {
    for (int n = 67; n <= 68; ++n) SurfaceTable[n] = DDSURFACEDATA();
    FxTest::TearDown();
  }
  static cEdCond Area(int shape, int dots) {
    cEdCond c;
    c.kind = 7;
    c.compared = 1;  // shown
    c.shape = static_cast<std::uint8_t>(shape);
    c.sourceVarIndex = static_cast<std::int16_t>(dots);
    return c;
  }
  bool Draw(const cEdCond& cond) {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, kBack);
    return DrawDistanceArea(&BackBuffer, chara_, cond, 0);
  }
  int At(int x, int y) { return gfxtest::PalNumAt(&BackBuffer, x, y); }

  cCpuChara chara_;
};

TEST_P(DistanceAreaTest, ACharacterNotDrawnShowsNoAreaUnlessAsked) {
  cEdCond cond = Area(0, 40);
  chara_.def.transparent = 1;
  EXPECT_FALSE(Draw(cond));
  EXPECT_EQ(At(kCx - 16 - 40, 100), kBack);
  cond.sourceSubject = 1;  // shown when hidden
  EXPECT_TRUE(Draw(cond));
  EXPECT_EQ(At(kCx - 16 - 40, 100), kColour0);
}

TEST_P(DistanceAreaTest, LargeCirclesUnderDirectDrawAreStretchedFromTheWorkImage) {
  struct Case {
    int radius;
    bool stretched;
  } cases[] = {{64, false}, {100, !D3D()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius);
    EXPECT_TRUE(Draw(Area(6, c.radius)));
    EXPECT_EQ(At(kCx, kCy - c.radius), kColour0);
    // The stretched circle's line is thicker than one pixel at its top.
    EXPECT_EQ(At(kCx, kCy - c.radius + 1), c.stretched ? kColour0 : kBack);
    EXPECT_EQ(At(kCx, kCy), kBack);
  }
}

INSTANTIATE_TEST_SUITE_P(Personalities, DistanceAreaTest,
                         testing::Values(gfxtest::kD3D32, gfxtest::kDD8, gfxtest::kDD32), gfxtest::PersonalityName);

}  // namespace
