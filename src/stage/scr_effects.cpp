/*
 * Draws the stage's screen effects into the back buffer and advances their animation. RunScrEffect
 * looks up the kind of the running effect in the game database and dispatches through a
 * fourteen-entry handler table indexed by that kind. Most handlers copy the finished frame into
 * work surface 67 or 68, clear the back buffer, and redraw the copy transformed with the alpha op
 * set. Unless the frame is frozen, they then step the animation. A handler result of 1 ends the
 * effect, clearing anim.number and resetting the virtual back buffer.
 */
#include "stage/scr_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/checked_at.h"
#include "data/database/database.h"
#include "media/gfx/back_end.h"
#include "media/gfx/blit.h"
#include "media/gfx/draw_ops.h"
#include "media/gfx/fill.h"
#include "media/gfx/filters.h"
#include "media/gfx/geometry_effects.h"
#include "media/gfx/surface_table.h"
#include "display/display_host.h"
#include "display/display_math.h"
#include "display/scr_effect_anim.h"

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr DWORD kBackColour = 16;

// These are the two work surfaces the handlers copy the frame into before redrawing it.
DDSURFACEDATA* Work67() { return &SurfaceTable[67]; }
DDSURFACEDATA* Work68() { return &SurfaceTable[68]; }

// The entry's values 1 to 4 and its duration.
struct Values {
  int v1, v2, v3, v4, duration;
  // The duration where it divides: 0 or less counts as 1.
  double Divisor() const { return duration > 0 ? duration : 1; }
};

Values ReadValues(const cScrEffectAnim& anim) {
  const cEdScrEffect& e = anim.Element();
  // param[0] is the duration and param[1..4] are the values, so the struct's field order differs
  // from the table's.
  return Values{e.param[1], e.param[2], e.param[3], e.param[4], e.param[0]};
}

// The hero's screen centre and the distances to the farther screen edges.
struct Centre {
  int cx, cy, dx, dy;
};

// Without a hero box the centre is the screen centre (320, 240). dx and dy are the distances to
// the farther edges: cx 100 gives dx 540, while cx 500 gives 500.
Centre HeroCentre(const cDisplayHost& host, int shiftX = 0, int shiftY = 0) {
  DisplayCharaBox box;
  int cx = kScreenW / 2, cy = kScreenH / 2;
  if (host.HeroBox(box)) {
    // The sums are done in 64 bits and clamped, so large boxes or shifts stay within int.
    cx = ClampToInt(std::int64_t{box.screenLeft} + (box.drawWidth >> 1));
    cy = ClampToInt(std::int64_t{box.screenTop} + (box.drawHeight >> 1));
  }
  cx = ClampToInt(std::int64_t{cx} + shiftX);
  cy = ClampToInt(std::int64_t{cy} + shiftY);
  const int dx = cx >= 320 ? cx : ClampToInt(std::int64_t{640} - cx);
  const int dy = cy >= 240 ? cy : ClampToInt(std::int64_t{480} - cy);
  return Centre{cx, cy, dx, dy};
}

void CopyFrame(DDSURFACEDATA* work) { DDBlt(work, 0, 0, kScreenW, kScreenH, &BackBuffer, 0, 0, 0); }
void FillScreen() { DDFillRect(&BackBuffer, 0, 0, kScreenW, kScreenH, kBackColour); }

// The ceiling of total / parts for a positive count of parts.
int StripSize(int total, int parts) { return (total + parts - 1) / parts; }

// StepValues moves from v1 toward v2 and StepTime counts from 0 to duration; a result of 1 ends
// the effect in RunScrEffect.
int StepValues(cScrEffectAnim& anim, const Values& v) { return anim.Step(v.v1, v.v2, anim.step); }
int StepTime(cScrEffectAnim& anim, const Values& v) { return anim.Step(0, v.duration, anim.step); }

void UpdateShake(cScrEffectAnim& anim, const Values& v) {
  // work1 gives the direction: 1 moves toward -v1, anything else toward v1, turning at each bound.
  // For example, v1 10, v2 6 and duration 60 give a speed of 240/360 ≈ 0.67 per frame, so one full
  // 40-unit swing takes 60 frames.
  const double speed = (4.0 * v.v1 * v.v2) / (6.0 * v.Divisor());
  if (anim.work1 == 1) {
    anim.shake -= speed;
    if (anim.shake <= -static_cast<double>(v.v1)) {
      anim.shake = -static_cast<double>(v.v1);
      anim.work1 = 0;
    }
  } else {
    anim.shake += speed;
    if (anim.shake >= v.v1) {
      anim.shake = v.v1;
      anim.work1 = 1;
    }
  }
}

