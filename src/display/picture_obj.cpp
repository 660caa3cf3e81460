/*
 * Places and draws a picture object each frame. Set copies a command's parameters and works out
 * the scaled width and height. Place turns the position kind into a screen position and then
 * applies the shared screen-fixed rule. Draw counts down a timed picture, places it and blits it,
 * stretched when the scale is not 100. Every position passes through Far, so later sums stay
 * inside int range. Set must run before Place or Draw, because both use the width and height it
 * stores.
 */
#include "display/picture_obj.h"

#include <algorithm>
#include <cmath>

#include "media/gfx/blit.h"
#include "display/display_host.h"
#include "display/display_math.h"
#include "display/msg_wnd.h"

namespace {

// Blocks of map border before the stage's first block, as on the scroll axis: block 0 of kind 4 is
// map pixel 10 x 32 = 320.
constexpr int kMapMargin = 10;
// No picture is drawn larger than this; a hostile scale stays drawable.
constexpr double kMaxSide = 65536;

// Kinds that follow a character or the stage (1, 2, 4) keep their first screen position when
// screen-fixed. Kinds 0 and 3 keep their first stage position when not screen-fixed. Every other
// pairing is recomputed each frame; for example, kind 3 with screenFixed 0 gives kKeepStage.
FixedRule RuleFor(int positionKind, int screenFixed) {
  const bool follows = positionKind == 1 || positionKind == 2 || positionKind == 4;
  if (follows && screenFixed) return FixedRule::kKeepScreen;
  if ((positionKind == 0 || positionKind == 3) && !screenFixed) return FixedRule::kKeepStage;
  return FixedRule::kFresh;
}

// Far-off positions are kept where sums of them cannot overflow.
int Far(double v) { return TruncToInt(std::clamp(v, -1073741824.0, 1073741824.0)); }

}  // namespace

// Example: size 33 at 150 percent is 49.5, which rounds to 50. Results are clamped to plus or
// minus kMaxSide, and a negative scale gives a negative size.
int ScaledSize(int size, int scalePercent) {
  const double v = std::round(static_cast<double>(size) * scalePercent * 0.01);
  return static_cast<int>(std::clamp(v, -kMaxSide, kMaxSide));
}

void cPictureObj::Set(const PictureObjParams& p) {
  pictureNumber = static_cast<std::int16_t>(p.pictureNumber);
  positionKind = p.positionKind;
  blockX = p.blockX;
  blockY = p.blockY;
  offsetX = p.offsetX;
  offsetY = p.offsetY;
  screenFixed = p.screenFixed;
  layer = p.layer;
  closeMode = p.closeMode;
  framesLeft = p.frames;
  modal = p.modal;
  charaId = p.charaId;
  hasId = p.hasId;
  id = p.id;
  // Only a scale other than 100 makes Draw use the stretching blit.
  scaled = p.scale == 100 ? 0 : 1;
  width = ScaledSize(p.sourceWidth, p.scale);
  height = ScaledSize(p.sourceHeight, p.scale);
  // Clearing the flag makes the next Place store a fresh position under the fixed rule.
  positionStored = 0;
}

void cPictureObj::Place(cDisplayHost& host, int& x, int& y) {
  const double scrollX = host.ScrollX(), scrollY = host.ScrollY();
  // Kinds outside 0..4 are handled as kind 0, the screen centre, both here and for the fixed rule.
  const int kind = positionKind >= 0 && positionKind <= 4 ? positionKind : 0;
  switch (kind) {
    case 1:
    case 2: {
      DisplayCharaBox box;
      // When the character is not found, the last known centre is kept, so the picture stays put
      // (at 0,0 before any character was seen).
      if (host.FindChara(charaId, box)) {
        lastCentreX = box.x + box.pictureWidth / 2;
        lastCentreY = box.y + box.pictureHeight / 2;
      }
      // Centre minus half the size gives the top-left corner, and the truncated scroll turns map
      // pixels into screen pixels. Example: centre 1000, width 64, scroll 600.7 gives 1000 - 32 -
      // 600 = 368, plus the offset.
      x = Far(Far(lastCentreX - width / 2 - TruncToInt(scrollX)) + static_cast<double>(offsetX));
      y = Far(Far(lastCentreY - height / 2 - TruncToInt(scrollY)) + static_cast<double>(offsetY));
      break;
    }
    case 3:
      // Screen blocks of 32 pixels: block 2 with offset 5 gives 69.
      x = Far(blockX * 32.0 + offsetX);
      y = Far(blockY * 32.0 + offsetY);
      break;
    case 4:
      // Example: block 0, offset 0, scroll 0 gives (0 + 10) x 32 = 320.
      x = Far((blockX + static_cast<double>(kMapMargin)) * 32 + offsetX - scrollX);
      y = Far((blockY + static_cast<double>(kMapMargin)) * 32 + offsetY - scrollY);
      break;
    default:
      // Centred on the 640 x 480 screen: width 100 and offset 0 give 320 - 50 = 270.
      x = Far(static_cast<double>(offsetX) - width / 2 + 320);
      y = Far(static_cast<double>(offsetY) - height / 2 + 240);
      break;
  }
  ApplyFixedRule(RuleFor(kind, screenFixed), scrollX, scrollY, positionStored, storedX, storedY, x, y);
}

int cPictureObj::Draw(DDSURFACEDATA* target, DDSURFACEDATA* surface, int frozen, cDisplayHost& host) {
  // A timed picture counts only while modal or while the scene is not frozen. With frames 3 it is
  // drawn three times and returns 1 on the fourth call.
  if (closeMode == 2 && (modal || !frozen)) {
    framesLeft -= 1;
    if (framesLeft < 0) return 1;
  }
  int x = 0, y = 0;
  Place(host, x, y);
  // Place still runs without a surface, so the stored position and last centre keep up.
  if (surface == nullptr) return 0;
  if (scaled) {
    DDBltStretch(target, x, y, width, height, surface, 0, 0, surface->nWidth, surface->nHeight, 1);
  } else {
    DDBlt(target, x, y, width, height, surface, 0, 0, 1);
  }
  return 0;
}
