// Character draw effects on small synthetic sprites, checked by pixels on
// the Direct3D 32-bit and DirectDraw 8-bit personalities: blink and
// translucent intervals, the wave's phase, zoom sizes, split strips,
// rotation A of a scaled sprite, effects ending without drawing, the
// defeat displays and the carried-item indicator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_fx_fixture.h"
#include "kit/game.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/data_context.h"
#include "data/system/system_data.h"
#include "chara/sprite_source.h"
#include "media/gfx/fill.h"
#include "media/gfx/surface_table.h"

namespace {

using namespace drawfx;

constexpr int kSprite = 2;  // the sprite's colour ('b')

// Effects: 1 blink 3, 2 blink 0, 3 translucent 3, 4 wave, 5 zoom 64,
// 6 zoom 16, 7 zoom 32, 8 split P1 4, 9 split P1 3, 10 split P1 0,
// 11 rotation A 45 degrees, 12 a short zoom (0.1 s).
const std::vector<EffectEntry> kEffects = {
    {6, {100, 3, 0, 0, 0}},  {6, {100, 0, 0, 0, 0}},  {14, {100, 3, 0, 0, 0}}, {4, {100, 4, 4, 2, 2}},
    {11, {100, 64, 64, 0, 0}}, {11, {100, 16, 16, 0, 0}}, {11, {100, 32, 32, 0, 0}}, {2, {100, 4, 4, 4, 0}},
    {2, {100, 4, 4, 3, 0}},  {2, {100, 4, 4, 0, 0}},  {7, {100, 45, 45, 0, 0}}, {11, {1, 32, 40, 0, 0}},
};

class DrawEffectsTest : public DrawFxFixture {
 protected:
  const std::vector<EffectEntry>& Effects() const override { return kEffects; }
};

TEST_P(DrawEffectsTest, BlinkAndTranslucentIntervals) {
  struct Case {
    int effect;
    const char* shown;  // per frame from 1: 's' sprite, '.' nothing, 't' translucent
  } cases[] = {{1, "....sss...sss..."}, {2, ".s.s.s.s"}, {3, "tttt...ttt...ttt"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.effect);
    chara_.StartDrawEffect(k.effect, 0, 0);
    std::string seen;
    for (std::size_t i = 0; k.shown[i]; ++i) {
      EXPECT_EQ(Frame(), 0);
      const int p = At(L + 3, T + 3);
      seen += p == kBack ? '.' : p == kSprite ? 's' : 't';
    }
    EXPECT_EQ(seen, k.shown);
  }
}

TEST_P(DrawEffectsTest, FrozenBlinkMayFlipOnceButKeepsItsCounter) {
  chara_.StartDrawEffect(1, 0, 0);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(chara_.drawEffect.work1, 3);
  Frame(1);  // the counter reached the interval: shown now, counter 0
  EXPECT_EQ(chara_.drawEffect.work2, 1);
  EXPECT_EQ(chara_.drawEffect.work1, 0);
  const double value = chara_.drawEffect.counter;
  Frame(1);
  EXPECT_EQ(chara_.drawEffect.work1, 0);
  EXPECT_EQ(chara_.drawEffect.counter, value);
  EXPECT_EQ(At(L + 3, T + 3), kSprite);
}

TEST_P(DrawEffectsTest, WavePhaseWrapsAndFrozenFramesHoldIt) {
  chara_.StartDrawEffect(4, 0, 0);
  chara_.drawEffect.work1 = 358;
  std::vector<int> phases;
  for (int i = 0; i < 3; ++i) {
    Frame();
    phases.push_back(chara_.drawEffect.work1);
  }
  EXPECT_EQ(phases, (std::vector<int>{359, 0, 1}));
  Frame(1);
  EXPECT_EQ(chara_.drawEffect.work1, 1);
  chara_.AdvanceDrawEffect(0);  // not drawn: the phase still moves
  EXPECT_EQ(chara_.drawEffect.work1, 2);
}

TEST_P(DrawEffectsTest, ZoomSizes) {
  struct Case {
    int effect, inside, outside;  // offsets from (L, T) of the first sprite pixel and of the one before it
    int far;                      // the last sprite pixel's offset
  } cases[] = {{5, -16, -17, 47}, {6, 8, 7, 23}, {7, 0, -1, 31}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.effect);
    chara_.StartDrawEffect(k.effect, 0, 0);
    Frame();
    EXPECT_EQ(At(L + k.inside, T + k.inside), kSprite);
    EXPECT_EQ(At(L + k.outside, T + k.outside), kBack);
    EXPECT_EQ(At(L + k.far, T + k.far), kSprite);
    EXPECT_EQ(At(L + k.far + 1, T + k.far + 1), kBack);
  }
}

