// Which drawing back end the graphics layer runs.
#pragma once

#include "media/gfx/gfx_device.h"

inline bool DirectDrawActive() { return DDStarted && !bUseD3D; }
inline bool Direct3DActive() { return DDStarted && bUseD3D; }
