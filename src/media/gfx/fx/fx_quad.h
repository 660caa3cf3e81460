// The Direct3D quads of the effects: a textured quad written into the
// source's own vertex buffer and drawn with the effect's texture-stage
// states, and the untextured cover of the fade.
#pragma once

#include "media/gfx/gfx_types.h"
#include "media/gfx/soft_device.h"

namespace fx {

// Whether the Direct3D quad path applies: the target is a render target and
// the source does not live in system memory.
bool QuadPathApplies(DDSURFACEDATA* dst, DDSURFACEDATA* src);

// The pixels a surface is sampled from: its texture, or the device surface
// of a record without one (the back buffer).
SoftSurface* TextureOf(DDSURFACEDATA* sd);

// Copies the four vertices into the vertex buffer of `owner`, opens the
// scene, draws them onto dst with the stage and texture, and sets the
// restore target again. False when the vertex buffer, the scene or the
// target fails (nothing drawn).
bool DrawQuad(DDSURFACEDATA* dst, DDSURFACEDATA* owner, const QuadVertex quad[4], const TextureStage& stage,
              SoftSurface* texture, DWORD textureFactor = 0xFFFFFFFF);

// Texture stage 0 modulating texture and diffuse in colour and alpha.
TextureStage ModulateStage();

// The palette entry of a palette number (0 for a number outside 0..255).
const PALETTEENTRY& PaletteEntryOf(int number);

}  // namespace fx