TEST_P(DrawEffectsTest, SplitStripSizes) {
  chara_.drawHeight = 30;
  struct Case {
    int effect, firstChange;  // the first row whose strip moves the other way (30: none)
  } cases[] = {{8, 8}, {9, 10}, {10, 30}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.effect);
    chara_.StartDrawEffect(k.effect, 0, 0);
    Frame();
    const int first = At(L + 2, T);
    int change = 30;
    for (int y = 1; y < 30; ++y) {
      if (At(L + 2, T + y) != first) {
        change = y;
        break;
      }
    }
    EXPECT_EQ(change, k.firstChange);
  }
}

TEST_P(DrawEffectsTest, RotationAOfADoubleSizeSprite) {
  Size(2);
  chara_.StartDrawEffect(11, 0, 0);
  Frame();
  const int cx = L + 32, cy = T + 32;
  EXPECT_EQ(At(cx, cy), kSprite);
  // A 32 x 32 cell turned by 45 degrees is a diamond 45 wide, stretched to 90.
  EXPECT_EQ(At(cx - 40, cy), kSprite);
  EXPECT_EQ(At(cx, cy - 40), kSprite);
  EXPECT_EQ(At(cx - 46, cy), kBack);
  EXPECT_EQ(At(cx - 30, cy - 30), kBack);  // a corner of the square stays empty
}

TEST_P(DrawEffectsTest, AnEffectEndsWhileNotDrawn) {
  chara_.StartDrawEffect(12, 0, 0);
  int frames = 0;
  while (chara_.drawEffect.number != 0 && frames < 100) {
    chara_.AdvanceDrawEffect(0);
    ++frames;
  }
  EXPECT_EQ(chara_.drawEffect.number, 0);
  EXPECT_GT(frames, 1);
  EXPECT_LT(frames, 20);
  // Frozen steps never end it.
  chara_.StartDrawEffect(12, 0, 0);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(chara_.AdvanceDrawEffect(1), 0);
  EXPECT_EQ(chara_.drawEffect.number, 12);
}

