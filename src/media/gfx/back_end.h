// Which drawing back end the graphics layer runs: the one holder of that
// fact. The frame clock asks Direct3DDeviceLive through the query the device
// registers with it.
#pragma once

#include "media/gfx/gfx_device.h"

inline bool DirectDrawActive() { return DDStarted && !bUseD3D; }
inline bool Direct3DActive() { return DDStarted && bUseD3D; }
// From the Direct3D device's creation to its release (thread-safe).
bool Direct3DDeviceLive();
