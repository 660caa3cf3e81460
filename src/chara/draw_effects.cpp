// The seventeen draw-effect handlers: which effect blit each kind calls,
// from which image or work surface, with which values. The pixel work is
// the graphics layer's.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "base/checked_at.h"
#include "chara/chara.h"
#include "chara/chara_math.h"
#include "data/database/database.h"
#include "data/database/effect.h"
#include "media/gfx/blit.h"
#include "media/gfx/colour_effects.h"
#include "media/gfx/draw_ops.h"
#include "media/gfx/fill.h"
#include "media/gfx/filters.h"
#include "media/gfx/geometry_effects.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/palette.h"
#include "media/gfx/surface_table.h"

namespace {

// Blit flags: 1 draws keyed, 0 copies the whole cell, used when filling a work surface that a
// later keyed blit reads.
constexpr int kKeyed = 1;
constexpr int kWhole = 0;
constexpr int kSecondStage = 69;  // the second stage of lens, mosaic and blur under Direct3D

// Surfaces are looked up by number in the shared table; the work surfaces are shared, so each
// handler fills what it reads before reading it.
DDSURFACEDATA* Numbered(int n) { return &SurfaceTable[n]; }
DDSURFACEDATA* SpriteWork() { return Numbered(SpriteWorkSurfaceNumber()); }
DDSURFACEDATA* EffectWork() { return Numbered(EffectWorkSurfaceNumber()); }

bool UsingD3D() { return bUseD3D != 0; }
// 8-bit colour is checked only under DirectDraw.
bool EightBitColour() { return !UsingD3D() && DDConfig.nBpp == 8; }
// The virtual back buffer flag is read only when the Direct3D context pointer is not null.
bool VirtualBackBuffer() { return UsingD3D() && lpDTCon != nullptr && lpDTCon->bVirBackBuffer != 0; }

DDBLTEXPARAM PairOf(const cSpriteSource& s) {
  return {static_cast<DWORD>(s.colourPair[0]), s.colourPair[1]};
}

// The colour pair around a blit that reads image A or A2 itself, when the
// sprite's colour change is on.
class ColourPairScope {
 public:
  // Sets the diffuse colour and colour operation for the blits inside its scope and resets both on
  // exit, so no later blit inherits them. Without colour change it does nothing, and it cannot be
  // copied, so the reset runs once.
  explicit ColourPairScope(const cSpriteSource& s) : on_(s.colourChange != 0) {
    if (!on_) return;
    DDSetDiffuse(static_cast<DWORD>(s.colourPair[0]));
    DDSetColorOp(s.colourPair[1]);
  }
  ~ColourPairScope() {
    if (!on_) return;
    DDResetDiffuse();
    DDResetColorOp();
  }
  ColourPairScope(const ColourPairScope&) = delete;
  ColourPairScope& operator=(const ColourPairScope&) = delete;

 private:
  bool on_;
};

// A blit from a work surface onto the target, keyed, with the pair when
// the colour change is on.
void BlitResult(DDSURFACEDATA* t, int x, int y, int w, int h, DDSURFACEDATA* from, const cSpriteSource& s) {
  // The result is keyed and read from the work surface's origin.
  if (s.colourChange)
    DDBltEx(t, x, y, w, h, from, 0, 0, kKeyed, PairOf(s));
  else
    DDBlt(t, x, y, w, h, from, 0, 0, kKeyed);
}

// The CharaEffect element the animator was prepared from.
const cEdCharaEffect& ElementOf(const cCharaEffectAnim& effect) {
  // Chooses the list the same way EffectKind does; an out-of-range number goes to CheckedAt.
  const std::vector<cEdCharaEffect>& list =
      effect.variant == 1 ? GameDatabase.charaEffectWork : GameDatabase.charaEffects;
  return CheckedAt(list, effect.number);
}
// StartValueOf is the blink and translucency interval (param 1); P1 and P2 are params 3 and 4.
int StartValueOf(const cCharaEffectAnim& e) { return ElementOf(e).param[1]; }
int P1Of(const cCharaEffectAnim& e) { return ElementOf(e).param[3]; }
int P2Of(const cCharaEffectAnim& e) { return ElementOf(e).param[4]; }

// An arithmetic shift: Half(7) is 3 and Half(-3) is -2.
int Half(int v) { return v >> 1; }

}  // namespace

