// Drawing a shot (a 16-pixel cell of the shot picture) or a sword (its
// current frame of the sword pictures).
#include "base/checked_at.h"
#include "chara/sprite_source.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "media/gfx/blit.h"
#include "media/gfx/surface_table.h"
#include "chara/shot.h"
#include "stage/stage_resources.h"

namespace {

// The facing value is added to this number, so the left and right shot sheets must stay adjacent.
constexpr int kShotPicture = 20;  // 20 facing left, 21 facing right
constexpr int kSwordPicturesPerType = 4;
// Offset from a sword picture to its stretched copy; it is used only when SpriteUsesFirstCopies is
// false.
constexpr int kGiantPair = 2;

// Returns null for numbers outside the surface table, so Draw skips a shot whose sheet index falls
// out of range.
DDSURFACEDATA* NumberedSurface(int number) {
  return number >= 0 && number < SURFACE_COUNT ? &SurfaceTable[number] : nullptr;
}

}  // namespace

void cShot::Draw(DDSURFACEDATA* target, int paused) {
  if (def.bHidden) return;
  if (!projectile) {
    const cDatabase* db = CurrentData().database;
    if (!db) return;
    const cEdSwordType& type = CheckedAt(db->swordTypes, def.nMotion);
    const cEdSwordPart& frame = CheckedAt(type.parts, swordFrame);
    // Each sword motion owns four consecutive pictures; for example, motion 2 facing 1 gives
    // picture 1 + 4 × 2 = 9.
    const int picture = facing + kSwordPicturesPerType * def.nMotion;
    if (def.nScale <= 1) {
      DDBlt(target, screenLeft, screenTop, drawWidth, drawHeight, &CheckedAt(SwordSheets.surfaces, picture),
            frame.srcX, frame.srcY, 1);
    } else {
      const int stretched = SpriteUsesFirstCopies() ? picture : picture + kGiantPair;
      DDBltStretch(target, screenLeft, screenTop, drawWidth, drawHeight,
                   &CheckedAt(SwordSheets.surfaces, stretched), frame.srcX, frame.srcY, baseDrawWidth,
                   baseDrawHeight, 1);
    }
    return;
  }
  // While paused, the frame is only read, so the animation does not advance.
  const int frame = paused ? anim.GetFrame() : anim.Update();
  const int g = def.nGraphic;
  // The sheet holds 30 shot graphics per row of 16-pixel cells, and each band of 30 graphics spans
  // two frame rows; for example, graphic 31 at frame 1 reads from x = 16, y = (1 + 2) × 16 = 48.
  const int sx = (g % 30) * 16;
  const int sy = (frame + 2 * (g / 30)) * 16;
  // Flag 1 selects the giant copy of the sheet, only for a scaled shot when the first copies are
  // not in use.
  const int flag = def.nScale <= 1 || SpriteUsesFirstCopies() ? 0 : 1;
  DDSURFACEDATA* sheet = NumberedSurface(GiantSheetIndex(kShotPicture + facing, flag));
  if (!sheet) return;
  if (def.nScale <= 1)
    DDBlt(target, screenLeft, screenTop, drawWidth, drawHeight, sheet, sx, sy, 1);
  else
    DDBltStretch(target, screenLeft, screenTop, drawWidth, drawHeight, sheet, sx, sy, 16, 16, 1);
}
