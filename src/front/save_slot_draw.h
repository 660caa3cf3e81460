// The save-slot list window of the title and the world-map menu.
#pragma once

#include <vector>

#include "records/save_slots.h"
#include "media/gfx/gfx_types.h"

// With Font16: a framed box 320 wide and 16 a row, a separator under every
// row but the last, then from slot `first` on the slot number and, for a
// used slot, its save time; rows past the end of the list stay empty.
void DrawSaveSlotList(DDSURFACEDATA* target, int x, int y, const std::vector<cSaveSlotInfo>& list, int first,
                      int rows);