namespace {

// Shared values of one handler call.
struct FxFrame {
  int L, T, W, H, BW, BH;
  int f;       // the size factor as a signed byte (0 counts as 1)
  bool scaled;
  int v, vf;   // the current value truncated, and f times it
  double value;
};

// f 2 and value 3.6 give v 3 and vf 7, because vf multiplies before truncating.
FxFrame FrameOf(const cChara& c, const cSpriteSource* s) {
  FxFrame fx{};
  fx.L = c.screenLeft;
  fx.T = c.screenTop;
  fx.W = c.drawWidth;
  fx.H = c.drawHeight;
  fx.BW = c.baseDrawWidth;
  fx.BH = c.baseDrawHeight;
  fx.f = static_cast<std::int8_t>(c.SizeFactor());
  fx.value = c.drawEffect.current;
  fx.v = DoubleToInt(fx.value);
  fx.vf = DoubleToInt(fx.f * fx.value);
  if (s != nullptr) {
    // Stretched when the size factor differs from a custom cell's scale, or, without a custom
    // size, when it is above 1; without a source scaled stays false.
    const int f = static_cast<std::int8_t>(c.def.size);
    fx.scaled = s->customCellSize ? f != static_cast<std::int8_t>(s->cellScale) : f > 1;
  }
  return fx;
}

// The source cell size for a stretch: the cell scale times the base size, with wrapping
// multiplication.
int CellWidth(const cSpriteSource& s, const FxFrame& fx) { return WrapMul(s.cellScale, fx.BW); }
int CellHeight(const cSpriteSource& s, const FxFrame& fx) { return WrapMul(s.cellScale, fx.BH); }

}  // namespace

void cChara::BlitPlain(DDSURFACEDATA* target, const cSpriteSource& s) {
  // Copies the unscaled cell from image A to the target's origin, unkeyed, at drawWidth x
  // drawHeight, to fill a work surface.
  if (s.colourChange)
    DDBltEx(target, 0, 0, drawWidth, drawHeight, s.imageA, s.sx, s.sy, kWhole, PairOf(s));
  else
    DDBlt(target, 0, 0, drawWidth, drawHeight, s.imageA, s.sx, s.sy, kWhole);
}

void cChara::BlitSprite(DDSURFACEDATA* target, const cSpriteSource& s) {
  const FxFrame fx = FrameOf(*this, &s);
  // Renders the cell at the target's origin, stretched from the chosen image when scaled and from
  // image A2 otherwise, for an effect blit to read next.
  if (fx.scaled) {
    if (s.colourChange)
      DDBltStretchEx(target, 0, 0, fx.W, fx.H, s.chosen, s.sx, s.sy, CellWidth(s, fx), CellHeight(s, fx), kWhole,
                     PairOf(s));
    else
      DDBltStretch(target, 0, 0, fx.W, fx.H, s.chosen, s.sx, s.sy, CellWidth(s, fx), CellHeight(s, fx), kWhole);
  } else if (s.colourChange) {
    DDBltEx(target, 0, 0, fx.W, fx.H, s.imageA2, s.sx, s.sy, kWhole, PairOf(s));
  } else {
    DDBlt(target, 0, 0, fx.W, fx.H, s.imageA2, s.sx, s.sy, kWhole);
  }
}

namespace {

// The plain sprite at (L, T), keyed; unscaled from image A.
void DrawPlainSprite(DDSURFACEDATA* t, const cSpriteSource& s, const FxFrame& fx) {
  if (fx.scaled) {
    if (s.colourChange)
      DDBltStretchEx(t, fx.L, fx.T, fx.W, fx.H, s.chosen, s.sx, s.sy, CellWidth(s, fx), CellHeight(s, fx), kKeyed,
                     PairOf(s));
    else
      DDBltStretch(t, fx.L, fx.T, fx.W, fx.H, s.chosen, s.sx, s.sy, CellWidth(s, fx), CellHeight(s, fx), kKeyed);
  } else if (s.colourChange) {
    DDBltEx(t, fx.L, fx.T, fx.W, fx.H, s.imageA, s.sx, s.sy, kKeyed, PairOf(s));
  } else {
    DDBlt(t, fx.L, fx.T, fx.W, fx.H, s.imageA, s.sx, s.sy, kKeyed);
  }
}

// A frozen frame never ends an effect.
int StepUnlessFrozen(cCharaEffectAnim& effect, int frozen) { return frozen ? 0 : effect.Step(); }

// The toggle of blink and translucency: the counter reaching the interval
// flips the shown flag (also in a frozen frame); the counter moves only in
// unfrozen frames.
int ToggleAndStep(cCharaEffectAnim& effect, int frozen) {
  // With interval 5, work1 is 1 after a flip, so the next flip comes five unfrozen calls later. An
  // interval of 0 or less flips on every call, frozen or not.
  if (effect.work1 >= StartValueOf(effect)) {
    effect.work1 = 0;
    effect.work2 = 1 - effect.work2;
  }
  if (frozen) return 0;
  effect.work1 = WrapAdd(effect.work1, 1);
  return effect.Step();
}

}  // namespace

