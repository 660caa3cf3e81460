// The character-drawing scene shared by the benchmarks: a started pixel
// personality, the work surfaces, a 32 x 32 sprite and 300 characters drawn
// plain plus 30 with draw effects (rotation, lens and wave in turn), spread
// over the screen.
#pragma once

#include <array>
#include <cstring>
#include <iterator>
#include <list>

#include "chara/cpu_chara.h"
#include "chara/sprite_source.h"
#include "data/database/database.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx.h"
#include "media/gfx/surface_table.h"

inline constexpr int kPlain = 300, kEffected = 30;

// The CharaEffect entries: 1 rotation B, 2 lens, 3 wave, all looping.
inline void PrepareEffects() {
  GameDatabase = cDatabase();
  GamePreparedTables = PreparedTables();
  GameDatabase.charaEffects.resize(4);
  const std::array<int, 5> params[] = {{20, 0, 360, 0, 0}, {20, 4, 12, 0, 0}, {20, 4, 4, 2, 2}};
  const int kinds[] = {8, 12, 4};
  for (int i = 0; i < 3; ++i) {
    GameDatabase.charaEffects[static_cast<std::size_t>(i + 1)].kind = kinds[i];
    std::copy(params[i].begin(), params[i].end(), GameDatabase.charaEffects[static_cast<std::size_t>(i + 1)].param);
  }
  GameDatabase.ResetNoneEffects();
  PrepareDatabaseTables(GameDatabase, GamePreparedTables);
}

// A started personality, the work surfaces, a 32 x 32 sprite and the
// characters spread over the screen.
struct CharaScene {
  CharaScene(int useD3D, int bpp) {
    DDInit(useD3D, nullptr, 640, 480, bpp, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT);
    for (int i = 0; i < 256; ++i) {
      Palette[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
    }
    std::memcpy(PaletteBase, Palette, sizeof(Palette));
    DDSetTransmit(0, 0, 0);
    for (int n = 67; n <= 70; ++n) {
      const int side = n >= 69 ? 1024 : 0;
      DDCreateSurface(&SurfaceTable[n], side ? side : 640, side ? side : 480, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
    }
    SelectSheetSurfaces();
    DDCreateSurface(&sprite, 32, 32, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
    DDFillRect(&sprite, 0, 0, 32, 32, 0);
    DDFillRect(&sprite, 4, 2, 24, 28, 40);
    DDFillRect(&sprite, 10, 8, 12, 8, 90);
    source.imageA = source.imageA2 = source.chosen = source.chosenOpposite = &sprite;
    PrepareEffects();
    for (int i = 0; i < kPlain + kEffected; ++i) {
      charas.emplace_back();
      cCpuChara& c = charas.back();
      c.controlKind = 1;
      c.screenLeft = (i * 37) % 600;
      c.screenTop = (i * 53) % 440;
      c.baseDrawWidth = c.baseDrawHeight = c.drawWidth = c.drawHeight = 32;
      if (i >= kPlain) c.StartDrawEffect(1 + (i - kPlain) % 3, 0, 1);
    }
  }
  ~CharaScene() {
    charas.clear();
    GameDatabase = cDatabase();
    GamePreparedTables = PreparedTables();
    DDReleaseSurface(&sprite);
    DDReleaseAll();
    for (DDSURFACEDATA& sd : SurfaceTable) sd = DDSURFACEDATA{};
  }
  void Draw(int first, int count) {
    auto it = charas.begin();
    std::advance(it, first);
    for (int i = 0; i < count; ++i, ++it) it->RunDrawFx(&BackBuffer, &source, 0, 1);
  }
  DDSURFACEDATA sprite;
  cSpriteSource source;
  std::list<cCpuChara> charas;
};

