/*
 * Per-frame colour effects: at 8 bits per pixel under DirectDraw it rotates palette groups every
 * sixth call, and under Direct3D it bounces nine intensities that fill the flash colour table. All
 * the state sits in one file-local object, so CycleColors should run once per frame to keep the
 * speeds steady.
 */
#include "kit/colour_cycle.h"

#include "media/gfx/back_end.h"
#include "kit/frame_overlays.h"
#include "data/system/system_data.h"
#include "media/gfx/palette.h"

FlashColour FlashColourTable[10] = {};

namespace {

struct CycleState {
  int value[9] = {};
  int direction[9] = {};
  int hue = 0;
  int paletteCalls = 0;
} cycle;

DWORD Argb(int r, int g, int b) {
  return 0xFF000000u | (static_cast<DWORD>(r) << 16) | (static_cast<DWORD>(g) << 8) |
         static_cast<DWORD>(b);
}

// Entries 208..239 in eight groups of four, each rotated by one place.
void RotateCycleGroups() {
  // Each group moves down one place. For group 208, entries 209..211 shift to 208..210 and the old
  // 208 goes to 211.
  for (int group = 208; group < 240; group += 4) {
    const PALETTEENTRY first = PaletteBase[group];
    for (int k = group; k < group + 3; ++k) PaletteBase[k] = PaletteBase[k + 1];
    PaletteBase[group + 3] = first;
  }
  if (lpDDPalette) lpDDPalette->SetEntries(208, 32, &PaletteBase[208]);
}

}  // namespace

// Example, rising, with value 250, step 10 and high 255: 260 reaches high, so only the direction
// flips. Falling from 5 with low 0, it turns, returns 1 and does not move.
int PingPong(int& value, int& direction, int step, int low, int high) {
  if (direction == 0) {
    if (static_cast<long long>(value) + step >= high) {
      direction = 1;
    } else {
      value += step;
    }
    return 0;
  }
  if (static_cast<long long>(value) - step <= low) {
    direction = 0;
    return 1;
  }
  value -= step;
  return 0;
}

void CycleColors() {
  if (DirectDrawActive() && DDConfig.nBpp == 8) {
    if (!SystemData.m_bPaletteCycle) return;
    if (++cycle.paletteCalls >= 6) {
      RotateCycleGroups();
      cycle.paletteCalls = 0;
    }
    return;
  }
  if (!Direct3DActive()) return;
  int v[9];
  const int step = SystemData.m_nColourCycle;
  for (int i = 0; i < 9; ++i) {
    // The table uses the value from before this frame's step.
    v[i] = cycle.value[i];
    int turned = PingPong(cycle.value[i], cycle.direction[i], step, 0, 255);
    // Entry 9's mask cycles red, green, blue, yellow, moving on each time its channel bounces at
    // the bottom.
    if (i == 8 && turned) cycle.hue = (cycle.hue + 1) % 4;
  }
  FlashColourTable[1] = {Argb(v[0], v[0], v[0]), kFlashAdd};
  FlashColourTable[2] = {Argb(v[1], v[1], v[1]), kFlashSubtract};
  FlashColourTable[3] = {Argb(v[2], 0, 0), kFlashAdd};
  FlashColourTable[4] = {Argb(0, v[3], 0), kFlashAdd};
  FlashColourTable[5] = {Argb(0, 0, v[4]), kFlashAdd};
  FlashColourTable[6] = {Argb(v[5], v[5], 0), kFlashAdd};
  FlashColourTable[7] = {Argb(v[6], 0, v[6] / 4), kFlashAdd};
  FlashColourTable[8] = {Argb(v[7] / 4, 0, v[7]), kFlashAdd};
  static const int kHueMask[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
  const int* mask = kHueMask[cycle.hue];
  FlashColourTable[9] = {Argb(v[8] * mask[0], v[8] * mask[1], v[8] * mask[2]), kFlashAdd};
}

bool LoadHuePalette(int colourSet) {
  if (!DirectDrawActive() || DDConfig.nBpp != 8) return true;
  return LoadHueTables(colourSet);
}
