// The screen effects: fourteen handlers, one per kind of the ScrEffect list,
// each copying the composed picture into a work surface and drawing it back
// transformed, and the per-frame run that ends the effect.
#pragma once

#include "media/gfx/gfx_types.h"

class cScrEffectAnim;
class cDisplayHost;

// Draws the effect over the frame composed so far; when not frozen, advances
// it. 1 when the effect has ended.
using ScrEffectHandler = int (*)(cScrEffectAnim& anim, cDisplayHost& host, int frozen);

int ScrEffectNone(cScrEffectAnim& anim, cDisplayHost& host, int frozen);
int ScrEffectMove(cScrEffectAnim& anim, cDisplayHost& host, int frozen);
int ScrEffectShakeH(cScrEffectAnim& anim, cDisplayHost& host, int frozen);
int ScrEffectShakeV(cScrEffectAnim& anim, cDisplayHost& host, int frozen);
int ScrEffectSplitH(cScrEffectAnim& anim, cDisplayHost& host, int frozen);
int ScrEffectSplitV(cScrEffectAnim& anim, cDisplayHost& host, int frozen);
int ScrEffectWaveH(cScrEffectAnim& anim, cDisplayHost& host, int frozen);
int ScrEffectWaveV(cScrEffectAnim& anim, cDisplayHost& host, int frozen);
int ScrEffectBlink(cScrEffectAnim& anim, cDisplayHost& host, int frozen);
int ScrEffectRotate(cScrEffectAnim& anim, cDisplayHost& host, int frozen);
int ScrEffectCircle(cScrEffectAnim& anim, cDisplayHost& host, int frozen);
int ScrEffectZoom(cScrEffectAnim& anim, cDisplayHost& host, int frozen);
int ScrEffectLens(cScrEffectAnim& anim, cDisplayHost& host, int frozen);
int ScrEffectMosaic(cScrEffectAnim& anim, cDisplayHost& host, int frozen);

constexpr int kScrEffectKinds = 14;
extern const ScrEffectHandler ScrEffectTable[kScrEffectKinds];

// Runs the scene's screen effect for one drawn frame: nothing for effect
// number 0; at its end the number becomes 0 and the virtual back buffer is
// switched off.
void RunScrEffect(cScrEffectAnim& anim, cDisplayHost& host, int frozen);

// The work surface the zoom copies into: 67 when DirectDraw draws with
// DD_VideoStretch on, else 68.
DDSURFACEDATA* ZoomSurface(int videoStretch);
