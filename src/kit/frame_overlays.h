// The frame step's uses of the fonts and of the 8-bit colour sets.
#pragma once

// After the DirectDraw surfaces were restored: the surfaces the program drew
// itself (the fonts' digit strips) are drawn again.
bool RestoreProgramSurfaces();
// The frame-rate line: ShowFps 2 plain at (549, 469) in the first font, any
// other non-zero value boxed at (495, 463) in the second font.
void DrawFpsText(int showFps, const char* text);
// The colour set at 8 bits: its blend table, the palette reloaded from the
// palette bitmap, rotated (sets 0..11) or filled by blocks (12..23), and put
// into the device palette.
bool LoadHueTables(int colourSet);
