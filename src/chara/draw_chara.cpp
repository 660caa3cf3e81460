// Drawing a character: the animation step, the sprite source, the draw
// effect's handler and the emblem; the defeat display; the effect's step
// for characters that are not drawn.
#include <cstdint>

#include "kit/game.h"
#include "base/checked_at.h"
#include "base/log.h"
#include "chara/chara.h"
#include "data/database/database.h"
#include "data/database/effect.h"
#include "media/gfx/blit.h"
#include "media/gfx/surface_table.h"

namespace {

// The unscaled emblem image; a scaled emblem comes from MarkSurfaceNumber.
constexpr int kMarkImage = 43;  // the emblem image's first copy
constexpr int kDrawFxKinds = 17;

int EffectKind(const cCharaEffectAnim& effect) {
  const std::vector<cEdCharaEffect>& list =
      effect.variant == 1 ? GameDatabase.charaEffectWork : GameDatabase.charaEffects;
  // Variant 1 reads the work list; an empty list gives kind 0, the plain handler.
  if (list.empty()) return 0;
  return CheckedAt(list, effect.number).kind;
}

}  // namespace

// Indexed by effect kind: entry n handles kind n, so the order must follow the kinds.
const cChara::DrawFxHandler cChara::kDrawFxHandlers[kDrawFxKinds] = {
    &cChara::DrawFxPlain,   &cChara::DrawFxBurst,  &cChara::DrawFxSplitH,      &cChara::DrawFxSplitV,
    &cChara::DrawFxWaveH,   &cChara::DrawFxWaveV,  &cChara::DrawFxBlink,       &cChara::DrawFxRotateA,
    &cChara::DrawFxRotateB, &cChara::DrawFxFlip,   &cChara::DrawFxCircle,      &cChara::DrawFxZoom,
    &cChara::DrawFxLens,    &cChara::DrawFxTint,   &cChara::DrawFxTranslucent, &cChara::DrawFxMosaic,
    &cChara::DrawFxBlur};

// A kind the table does not know is drawn plain (and so never ends); it is
// reported once per run.
int cChara::RunDrawFx(DDSURFACEDATA* target, const cSpriteSource* source, int frozen, int draw) {
  const int kind = EffectKind(drawEffect);
  if (kind < 0 || kind >= kDrawFxKinds) {
    // A function-local static: one report per process, whichever character reaches it first.
    static bool reported = false;
    if (!reported) {
      reported = true;
      GameLog("character effect %d: unknown kind %d drawn plain", drawEffect.number, kind);
    }
    return DrawFxPlain(target, source, frozen, draw);
  }
  return (this->*kDrawFxHandlers[kind])(target, source, frozen, draw);
}

void cChara::DrawChara(DDSURFACEDATA* target, int frozen) {
  // The animation advances before the hidden test, so hidden or transparent characters keep
  // animating, and their draw effect keeps stepping without drawing.
  const int frame = AdvanceAnime(frozen);
  if (hidden || def.transparent != 0) {
    AdvanceDrawEffect(frozen);
    return;
  }
  UpdateScreenBox();
  // A screen lock overrides the computed box on that axis and keeps its size.
  if (motion.screenLockX) {
    screenLeft = motion.lockedLeft;
    screenRight = screenLeft + drawWidth - 1;
  }
  if (motion.screenLockY) {
    screenTop = motion.lockedTop;
    screenBottom = screenTop + drawHeight - 1;
  }
  cSpriteSource source;
  const int cell = GetSheetCell(source);
  SetSpriteSource(source, kSpriteFacing, def.sheet, sheetNumber, cell, this, frame);
  // A handler result of 1 ends the effect by clearing its number.
  if (RunDrawFx(target, &source, frozen, 1) == 1) drawEffect.number = 0;
  if (def.markShown != 1) return;
  const int d = def.markNumber;
  // Emblem 17 reads column 1, row 2, so sx is 32 and sy is 64; each column holds fifteen emblems.
  const int sx = (d / 15) * 32;
  const int sy = (d % 15) * 32;
  // A size factor above 1 stretches the emblem from its scaled surface over the drawn box.
  if (static_cast<std::int8_t>(def.size) > 1)
    DDBltStretch(target, screenLeft, screenTop, drawWidth, drawHeight, &SurfaceTable[MarkSurfaceNumber()], sx, sy,
                 baseDrawWidth, baseDrawHeight, 1);
  else
    DDBlt(target, screenLeft, screenTop, 32, 32, &SurfaceTable[kMarkImage], sx, sy, 1);
}

int cChara::DrawDefeated(DDSURFACEDATA* target, int frozen) {
  cSpriteSource source;
  const int cell = GetSheetCell(source);
  SetSpriteSource(source, kSpriteFacing, def.sheet, sheetNumber, cell, this, 0);
  // Returns 1 when the defeat display is done; a non-zero controlKind is done when its effect
  // ends, or at once without one.
  if (controlKind != 0) {
    if (drawEffect.number == 0) return 1;
    if (RunDrawFx(target, &source, frozen, 1) == 1) {
      drawEffect.number = 0;
      return 1;
    }
    return 0;
  }
  if (drawEffect.number != 0) {
    if (RunDrawFx(target, &source, frozen, 1) == 1) drawEffect.number = 0;
    return 0;
  }
  // controlKind 0 then counts unfrozen frames and is done once the count passes the frame rate;
  // the counter saturates at INT32_MAX.
  if (frozen) return 0;
  if (defeatCounter < INT32_MAX) defeatCounter += 1;
  return defeatCounter > Game.m_nFrameRate ? 1 : 0;
}

int cChara::AdvanceDrawEffect(int frozen) {
  // With no target and no source the handlers only step the effect.
  const int result = RunDrawFx(nullptr, nullptr, frozen, 0);
  if (result == 1) drawEffect.number = 0;
  return result;
}

void cChara::StartDrawEffect(int number, int mode, int repeat) { drawEffect.Start(number, mode, repeat); }
