// Bringing surfaces back after a lost device (Direct3D) or lost surfaces
// (DirectDraw). Loss never happens here by itself; DDSimulateLoss makes it
// happen, poisoning the pixels a real loss would take away.
#pragma once

int DDRestoreSurface();
bool DDRestore();

// Direct3D: the device becomes lost and every video texture and the back
// buffer lose their pixels. DirectDraw: the primary, the back buffer and
// every surface are lost; video-memory surfaces lose their pixels.
void DDSimulateLoss();

// What the fonts do around a restore (installed by the font code).
using FontRestoreHook = void (*)();
void DDSetFontRestoreHooks(FontRestoreHook onLostDevice, FontRestoreHook restore);