int cChara::DrawFxPlain(DDSURFACEDATA* t, const cSpriteSource* s, int /*frozen*/, int draw) {
  // Plain never ends: it always returns 0.
  if (draw && t && s) DrawPlainSprite(t, *s, FrameOf(*this, s));
  return 0;
}

int cChara::DrawFxBurst(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  if (draw && t && s) {
    const FxFrame fx = FrameOf(*this, s);
    // A scaled sprite is rendered into the sprite work surface and burst with vf; an unscaled one
    // is read from image A with the colour pair, using v.
    if (fx.scaled) {
      BlitSprite(SpriteWork(), *s);
      DDBltBurst(t, fx.L, fx.T, fx.W, fx.H, SpriteWork(), 0, 0, fx.vf, kKeyed);
    } else {
      ColourPairScope pair(*s);
      DDBltBurst(t, fx.L, fx.T, fx.W, fx.H, s->imageA, s->sx, s->sy, fx.v, kKeyed);
    }
  }
  return StepUnlessFrozen(drawEffect, frozen);
}

namespace {

// The strip size: the draw height divided by P1, rounded up; a P1 of 0 or
// less leaves one strip of the whole height.
int StripSize(int height, int parts) {
  if (parts <= 0) return height;
  // Height 50 in 3 parts gives strips of 17.
  return static_cast<int>((static_cast<long long>(height) + parts - 1) / parts);
}

}  // namespace

int cChara::DrawFxSplitH(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  if (draw && t && s) {
    const FxFrame fx = FrameOf(*this, s);
    const int e = StripSize(fx.H, P1Of(drawEffect));
    // Split V arrives here too; kind 3 sets direction 1, any other kind 0.
    const int dir = ElementOf(drawEffect).kind == 3 ? 1 : 0;
    if (fx.scaled) {
      BlitSprite(SpriteWork(), *s);
      DDBltSplit(t, fx.L, fx.T, fx.W, fx.H, e, fx.vf, SpriteWork(), 0, 0, kKeyed, dir);
    } else {
      ColourPairScope pair(*s);
      DDBltSplit(t, fx.L, fx.T, fx.W, fx.H, e, fx.v, s->imageA, s->sx, s->sy, kKeyed, dir);
    }
  }
  return StepUnlessFrozen(drawEffect, frozen);
}

int cChara::DrawFxSplitV(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  return DrawFxSplitH(t, s, frozen, draw);
}

int cChara::DrawFxWaveH(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  if (draw && t && s) {
    const FxFrame fx = FrameOf(*this, s);
    // Kind 5, which arrives through Wave V, sets direction 1.
    const int dir = ElementOf(drawEffect).kind == 5 ? 1 : 0;
    const int waves = P1Of(drawEffect);
    const int band = P2Of(drawEffect);
    // The wave always draws into the back buffer, whatever the target.
    if (fx.scaled) {
      BlitSprite(SpriteWork(), *s);
      // Scaled, the amplitude is f times the untruncated value, and the band is f times P2.
      DDBltWave(&BackBuffer, fx.L, fx.T, fx.W, fx.H, waves, fx.f * fx.value, drawEffect.work1, WrapMul(fx.f, band),
                SpriteWork(), 0, 0, kKeyed, dir);
    } else {
      ColourPairScope pair(*s);
      DDBltWave(&BackBuffer, fx.L, fx.T, fx.W, fx.H, waves, fx.value, drawEffect.work1, band, s->imageA, s->sx,
                s->sy, kKeyed, dir);
    }
  }
  if (frozen) return 0;
  // work1 is the wave's phase, kept in 0..359 and advanced only in unfrozen frames.
  drawEffect.work1 += 1;
  if (drawEffect.work1 >= 360 || drawEffect.work1 < 0) drawEffect.work1 = 0;
  return drawEffect.Step();
}