int Split(cScrEffectAnim& anim, int frozen, int vertical) {
  const Values v = ReadValues(anim);
  CopyFrame(Work67());
  FillScreen();
  DDSetAlphaOp(1);
  // The strip shift is anim.current truncated.
  const int shift = TruncToInt(anim.current);
  if (v.v3 <= 0) {
    // No strip count: the picture is drawn unsplit.
    DDBlt(&BackBuffer, 0, 0, kScreenW, kScreenH, Work67(), 0, 0, 0);
  } else {
    // A horizontal split divides the height into v3 strips, rounded up: v3 7 gives (480+6)/7 = 69.
    const int size = StripSize(vertical ? kScreenW : kScreenH, v.v3);
    DDBltSplit(&BackBuffer, 0, 0, kScreenW, kScreenH, size, shift, Work67(), 0, 0, 0, vertical);
  }
  DDResetAlphaOp();
  if (frozen) return 0;
  return StepValues(anim, v);
}

int Wave(cScrEffectAnim& anim, int frozen, int vertical) {
  const Values v = ReadValues(anim);
  CopyFrame(Work67());
  FillScreen();
  DDSetAlphaOp(1);
  DDBltWave(&BackBuffer, 0, 0, kScreenW, kScreenH, v.v3, anim.current, anim.work1, v.v4, Work67(), 0, 0, 0,
            vertical);
  DDResetAlphaOp();
  if (frozen) return 0;
  // The wave phase advances one per unfrozen frame and wraps to 0 at 360.
  anim.work1 += 1;
  if (anim.work1 >= 360) anim.work1 = 0;
  return StepValues(anim, v);
}

}  // namespace

DDSURFACEDATA* ZoomSurface(int videoStretch) {
  // Work67 is used only when DirectDraw is active and video stretch is on; otherwise Work68.
  return DirectDrawActive() && videoStretch ? Work67() : Work68();
}

int ScrEffectNone(cScrEffectAnim&, cDisplayHost&, int) {
  // Nothing is drawn. The virtual back buffer is switched off only when Direct3D has one.
  if (Direct3DActive() && lpDTCon != nullptr && lpDTCon->bVirBackBuffer) DDSetVirBackBuffer(0);
  return 0;
}

int ScrEffectMove(cScrEffectAnim& anim, cDisplayHost&, int frozen) {
  const Values v = ReadValues(anim);
  CopyFrame(Work67());
  FillScreen();
  DDSetAlphaOp(1);
  // The frame is drawn at the offsets computed in the previous unfrozen frame.
  DDBlt(&BackBuffer, anim.work1, anim.work2, kScreenW, kScreenH, Work67(), 0, 0, 0);
  DDResetAlphaOp();
  if (frozen) return 0;
  const double d = v.Divisor();
  // The offset moves linearly from (v1, v2) toward (v3, v4) over the duration: v1 0, v3 100,
  // duration 50 and current 25 give work1 50.
  anim.work1 = TruncToInt((static_cast<double>(v.v3) - v.v1) / d * anim.current + v.v1);
  anim.work2 = TruncToInt((static_cast<double>(v.v4) - v.v2) / d * anim.current + v.v2);
  return StepTime(anim, v);
}

int ScrEffectShakeH(cScrEffectAnim& anim, cDisplayHost&, int frozen) {
  const Values v = ReadValues(anim);
  CopyFrame(Work67());
  const double o = anim.shake;
  // Only the strip the displaced picture uncovers gets the back colour.
  if (o > 0) {
    // An offset of 3.5 fills columns 0..3 (width 4); an offset of -3.5 fills from x 636 with width
    // 4.
    DDFillRect(&BackBuffer, 0, 0, TruncToInt(o + 1), kScreenH, kBackColour);
  } else if (o < 0) {
    DDFillRect(&BackBuffer, TruncToInt(o + 640), 0, TruncToInt(1 - o), kScreenH, kBackColour);
  }
  DDSetAlphaOp(1);
  DDBlt(&BackBuffer, TruncToInt(o), 0, kScreenW, kScreenH, Work67(), 0, 0, 0);
  DDResetAlphaOp();
  if (frozen) return 0;
  UpdateShake(anim, v);
  return StepTime(anim, v);
}

