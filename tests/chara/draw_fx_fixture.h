// A character drawn with one draw-effect handler at a time onto the back
// buffer of a personality started headless: the four work surfaces, a
// synthetic 32 x 32 sprite sheet and the effect list the test gives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../gfx/fx_fixture.h"
#include "display/effect_db_fixture.h"
#include "chara/cpu_chara.h"
#include "chara/sprite_source.h"
#include "media/gfx/fill.h"
#include "media/gfx/surface_table.h"

namespace drawfx {

constexpr int kBack = 12;  // background colour of the back buffer
constexpr int L = 100, T = 100;

class DrawFxFixture : public fxtest::FxTest {
 protected:
  virtual const std::vector<EffectEntry>& Effects() const = 0;
  // The sprite's pixels ('.' transparent, 'a'.. palette numbers 1..).
  virtual std::vector<std::string> SpriteRows() const { return std::vector<std::string>(32, std::string(32, 'b')); }

  void SetUp() override {
    FxTest::SetUp();
    SetEffectLists(Effects(), {});
    for (int n = 67; n <= 70; ++n) SurfaceTable[n] = *Empty(n >= 69 ? 1024 : 640, n >= 69 ? 1024 : 480);
    SelectSheetSurfaces();
    sheet_ = Sheet(SpriteRows());
    source_.imageA = source_.imageA2 = source_.chosen = source_.chosenOpposite = sheet_;
    Size(1);
    chara_.controlKind = 1;
  }
  void TearDown() override {
    for (int n = 67; n <= 70; ++n) SurfaceTable[n] = DDSURFACEDATA();
    ClearEffectLists();
    FxTest::TearDown();
  }
  void Size(int f) {
    chara_.def.size = static_cast<std::int8_t>(f);
    chara_.screenLeft = L;
    chara_.screenTop = T;
    chara_.baseDrawWidth = chara_.baseDrawHeight = 32;
    chara_.drawWidth = chara_.drawHeight = 32 * f;
  }
  void Clear() { DDFillRect(&BackBuffer, 0, 0, 640, 480, kBack); }
  int At(int x, int y) { return gfxtest::PalNumAt(&BackBuffer, x, y); }
  // Draws one frame of the current effect with its kind's handler.
  int Frame(int frozen = 0) {
    Clear();
    return chara_.RunDrawFx(&BackBuffer, &source_, frozen, 1);
  }

  DDSURFACEDATA* sheet_ = nullptr;
  cSpriteSource source_;
  cCpuChara chara_;
};

}  // namespace drawfx