int cChara::DrawFxWaveV(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  return DrawFxWaveH(t, s, frozen, draw);
}

int cChara::DrawFxBlink(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  // Blink shows the sprite while work2 is not 0.
  if (draw && t && s && drawEffect.work2 != 0) DrawPlainSprite(t, *s, FrameOf(*this, s));
  return ToggleAndStep(drawEffect, frozen);
}

namespace {

// The unscaled rotation straight onto the target about the drawn centre.
void RotateOnto(DDSURFACEDATA* t, const FxFrame& fx, int angle, DDSURFACEDATA* from, int sx, int sy) {
  // The destination point is the centre of the screen box, and the rotation pivots about the
  // cell's centre.
  DDBltRotate(t, fx.L + Half(fx.W), fx.T + Half(fx.H), fx.W, fx.H, Half(fx.W), Half(fx.H), angle, from, sx, sy,
              kKeyed);
}

}  // namespace

int cChara::DrawFxRotateA(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  // Direct3D always takes the B path.
  if (UsingD3D()) return DrawFxRotateB(t, s, frozen, draw);
  if (draw && t && s) {
    const FxFrame fx = FrameOf(*this, s);
    if (fx.scaled) {
      // The cell is rotated inside a square large enough for its corners,
      // and the square stretched to the drawn size.
      const int a = CellWidth(*s, fx), b = CellHeight(*s, fx);
      // A 32-wide cell needs a square of about 45; W 64 gives a drawn square of about 90, placed
      // at L + 32 - 45 to centre it on the box.
      const int S = DoubleToInt(std::sqrt(2.0) * a);
      const int D = DoubleToInt(std::sqrt(2.0) * fx.W);
      // Cleared first, so the corners the rotated cell does not cover hold 0 rather than an
      // earlier drawing.
      DDFillRect(SpriteWork(), 0, 0, S, S, 0);
      {
        ColourPairScope pair(*s);
        DDBltRotate(SpriteWork(), Half(S), Half(S), a, b, Half(a), Half(b), fx.v, s->imageA2, s->sx, s->sy, kWhole);
      }
      DDBltStretch(t, fx.L + Half(fx.W) - Half(D), fx.T + Half(fx.H) - Half(D), D, D, SpriteWork(), 0, 0, S, S,
                   kKeyed);
    } else {
      ColourPairScope pair(*s);
      RotateOnto(t, fx, fx.v, s->imageA2, s->sx, s->sy);
    }
  }
  return StepUnlessFrozen(drawEffect, frozen);
}

int cChara::DrawFxRotateB(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  if (draw && t && s) {
    const FxFrame fx = FrameOf(*this, s);
    if (fx.scaled) {
      // The work surface is chosen by back end.
      DDSURFACEDATA* work = Numbered(UsingD3D() ? 67 : 68);
      BlitSprite(work, *s);
      RotateOnto(t, fx, fx.v, work, 0, 0);
    } else {
      ColourPairScope pair(*s);
      RotateOnto(t, fx, fx.v, s->imageA2, s->sx, s->sy);
    }
  }
  return StepUnlessFrozen(drawEffect, frozen);
}

int cChara::DrawFxFlip(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  if (draw && t && s) {
    const FxFrame fx = FrameOf(*this, s);
    ColourPairScope pair(*s);
    // Blends the chosen cell with its opposite-facing cell by v, at the cell's scaled source size,
    // with no separate scaled path.
    DDBltFlip(t, fx.L, fx.T, fx.W, fx.H, s->chosen, s->sx, s->sy, s->chosenOpposite, s->sx, s->sy,
              CellWidth(*s, fx), CellHeight(*s, fx), kKeyed, fx.v, 0);
  }
  return StepUnlessFrozen(drawEffect, frozen);
}

