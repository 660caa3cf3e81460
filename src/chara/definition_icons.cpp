// The 32x32 icons of block, character and item definitions: the cell of the
// definition's graphic, then its mark when it shows one. Drawn here, with
// the characters' sprite choice, so that the definitions themselves need no
// graphics.
#include "chara/chara.h"
#include "data/defs/block.h"
#include "data/defs/chara.h"
#include "data/defs/item.h"
#include "media/gfx/blit.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface_table.h"

namespace {

constexpr int kMarkSheet = 43;  // bmp\Mark.bmp; its second copy follows

void DrawDefIcon(DDSURFACEDATA* target, int x, int y, int sheet, int graphic, int column, int markShown,
                 int markNumber) {
  cSpriteSource source;
  cChara::SetSpriteSource(source, kSpriteIcon, sheet, graphic, column, nullptr, 0);
  if (source.chosen) DDBlt(target, x, y, 32, 32, source.chosen, source.sx, source.sy, 1);
  if (markShown == 1) {
    DDSURFACEDATA* mark = &SurfaceTable[SpriteUsesFirstCopies() ? kMarkSheet : kMarkSheet + 1];
    DDBlt(target, x, y, 32, 32, mark, (markNumber / 15) * 32, (markNumber % 15) * 32, 1);
  }
}

}  // namespace

void cEdBlock::DrawIcon(DDSURFACEDATA* target, int x, int y) const {
  DrawDefIcon(target, x, y, sheet, graphic, column, markShown, markNumber);
}

void cEdChara::DrawIcon(DDSURFACEDATA* target, int x, int y) const {
  DrawDefIcon(target, x, y, sheet, graphic, column, markShown, markNumber);
}

void cEdItem::DrawIcon(DDSURFACEDATA* target, int x, int y) const {
  DrawDefIcon(target, x, y, sheet, graphic, column, markShown, markNumber);
}