int ScrEffectShakeV(cScrEffectAnim& anim, cDisplayHost&, int frozen) {
  const Values v = ReadValues(anim);
  CopyFrame(Work67());
  // The vertical shake clears the whole screen rather than only the uncovered strip.
  FillScreen();
  DDSetAlphaOp(1);
  DDBlt(&BackBuffer, 0, TruncToInt(anim.shake), kScreenW, kScreenH, Work67(), 0, 0, 0);
  DDResetAlphaOp();
  if (frozen) return 0;
  UpdateShake(anim, v);
  return StepTime(anim, v);
}

int ScrEffectSplitH(cScrEffectAnim& anim, cDisplayHost&, int frozen) { return Split(anim, frozen, 0); }
int ScrEffectSplitV(cScrEffectAnim& anim, cDisplayHost&, int frozen) { return Split(anim, frozen, 1); }
int ScrEffectWaveH(cScrEffectAnim& anim, cDisplayHost&, int frozen) { return Wave(anim, frozen, 0); }
int ScrEffectWaveV(cScrEffectAnim& anim, cDisplayHost&, int frozen) { return Wave(anim, frozen, 1); }

int ScrEffectBlink(cScrEffectAnim& anim, cDisplayHost& host, int frozen) {
  const Values v = ReadValues(anim);
  // The backgrounds of layers 0 and 1 are drawn over the frame only while work2 is 0, so the two
  // phases alternate.
  if (anim.work2 == 0) {
    host.DrawBackgrounds(&BackBuffer, 0);
    host.DrawBackgrounds(&BackBuffer, 1);
  }
  // The phase turns in frozen frames too; only the counter waits.
  if (anim.work1 >= v.v1) {
    // With v1 3, once running, each phase lasts three unfrozen frames before work2 flips.
    anim.work1 = 0;
    anim.work2 = anim.work2 == 0 ? 1 : 0;
  }
  if (frozen) return 0;
  anim.work1 += 1;
  return StepTime(anim, v);
}

int ScrEffectRotate(cScrEffectAnim& anim, cDisplayHost&, int frozen) {
  const Values v = ReadValues(anim);
  CopyFrame(Work68());
  FillScreen();
  DDSetAlphaOp(1);
  // The frame rotates about the screen centre (320, 240) by the truncated current value.
  DDBltRotate(&BackBuffer, 320, 240, kScreenW, kScreenH, 320, 240, TruncToInt(anim.current), Work68(), 0, 0,
              0);
  DDResetAlphaOp();
  if (frozen) return 0;
  return StepValues(anim, v);
}

int ScrEffectCircle(cScrEffectAnim& anim, cDisplayHost& host, int frozen) {
  const Values v = ReadValues(anim);
  const Centre c = HeroCentre(host);
  CopyFrame(Work67());
  FillScreen();
  DDSetAlphaOp(1);
  // The circle is centred on the hero, with the farther-edge distances as its extents and v3
  // passed on.
  DDBltCircle(&BackBuffer, c.cx, c.cy, c.dx, c.dy, TruncToInt(anim.current), v.v3, Work67(), c.cx, c.cy, 0);
  DDResetAlphaOp();
  if (frozen) return 0;
  return StepValues(anim, v);
}

