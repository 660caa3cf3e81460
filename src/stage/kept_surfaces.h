// Numbered surfaces kept over a stage change: a surface loaded from its
// creation record is read again only when what it was made from changed
// (the record, the device, the transparent colour, the palette) or the
// surface is no longer the one loaded (released, made again, lost).
#pragma once

#include <cstdint>
#include <vector>

#include "media/gfx/gfx_types.h"

// The serial of the pixels behind a surface; 0 when it has none, or lost them.
std::uint64_t LiveSurfaceSerial(DDSURFACEDATA* sd);

// Loads the numbered surfaces as DDLoadSurfaces does, leaving out those
// still as they were loaded; false as DDLoadSurfaces fails.
bool LoadNumberedKeepingUnchanged(const std::vector<int>& numbers);
// Notes numbered surfaces just loaded by DDLoadSurfaces.
void NoteNumberedLoaded(const std::vector<int>& numbers);