TEST_P(DrawEffectsTest, DefeatDisplays) {
  Game.m_nFrameRate = 60;
  // A computer character without a defeat effect ends at once; with one,
  // when it ends.
  chara_.drawEffect.number = 0;
  EXPECT_EQ(chara_.DrawDefeated(&BackBuffer, 0), 1);
  chara_.StartDrawEffect(12, 0, 0);
  int frames = 1;
  while (chara_.DrawDefeated(&BackBuffer, 0) == 0 && frames < 100) ++frames;
  EXPECT_GT(frames, 1);
  EXPECT_LT(frames, 20);
  // The player's character: frame rate + 1 counted frames, frozen ones not counted.
  cCpuChara player;
  player.controlKind = 0;
  int counted = 0, result = 0;
  for (int i = 0; i < 200 && result == 0; ++i) {
    const int frozen = i % 3 == 0;
    result = player.DrawDefeated(&BackBuffer, frozen);
    if (!frozen) ++counted;
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(counted, 61);
}

TEST_P(DrawEffectsTest, CarriedItemIconShowsFrom64To96) {
  chara_.item.carried = 1;
  chara_.onScreen = 1;
  for (int i = 0; i < 63; ++i) chara_.ShowCarriedItemIcon(&BackBuffer);
  EXPECT_EQ(chara_.indicatorCounter, 63);
  chara_.ShowCarriedItemIcon(&BackBuffer);
  EXPECT_EQ(chara_.indicatorCounter, 64);
  for (int i = 0; i < 32; ++i) chara_.ShowCarriedItemIcon(&BackBuffer);
  EXPECT_EQ(chara_.indicatorCounter, 0);
  chara_.def.transparent = 1;
  chara_.ShowCarriedItemIcon(&BackBuffer);
  EXPECT_EQ(chara_.indicatorCounter, 0);
}

// Gauge rows: background 'c', value 'd', low value 'e', loss 'f', gain 'g'.
TEST_P(DrawEffectsTest, GaugeLayoutsAndTheShrinkingLoss) {
  struct Case {
    int height, row0, step;
  } cases[] = {{240, 208, 2}, {208, 128, 16}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.height);
    std::vector<std::string> rows(static_cast<std::size_t>(k.height), std::string(128, 'a'));
    const char letters[] = "cdefg";
    for (int i = 0; i < 5; ++i) {
      rows[static_cast<std::size_t>(k.row0 + i * k.step)] = std::string(128, letters[i]);
      rows[static_cast<std::size_t>(k.row0 + i * k.step + 1)] = std::string(128, letters[i]);
    }
    SurfaceTable[49] = *Sheet(rows);
    cCpuChara c;
    c.def.maxHp = 100;
    c.hp = 50;
    c.screenLeft = L;
    c.screenTop = T;
    c.drawWidth = 32;
    c.AddHp(-10, 0, 1);  // 40 of 100: a bar of 20, a loss of 5 beside it
    const int x = L + 16 - 25, y = T - 3;
    Clear();
    c.DrawHpGauge(&BackBuffer);
    EXPECT_EQ(At(x, y), 4);
    EXPECT_EQ(At(x + 19, y + 1), 4);
    EXPECT_EQ(At(x + 20, y), 6);
    EXPECT_EQ(At(x + 24, y), 6);
    EXPECT_EQ(At(x + 25, y), 3);
    EXPECT_EQ(At(x + 49, y), 3);
    EXPECT_EQ(At(x + 50, y), kBack);
    for (int i = 0; i < 30; ++i) c.DrawHpGauge(&BackBuffer);
    Clear();
    c.DrawHpGauge(&BackBuffer);  // 31 steps of 5/60 shrunk: 2 pixels left
    EXPECT_EQ(At(x + 21, y), 6);
    EXPECT_EQ(At(x + 22, y), 3);
    for (int i = 0; i < 30; ++i) c.DrawHpGauge(&BackBuffer);
    Clear();
    c.DrawHpGauge(&BackBuffer);  // the second minute shows the plain bar
    EXPECT_EQ(At(x + 20, y), 3);
    for (int i = 0; i < 57; ++i) c.DrawHpGauge(&BackBuffer);
    EXPECT_EQ(c.hpGauge.timer, 0);
    Clear();
    c.DrawHpGauge(&BackBuffer);
    EXPECT_EQ(At(x, y), kBack);
    // A defeated character's gauge is not drawn while its timer runs.
    c.AddHp(5, 0, 1);
    c.defeated = 1;
    c.DrawHpGauge(&BackBuffer);
    EXPECT_EQ(At(x, y), kBack);
    EXPECT_EQ(c.hpGauge.timer, 120);
    SurfaceTable[49] = DDSURFACEDATA();
  }
}