int cChara::DrawFxCircle(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  if (draw && t && s) {
    const FxFrame fx = FrameOf(*this, s);
    const int band = P1Of(drawEffect);
    const int cx = fx.L + Half(fx.W), cy = fx.T + Half(fx.H);
    // Only unscaled DirectDraw reads image A directly, sampled from the cell's centre; Direct3D
    // and scaled sprites go through the sprite work surface with vf and a band scaled by f.
    if (!UsingD3D() && !fx.scaled) {
      DDBltCircle(t, cx, cy, Half(fx.W), Half(fx.H), fx.v, band, s->imageA, s->sx + Half(fx.W), s->sy + Half(fx.H),
                  kKeyed);
    } else {
      BlitSprite(SpriteWork(), *s);
      DDBltCircle(t, cx, cy, Half(fx.W), Half(fx.H), fx.vf, WrapMul(fx.f, band), SpriteWork(), Half(fx.W),
                  Half(fx.H), kKeyed);
    }
  }
  return StepUnlessFrozen(drawEffect, frozen);
}

int cChara::DrawFxZoom(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  if (draw && t && s) {
    const FxFrame fx = FrameOf(*this, s);
    // 32 is the normal size; the difference is added to both sides.
    if (fx.scaled) {
      // Scaled, value 40 and f 2 give g = 16 / 2 = 8: the box grows by 8 and starts 4 up and left.
      // Unscaled, value 40 also gives g 8, so a scaled sprite grows by half of f times the
      // difference.
      const int g = Half(DoubleToInt((fx.value - 32) * fx.f));
      BlitSprite(SpriteWork(), *s);
      DDBltStretch(t, WrapSub(fx.L, Half(g)), WrapSub(fx.T, Half(g)), WrapAdd(fx.W, g), WrapAdd(fx.H, g),
                   SpriteWork(), 0, 0, fx.W, fx.H, kKeyed);
    } else {
      const int g = DoubleToInt(fx.value - 32);
      ColourPairScope pair(*s);
      DDBltStretch(t, WrapSub(fx.L, Half(g)), WrapSub(fx.T, Half(g)), WrapAdd(fx.W, g), WrapAdd(fx.H, g),
                   s->imageA2, s->sx, s->sy, fx.W, fx.H, kKeyed);
    }
  }
  return StepUnlessFrozen(drawEffect, frozen);
}

namespace {

// How far from its source centre the lens blit may read. Near its rim the
// sphere's height tends to 0 and the offsets grow far beyond the radius, so
// the square the effect clears must reach that far too, or the rim shows
// whatever another drawing left in the work surface.
long long LensReach(int radius, int depth) {
  constexpr long long kCap = 4096;  // beyond the largest work surface
  if (radius > kCap || depth > kCap) return kCap;
  // Radius 3, depth 4: sphere 5, d2 9, z 4, reach 3 x 4 / 4 + 1 = 4, so 4 is returned. A depth of
  // 0 or less returns the radius.
  const long long r2 = static_cast<long long>(radius) * radius;
  const long long sphere =
      static_cast<long long>(std::sqrt(static_cast<double>(r2) + static_cast<double>(depth) * depth));
  const long long d2 = std::min(r2, sphere * sphere - 1);
  if (d2 <= 0 || depth <= 0) return radius;
  const double z = std::sqrt(static_cast<double>(sphere * sphere - d2));
  const double reach = std::sqrt(static_cast<double>(d2)) * depth / z + 1;
  return std::max<long long>(radius, static_cast<long long>(std::min(reach, static_cast<double>(kCap))));
}

}  // namespace

