#include "stage/screen_colour.h"

#include <algorithm>

#include "media/gfx/back_end.h"
#include "media/gfx/colour_effects.h"
#include "media/gfx/fill.h"
#include "media/gfx/palette.h"
#include "media/gfx/palette_ops.h"
#include "media/gfx/surface_table.h"
#include "display/display_math.h"

namespace {

void StepDirect3D(ScreenColourBlock& b) {
  if (b.flash) {
    if (b.counter >= b.duration) {
      b.counter = 0;
      b.cyclesDone += 1;
      if (b.cyclesDone >= b.flashCount) b.active = 0;
    } else {
      b.counter += 1;
    }
    return;
  }
  if (b.counter < b.duration) {
    b.counter += 1;
  } else if (b.mode != 0 || b.strength == 0) {
    // A mode-0 colour with a strength stays until the next command.
    b.active = 0;
  }
}

void LoadDevicePalette(const PALETTEENTRY* from) {
  if (lpDDPalette != nullptr) lpDDPalette->SetEntries(0, 256, from);
}

void ApplyPalette(ScreenColourBlock& b, int level) {
  DDBlendPalette(PaletteBase, 0, 255, level, b.red, b.green, b.blue, Palette);
  LoadDevicePalette(PaletteBase);
  if (b.counter < b.duration) {
    b.counter += 1;
    return;
  }
  if (b.flash) {
    DDBlendPalette(PaletteBase, 0, 255, 255, b.red, b.green, b.blue, Palette);
    LoadDevicePalette(Palette);
    b.counter = 0;
    b.cyclesDone += 1;
    if (b.cyclesDone >= b.flashCount) b.active = 0;
  } else {
    b.active = 0;  // the palette keeps the last blend
  }
}

}  // namespace

void SetScreenColor(ScreenColourBlock& b, const std::int32_t (&p)[8]) {
  const int mode = p[4];
  if (mode != 0) {
    if (Direct3DActive() && !b.active) return;
    if (DirectDrawActive() && DDConfig.nBpp == 8 && !b.colourSet) return;
  }
  b.prevRed = b.red;
  b.prevGreen = b.green;
  b.prevBlue = b.blue;
  b.prevStrength = b.strength;
  b.prevTransparency = b.transparency;
  b.red = static_cast<std::uint8_t>(p[0] & 0xFF);
  b.green = static_cast<std::uint8_t>(p[1] & 0xFF);
  b.blue = static_cast<std::uint8_t>(p[2] & 0xFF);
  b.strength = p[3];
  b.mode = mode;
  b.duration = ClampToInt(std::int64_t{p[5]} * 6);
  b.flash = p[6];
  b.flashCount = p[7];
  b.active = 1;
  b.counter = 0;
  b.cyclesDone = 0;
  if (mode == 0) {
    b.transparency = 0;
    b.colourSet = 1;
  } else {
    // The fade back starts from the colour that was showing.
    b.red = b.prevRed;
    b.green = b.prevGreen;
    b.blue = b.prevBlue;
    b.strength = b.prevStrength;
    b.transparency = b.prevTransparency;
  }
}

int ScreenColourTransparency(const ScreenColourBlock& b) {
  const double k = b.counter, d = b.duration;
  double t;
  if (b.flash || b.mode == 0) {
    const double s = b.strength * 2.55;
    t = b.duration == 0 ? 255 - s : 255 - k / d * s;
  } else {
    t = b.duration == 0 ? 255 : k / d * (255 - b.prevTransparency) + b.prevTransparency;
  }
  // A strength outside 0..100 would leave the 0..255 scale (and wrap the
  // palette blend): it is kept within it.
  return std::clamp(TruncToInt(t), 0, 255);
}

void ApplyScreenColor(ScreenColourBlock& b, int frozen) {
  if (!b.active) return;
  const int t = ScreenColourTransparency(b);
  b.transparency = t;
  if (Direct3DActive()) {
    const int drawn = b.flash && b.counter >= b.duration ? 255 : t;
    if (lpDTCon != nullptr && lpDTCon->bVirBackBuffer) {
      const DWORD colour = 0xFF000000u | (DWORD{b.red} << 16) | (DWORD{b.green} << 8) | b.blue;
      DDClearColor(&SurfaceTable[67], colour);
      DDBltTrans(&BackBuffer, 0, 0, 640, 480, &SurfaceTable[67], 0, 0, 0, BlendTable, drawn);
    } else {
      // The overlay takes the colour itself: its texture stage must read
      // white, as the back buffer (which has no texture of its own) did.
      // Our back buffer is a readable surface, so a white work surface
      // stands for it.
      DDClearColor(&SurfaceTable[67], 0xFFFFFFFFu);
      DDChangeColor(&BackBuffer, 0, 0, 640, 480, &SurfaceTable[67], drawn, b.red, b.green, b.blue);
    }
    if (!frozen) StepDirect3D(b);
    return;
  }
  if (frozen) return;
  if (DDConfig.nBpp != 8) {
    b.active = 0;
    return;
  }
  ApplyPalette(b, t);
}
