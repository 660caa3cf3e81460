// Plain character drawing until the draw effects exist: the animation's
// cell at the screen box, no effects, emblems, icons or overlays.
#include "chara/chara.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "media/gfx/blit.h"

void cChara::DrawChara(DDSURFACEDATA* target, int frozen) {
  // The animation advances even when the character is hidden or there is no target.
  const int frame = AdvanceAnime(frozen);
  if (hidden || !target) return;
  cSpriteSource source;
  const int base = GetSheetCell(source);
  SetSpriteSource(source, kSpriteFacing, def.sheet, sheetNumber, base, this, frame);
  if (!source.chosen) return;
  const int f = static_cast<std::int8_t>(def.size);
  // With a custom cell size the sprite is stretched only when the size factor differs from the
  // cell's scale, so size 2 on a scale-2 cell blits plain.
  const bool scaled = source.customCellSize ? f != static_cast<std::int8_t>(source.cellScale) : f > 1;
  if (scaled)
    DDBltStretch(target, screenLeft, screenTop, drawWidth, drawHeight, source.chosen, source.sx, source.sy,
                 source.cellScale * baseDrawWidth, source.cellScale * baseDrawHeight, 1);
  else
    DDBlt(target, screenLeft, screenTop, drawWidth, drawHeight, source.chosen, source.sx, source.sy, 1);
}

// The defeat display ends at once, and no draw effect ever runs.
int cChara::DrawDefeated(DDSURFACEDATA* /*target*/, int /*frozen*/) { return 1; }
int cChara::AdvanceDrawEffect(int /*frozen*/) { return 0; }
void cChara::StartDrawEffect(int number, int mode, int repeat) {
  // The number is stored in 16 bits.
  drawEffect.number = static_cast<std::int16_t>(number);
  drawEffect.mode = mode;
  drawEffect.repeat = repeat;
}

void cCpuChara::ShowCarriedItemIcon(DDSURFACEDATA* /*target*/) {}

// Draws only the character itself, passing draw as its frozen flag.
void cHero::DrawAttachments(DDSURFACEDATA* target, int draw) { DrawChara(target, draw); }
void cHero::DrawOverlay(DDSURFACEDATA* /*target*/) {}
void cHero::SpawnEffect(int /*iconSheet*/, int /*iconCell*/, int /*iconRow*/) {}