int cChara::DrawFxLens(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  if (draw && t && s) {
    const FxFrame fx = FrameOf(*this, s);
    // The lens centre is offset by P1 and P2 times f.
    const int ox = WrapMul(P1Of(drawEffect), fx.f);
    const int oy = WrapMul(P2Of(drawEffect), fx.f);
    // Scaled, the strength is f times the truncated value (not vf: the
    // fraction is dropped before the multiplication).
    const int m = fx.scaled ? WrapMul(fx.f, fx.v) : fx.v;
    const long long reach = std::max(std::llabs(ox), std::llabs(oy));
    // W 32 with offsets 4 and -6: reach 6, so R = sqrt(2) x 22, about 31.
    const int R = DoubleToInt(std::sqrt(2.0) * (static_cast<double>(Half(fx.W)) + static_cast<double>(reach)));
    // The lens output square: 2R under DirectDraw at other than 16 bpp, otherwise 4R.
    const int side = !UsingD3D() && DDConfig.nBpp != 16 ? WrapMul(2, R) : WrapMul(4, R);
    const int scx = WrapAdd(Half(fx.W), ox), scy = WrapAdd(Half(fx.H), oy);
    const long long read = std::max(std::llabs(scx), std::llabs(scy)) + LensReach(R, m) + 2;
    // The cleared square is at least that side and covers what the lens may read, capped at 4096.
    const int cleared = static_cast<int>(std::max<long long>(side, std::min<long long>(read, 4096)));
    DDSURFACEDATA* work = EffectWork();
    DDFillRect(work, 0, 0, cleared, cleared, 0);
    if (fx.scaled) {
      BlitSprite(work, *s);
    } else if (s->colourChange) {
      DDBltEx(work, 0, 0, fx.W, fx.H, s->imageA, s->sx, s->sy, kWhole, PairOf(*s));
    } else {
      DDBlt(work, 0, 0, fx.W, fx.H, s->imageA, s->sx, s->sy, kWhole);
    }
    // Direct3D with colour change or a virtual back buffer renders the lens into the second stage,
    // centred at (R, R), and then blits its 2R square so that its centre lands at the box centre
    // plus the offset.
    const bool throughSecond = UsingD3D() && (s->colourChange || VirtualBackBuffer());
    if (throughSecond) {
      DDSURFACEDATA* second = Numbered(kSecondStage);
      DDFillRect(second, 0, 0, WrapMul(4, R), WrapMul(4, R), 0);
      // The clear flag is set with colour change, or when windowed at 32 bpp.
      const int clear = s->colourChange ? 1 : (DDConfig.nWindowMode == 1 && DDConfig.nBpp == 32 ? 1 : 0);
      DDBltLens(second, R, R, R, m, work, scx, scy, 1, clear);
      const int x = fx.L + Half(fx.W) - R + ox, y = fx.T + Half(fx.H) - R + oy;
      BlitResult(t, x, y, WrapMul(2, R), WrapMul(2, R), second, *s);
    } else {
      // Otherwise the lens is drawn straight onto the target at the offset centre.
      DDBltLens(t, fx.L + Half(fx.W) + ox, fx.T + Half(fx.H) + oy, R, m, work, scx, scy, 1, 0);
    }
  }
  return StepUnlessFrozen(drawEffect, frozen);
}

int cChara::DrawFxTint(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  if (draw && t && s) {
    const FxFrame fx = FrameOf(*this, s);
    // Only the low byte of P1 is used as the palette colour.
    const int colour = P1Of(drawEffect) & 0xFF;
    DDSURFACEDATA* work = Numbered(68);
    // Scaled or colour-changed sprites are first rendered to a work surface, where BlitPlain
    // carries the colour pair; only a plain unscaled sprite is tinted straight from image A2.
    if (fx.scaled || s->colourChange) {
      if (fx.scaled)
        BlitSprite(work, *s);
      else
        BlitPlain(work, *s);
      DDBltTint(t, fx.L, fx.T, fx.W, fx.H, work, 0, 0, kKeyed, PaletteBase, BlendTable, colour, fx.v);
    } else {
      ColourPairScope pair(*s);
      DDBltTint(t, fx.L, fx.T, fx.W, fx.H, s->imageA2, s->sx, s->sy, kKeyed, PaletteBase, BlendTable, colour, fx.v);
    }
  }
  return StepUnlessFrozen(drawEffect, frozen);
}

int cChara::DrawFxTranslucent(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  // Translucency draws while work2 is 0, the opposite phase to blink.
  if (draw && t && s && drawEffect.work2 == 0) {
    const FxFrame fx = FrameOf(*this, s);
    DDSURFACEDATA* work = Numbered(68);
    // Scaled sprites, and colour-changed ones under Direct3D, pass through the work surface;
    // otherwise image A2 is drawn with the pair set.
    if (fx.scaled) {
      BlitSprite(work, *s);
      DDBltTrans(t, fx.L, fx.T, fx.W, fx.H, work, 0, 0, kKeyed, BlendTable);
    } else if (UsingD3D() && s->colourChange) {
      BlitPlain(work, *s);
      DDBltTrans(t, fx.L, fx.T, fx.W, fx.H, work, 0, 0, kKeyed, BlendTable);
    } else {
      ColourPairScope pair(*s);
      DDBltTrans(t, fx.L, fx.T, fx.W, fx.H, s->imageA2, s->sx, s->sy, kKeyed, BlendTable);
    }
  }
  return ToggleAndStep(drawEffect, frozen);
}