// The emblem image: number 17 at (32, 64) is 'c', number 14 at (0, 448) is 'd'.
TEST_P(DrawEffectsTest, EmblemsAndAHiddenCharacter) {
  std::vector<std::string> rows(480, std::string(64, 'a'));
  for (int y = 0; y < 32; ++y) {
    rows[static_cast<std::size_t>(64 + y)].replace(32, 32, std::string(32, 'c'));
    rows[static_cast<std::size_t>(448 + y)].replace(0, 32, std::string(32, 'd'));
  }
  DDSURFACEDATA* mark = Sheet(rows);
  SurfaceTable[43] = SurfaceTable[44] = *mark;
  chara_.def.markShown = 1;
  struct Case {
    int number, size, colour;
  } cases[] = {{17, 1, 3}, {14, 1, 4}, {17, 2, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.number << " size " << k.size);
    chara_.def.markNumber = static_cast<std::int16_t>(k.number);
    Size(k.size);
    Clear();
    chara_.DrawChara(&BackBuffer, 0);
    const int l = chara_.screenLeft, t = chara_.screenTop;
    EXPECT_EQ(At(l + 1, t + 1), k.colour);
    EXPECT_EQ(At(l + 32 * k.size - 1, t + 32 * k.size - 1), k.colour);
    EXPECT_EQ(At(l + 32 * k.size, t + 1), kBack);
  }
  chara_.def.markShown = 2;  // only exactly 1 shows it
  Clear();
  chara_.DrawChara(&BackBuffer, 0);
  EXPECT_EQ(At(chara_.screenLeft + 1, chara_.screenTop + 1), kBack);
  // Hidden: neither sprite nor emblem, but the effect runs out.
  chara_.def.markShown = 1;
  chara_.hidden = 1;
  chara_.StartDrawEffect(12, 0, 0);
  for (int i = 0; i < 30; ++i) {
    Clear();
    chara_.DrawChara(&BackBuffer, 0);
  }
  EXPECT_EQ(chara_.drawEffect.number, 0);
  EXPECT_EQ(At(chara_.screenLeft + 1, chara_.screenTop + 1), kBack);
  SurfaceTable[43] = SurfaceTable[44] = DDSURFACEDATA();
}

// Hit areas over the hero: the filled judge box under the body box's frame,
// the colour stepping every 8 drawings and back after 32; fixed in 8-bit
// colour with the fixed-colour switch.
TEST_P(DrawEffectsTest, HitAreaDisplays) {
  cSystemData system;
  DataContext context;
  context.systemData = &system;
  DataContextScope scope(context);
  for (int fixed = 0; fixed < 2; ++fixed) {
    SCOPED_TRACE(fixed);
    system.m_bPaletteCycle = fixed;
    cHero hero;
    hero.hidden = 1;
    hero.screenLeft = L;
    hero.screenTop = T;
    hero.drawInsetX = 2;
    hero.drawInsetY = 3;
    hero.bodyBox.offsetX = 1;
    hero.bodyBox.offsetY = 1;
    HitAreaDisplay judge, body;
    judge.kind = 0, judge.mode = 2, judge.palette = 20, judge.width = 10, judge.height = 10;
    body.kind = 1, body.mode = 1, body.palette = 40, body.width = 4, body.height = 4;
    hero.hitAreas = {judge, body};
    const bool held = fixed && Is8();
    for (int i = 0; i < 33; ++i) {
      Clear();
      hero.DrawAttachments(&BackBuffer, 0);
      const int step = held ? 0 : (i % 32) / 8;
      ASSERT_EQ(At(L + 2, T + 3), 20 + step) << i;
      ASSERT_EQ(At(L + 3, T + 4), 40 + step) << i;  // the frame's corner
      ASSERT_EQ(At(L + 4, T + 5), 20 + step) << i;  // inside the frame: the fill
      ASSERT_EQ(At(L + 12, T + 3), kBack) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Personalities, DrawEffectsTest, testing::Values(gfxtest::kD3D32, gfxtest::kDD8),
                         gfxtest::PersonalityName);

}  // namespace
