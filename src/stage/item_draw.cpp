// Drawing an item: its cell of the sheet its definition names, the
// animation frame choosing the cell's half, then its mark when shown.
#include "chara/chara.h"
#include "chara/sprite_source.h"
#include "media/gfx/blit.h"
#include "media/gfx/surface_table.h"
#include "chara/item.h"

namespace {
constexpr int kMarkImage = 43;  // the first image of bmp\Mark.bmp
}  // namespace

void cItem::DrawIcon(DDSURFACEDATA* target, int paused) {
  if (def.hidden) return;
  const int frame = paused ? anim.GetFrame() : anim.Update();
  cSpriteSource source;
  cChara::SetSpriteSource(source, kSpriteItem, def.sheet, def.graphic, def.column, this, frame);
  const int factor = SizeFactor();
  const bool stretched = source.customCellSize ? factor != source.cellScale : factor > 1;
  if (stretched) {
    if (source.chosen)
      DDBltStretch(target, screenLeft, screenTop, drawWidth, drawHeight, source.chosen, source.sx, source.sy,
                   baseDrawWidth * source.cellScale, baseDrawHeight * source.cellScale, 1);
  } else if (source.imageA) {
    DDBlt(target, screenLeft, screenTop, drawWidth, drawHeight, source.imageA, source.sx, source.sy, 1);
  }
  if (def.markShown != 1) return;
  const int m = def.markNumber;
  const int mx = (m / 15) * 32, my = (m % 15) * 32;
  if (factor <= 1)
    DDBlt(target, screenLeft, screenTop, 32, 32, &SurfaceTable[kMarkImage], mx, my, 1);
  else
    DDBltStretch(target, screenLeft, screenTop, drawWidth, drawHeight, &SurfaceTable[MarkSurfaceNumber()], mx, my,
                 baseDrawWidth, baseDrawHeight, 1);
}
