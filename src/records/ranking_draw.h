// The ranking window and the stage-result panel, drawn with Font16.
#pragma once

#include <cstdint>
#include <vector>

#include "records/ranking.h"
#include "media/gfx/gfx_types.h"

// A 270 x 350 box: the title with the kind's name, one row per entry
// (place, name, score or clear time, numbers ending in one column), the
// kind-switching hint when the play mode ranks two kinds or more, and the
// cursor at cursorRow (-1: none).
void DrawRankingTable(DDSURFACEDATA* target, int x, int y, const cRankTable& table, int kind, int cursorRow);

// The kinds the stage ranks with their values from the progress tallies,
// and a cursor for every rank position that is not -1.
void DrawResultPanel(DDSURFACEDATA* target, int x, int y, const std::vector<std::int32_t>& rankPositions);
