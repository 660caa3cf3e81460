// What is drawn over characters besides their sprite: the carried-item
// indicator of computer characters, the hero's pick-up icon window, its
// hit-area displays and its sight mask.
#include <algorithm>

#include "base/stage_holdings.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "chara/stage_services.h"
#include "data/data_context.h"
#include "data/system/stage_settings.h"
#include "data/system/system_data.h"
#include "display/display_host.h"
#include "media/gfx/blit.h"
#include "media/gfx/draw_ops.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface_table.h"
#include "display/msg_wnd.h"

namespace {

// indicatorCounter rises once per call; the icon is drawn while it is 64 to 96 and resets after
// 96, so it shows on 33 of every 96 calls.
constexpr int kIndicatorShown = 64;
constexpr int kIndicatorCycle = 96;
constexpr int kSightMask = 65;

}  // namespace

void cCpuChara::ShowCarriedItemIcon(DDSURFACEDATA* target) {
  // Returning before the increment freezes the counter while the icon is not wanted.
  if (!item.carried || !onScreen || def.transparent != 0 || item.def.hidden != 0) return;
  indicatorCounter += 1;
  if (indicatorCounter < kIndicatorShown) return;
  const int x = screenLeft + drawWidth / 2 - item.drawWidth / 4;
  const int y = screenTop - item.drawHeight / 2;
  DrawSpriteIcon(target, x, y, item.def.sheet, item.def.graphic, item.def.column);
  if (indicatorCounter >= kIndicatorCycle) indicatorCounter = 0;
}

void cHero::SpawnEffect(int iconSheet, int iconCell, int iconRow) {
  StageServices* stage = Stage();
  // Nothing is spawned without a stage or once RoomToHold reports no room for another message
  // window.
  if (stage == nullptr || !RoomToHold(Held::kMsgWindows, stage->MsgWindows().size())) return;
  MsgWndParams p;
  p.kind = 2;
  p.iconSheet = iconSheet;
  p.iconCell = iconCell;
  p.iconRow = iconRow;
  p.positionKind = 4;
  p.screenFixed = 1;
  p.closeMode = 2;
  p.frames = 30;
  p.charaId = id;
  stage->MsgWindows().emplace_back(p, stage->DisplayHost());
}

namespace {

// The hit-area colour: the palette number itself in 8-bit colour with the
// fixed-colour switch, else stepping through four entries with the counter.
int HitAreaColour(const HitAreaDisplay& d) {
  const bool eightBit = bUseD3D == 0 && DDConfig.nBpp == 8;
  const cSystemData* system = CurrentData().systemData;
  if (eightBit && system != nullptr && settings::FixedAreaColours(*system) != 0) return d.palette;
  // The counter runs 0 to 31, so counter/8 adds 0 to 3: counter 17 gives palette + 2.
  return d.palette + d.counter / 8;
}

}  // namespace

void cHero::DrawAttachments(DDSURFACEDATA* target, int draw) {
  DrawChara(target, draw);
  for (HitAreaDisplay& d : hitAreas) {
    if (d.mode == 0) continue;
    int x = screenLeft + drawInsetX;
    int y = screenTop + drawInsetY;
    // Kinds 1 to 3 shift by the body, item or shot box offset; any other kind draws at the plain
    // inset.
    const CharaBox* box = d.kind == 1 ? &bodyBox : d.kind == 2 ? &itemBox : d.kind == 3 ? &shotBox : nullptr;
    if (box != nullptr) {
      x += box->offsetX;
      y += box->offsetY;
    }
    const DWORD colour = static_cast<DWORD>(HitAreaColour(d));
    // Mode 1 draws a 1-pixel frame; any other non-zero mode fills the rectangle.
    if (d.mode == 1)
      DDDrawFrame(target, x, y, d.width, d.height, 1, colour);
    else
      DDFillRect(target, x, y, d.width, d.height, colour);
    d.counter = d.counter + 1 >= 32 ? 0 : d.counter + 1;
  }
}

void cHero::DrawOverlay(DDSURFACEDATA* target) {
  if (target == nullptr || def.sightShape == 0) return;
  DDSURFACEDATA* mask = &SurfaceTable[kSightMask];
  const DDSURFACEDATA* image = mask->lpLink ? mask->lpLink : mask;
  const long long maskW = image->nWidth, maskH = image->nHeight;
  // Source x putting the mask's centre column on the hero's centre: mask 1280 wide, hero 32 wide
  // at screenLeft 300 gives 640 - 16 - 300 = 324, so screen x 316 shows column 640.
  long long sx = maskW / 2 - drawWidth / 2 - screenLeft;
  if (def.sightShape == 2 || def.sightShape == 4) {
    // The hole moves ahead: it starts at the hero's back edge.
    const int sign = facing == 1 ? 1 : -1;
    const long long radius = sightDistance;
    // With drawWidth 32, sightDistance 100 and facing 1, sx drops by 84, moving the hole 84 pixels
    // toward that side.
    sx += sign * (drawWidth / 2) - sign * radius;
  }
  long long sy = maskH / 2 - drawHeight / 2 - screenTop;
  // Keeps the 640 by 480 source rectangle inside the mask; a mask smaller than the screen pins
  // that coordinate at 0.
  sx = std::clamp<long long>(sx, 0, std::max<long long>(0, maskW - 640));
  sy = std::clamp<long long>(sy, 0, std::max<long long>(0, maskH - 480));
  DDBlt(target, 0, 0, 640, 480, mask, static_cast<int>(sx), static_cast<int>(sy), 1);
}