namespace {

// The filters of mosaic and blur with one signature.
using FilterBlit = bool (*)(DDSURFACEDATA* dst, int x, int y, int w, int h, int b, DDSURFACEDATA* src, int sx, int sy,
                            int key);
bool MosaicBlit(DDSURFACEDATA* dst, int x, int y, int w, int h, int b, DDSURFACEDATA* src, int sx, int sy, int key) {
  return DDMosaic(dst, x, y, w, h, b, src, sx, sy, key);
}
bool BlurBlit(DDSURFACEDATA* dst, int x, int y, int w, int h, int b, DDSURFACEDATA* src, int sx, int sy, int key) {
  // Blur uses b for both directions.
  return DDBlur(dst, x, y, w, h, b, b, src, sx, sy, key);
}

// Through the second stage: cleared, filtered there, then blitted onto the target.
void FilterThroughSecond(FilterBlit filter, DDSURFACEDATA* t, const FxFrame& fx, int b, DDSURFACEDATA* from,
                         const cSpriteSource& s) {
  DDSURFACEDATA* second = Numbered(kSecondStage);
  // Clears 2W x 2H of the second stage, then filters W x H into it at its origin.
  DDFillRect(second, 0, 0, WrapMul(2, fx.W), WrapMul(2, fx.H), 0);
  filter(second, 0, 0, fx.W, fx.H, b, from, 0, 0, kKeyed);
  BlitResult(t, fx.L, fx.T, fx.W, fx.H, second, s);
}

}  // namespace

// Mosaic and blur share their paths by back end; the block or blur size is
// never scaled.
static void DrawFiltered(cChara& c, FilterBlit filter, DDSURFACEDATA* t, const cSpriteSource& s, const FxFrame& fx) {
  const int b = fx.v;
  DDSURFACEDATA* work = EffectWork();
  // Unscaled under DirectDraw filters image A2 directly; unscaled under Direct3D always goes
  // through the effect work and the second stage; scaled sprites are filtered from the effect
  // work, through the second stage only with colour change or a virtual back buffer.
  if (!fx.scaled) {
    if (!UsingD3D()) {
      ColourPairScope pair(s);
      filter(t, fx.L, fx.T, fx.W, fx.H, b, s.imageA2, s.sx, s.sy, kKeyed);
      return;
    }
    c.BlitPlain(work, s);
    FilterThroughSecond(filter, t, fx, b, work, s);
    return;
  }
  c.BlitSprite(work, s);
  if (UsingD3D() && (s.colourChange || VirtualBackBuffer()))
    FilterThroughSecond(filter, t, fx, b, work, s);
  else
    filter(t, fx.L, fx.T, fx.W, fx.H, b, work, 0, 0, kKeyed);
}

int cChara::DrawFxMosaic(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  if (draw && t && s) DrawFiltered(*this, MosaicBlit, t, *s, FrameOf(*this, s));
  return StepUnlessFrozen(drawEffect, frozen);
}

int cChara::DrawFxBlur(DDSURFACEDATA* t, const cSpriteSource* s, int frozen, int draw) {
  if (draw && t && s) {
    const FxFrame fx = FrameOf(*this, s);
    if (EightBitColour()) {
      // 8-bit colour has no blur: a tint toward palette colour 31 instead.
      if (fx.scaled) {
        BlitSprite(EffectWork(), *s);
        DDBltTint(t, fx.L, fx.T, fx.W, fx.H, EffectWork(), 0, 0, kKeyed, PaletteBase, BlendTable, 31, fx.v);
      } else {
        ColourPairScope pair(*s);
        DDBltTint(t, fx.L, fx.T, fx.W, fx.H, s->imageA2, s->sx, s->sy, kKeyed, PaletteBase, BlendTable, 31, fx.v);
      }
    } else {
      // Every other mode takes the shared filter path, with a blur of v in both directions.
      DrawFiltered(*this, BlurBlit, t, *s, fx);
    }
  }
  return StepUnlessFrozen(drawEffect, frozen);
}