int ScrEffectZoom(cScrEffectAnim& anim, cDisplayHost& host, int frozen) {
  const Values v = ReadValues(anim);
  const Centre c = HeroCentre(host);
  DDSURFACEDATA* zoom = ZoomSurface(host.VideoStretch());
  CopyFrame(zoom);
  // z is current / 640: a current of 640 gives 1, and 1280 gives 2.
  const double z = anim.current * 0.0015625;
  DDSetAlphaOp(1);
  // Zooming in stretches a 640/z by 480/z window around the hero to the full screen, pushed back
  // inside the frame at the edges. For example, z 2 with the hero at x 600 gives x0 440, which is
  // moved to 320.
  if (z >= 1) {
    const double w = 640 / z, h = 480 / z;
    int x0 = TruncToInt(c.cx - w * 0.5);
    if (static_cast<std::int64_t>(x0) + TruncToInt(w) >= 640) {
      x0 = TruncToInt(640 - w);
    } else if (x0 < 0) {
      x0 = 0;
    }
    int y0 = TruncToInt(c.cy - h * 0.5);
    if (static_cast<std::int64_t>(y0) + TruncToInt(h) >= 480) {
      y0 = TruncToInt(480 - h);
    } else if (y0 < 0) {
      y0 = 0;
    }
    DDBltStretch(&BackBuffer, 0, 0, kScreenW, kScreenH, zoom, x0, y0, TruncToInt(w), TruncToInt(h), 1);
  } else {
    // Zooming out draws the full frame shrunk into a centred rectangle on a cleared screen: z 0.5
    // draws 320x240 at (160, 120).
    FillScreen();
    DDBltStretch(&BackBuffer, TruncToInt((640 - 640 * z) * 0.5), TruncToInt((480 - 480 * z) * 0.5),
                 TruncToInt(640 * z), TruncToInt(480 * z), zoom, 0, 0, kScreenW, kScreenH, 1);
  }
  DDResetAlphaOp();
  if (frozen) return 0;
  return StepValues(anim, v);
}

int ScrEffectLens(cScrEffectAnim& anim, cDisplayHost& host, int frozen) {
  const Values v = ReadValues(anim);
  const Centre c = HeroCentre(host, v.v3, v.v4);
  // The radius is the larger edge distance times the square root of 2: a centre of (320, 240)
  // gives 452.
  const int radius = TruncToInt(std::max(c.dx, c.dy) * std::sqrt(2.0));
  // The square of Work68 cleared before the copy is the radius times 4 at 16 bpp, otherwise times
  // 2, capped at 4096.
  const std::int64_t side = std::int64_t{radius} * (DDConfig.nBpp == 16 ? 4 : 2);
  const int fill = static_cast<int>(std::min<std::int64_t>(side, 4096));
  DDFillRect(Work68(), 0, 0, fill, fill, 0);
  CopyFrame(Work68());
  FillScreen();
  DDSetAlphaOp(1);
  DDBltLens(&BackBuffer, c.cx, c.cy, radius, TruncToInt(anim.current), Work68(), c.cx, c.cy, 0, 0);
  DDResetAlphaOp();
  if (frozen) return 0;
  return StepValues(anim, v);
}

int ScrEffectMosaic(cScrEffectAnim& anim, cDisplayHost&, int frozen) {
  const Values v = ReadValues(anim);
  CopyFrame(Work68());
  FillScreen();
  DDSetAlphaOp(1);
  DDMosaic(&BackBuffer, 0, 0, kScreenW, kScreenH, TruncToInt(anim.current), Work68(), 0, 0, 0);
  DDResetAlphaOp();
  if (frozen) return 0;
  return StepValues(anim, v);
}

// The table is indexed by the database kind, so its order must match the kind numbers: entry 0
// draws nothing and entry 13 is the mosaic.
const ScrEffectHandler ScrEffectTable[kScrEffectKinds] = {
    ScrEffectNone,  ScrEffectMove,   ScrEffectShakeH, ScrEffectShakeV, ScrEffectSplitH,
    ScrEffectSplitV, ScrEffectWaveH, ScrEffectWaveV,  ScrEffectBlink,  ScrEffectRotate,
    ScrEffectCircle, ScrEffectZoom,  ScrEffectLens,   ScrEffectMosaic};

void RunScrEffect(cScrEffectAnim& anim, cDisplayHost& host, int frozen) {
  // The number selects the database entry, and that entry's kind selects the handler.
  if (anim.number == 0) return;
  const int kind = CheckedAt(GameDatabase.scrEffects, anim.number).kind;
  // The loader keeps kinds in 0..13; a kind outside the table runs nothing.
  if (kind < 0 || kind >= kScrEffectKinds) return;
  // Only a result of exactly 1 ends the effect; frozen frames return 0 and keep it running.
  if (ScrEffectTable[kind](anim, host, frozen) == 1) {
    anim.number = 0;
    DDSetVirBackBuffer(0);
  }
}
