// The screen colour: one colour laid over the whole stage picture at a
// strength, faded in and held, faded back out, or flashed a number of times.
// Under Direct3D it is a translucent quad over the frame; under DirectDraw at
// 8 bits a blend of the device palette; above 8 bits DirectDraw shows none.
#pragma once

#include <cstdint>

struct ScreenColourBlock {
  int colourSet = 0;  // 1 once a colour was given with mode 0
  std::uint8_t red = 0, green = 0, blue = 0;
  int strength = 0;   // percent
  int mode = 0;       // 0 show the colour; other values fade back to none
  int duration = 0;   // frames
  int flash = 0;
  int flashCount = 0;
  int active = 0;
  int counter = 0;
  int cyclesDone = 0;
  int transparency = 255;  // 0 the pure colour .. 255 none
  std::uint8_t prevRed = 0, prevGreen = 0, prevBlue = 0;
  int prevStrength = 0;
  int prevTransparency = 0;
};

// The colour command's eight parameters: red, green, blue, strength, mode,
// time (tenths of a second), flash, flash count.
void SetScreenColor(ScreenColourBlock& block, const std::int32_t (&params)[8]);
// Once at the end of every drawn stage frame.
void ApplyScreenColor(ScreenColourBlock& block, int frozen);
// The transparency of this frame, 0..255.
int ScreenColourTransparency(const ScreenColourBlock& block);
