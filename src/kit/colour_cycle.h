// Per-frame colour effects: the 8-bit palette cycling, the Direct3D flash
// colours, and the 8-bit colour set of the options.
#pragma once

#include "platform/os/win_types.h"

// Texture colour operations of a flash colour.
constexpr int kFlashAdd = 7;
constexpr int kFlashSubtract = 10;

struct FlashColour {
  DWORD argb;
  int operation;  // kFlashAdd or kFlashSubtract
};

// Indexed by the character's colour number 1..9 (entry 0 is unused).
extern FlashColour FlashColourTable[10];

// Moves value one step between low and high, turning before either;
// returns 1 when it turned at the bottom. direction 0 rising, 1 falling.
int PingPong(int& value, int& direction, int step, int low, int high);

// Once per drawn frame.
void CycleColors();

// The options' colour set 0..23; only DirectDraw at 8 bits per pixel does anything.
bool LoadHuePalette(int colourSet);
