// The stage's background pictures: tiled over the screen behind the map
// (layer 0) or in front of it (layer 1), with a parallax factor or an
// auto-scroll speed per axis; surfaces 55 to 62 hold the first eight.
#pragma once

#include <vector>

#include "data/stage/stage_parts.h"
#include "media/gfx/gfx_types.h"

// One frame of auto-scrolling: each auto-scrolling offset moves by its
// speed and is wrapped back into its picture.
void ScrollStageBackgrounds(std::vector<cStageBg>& list);
// The entries of a layer that are on, in order: fills, and pictures tiled
// from the view (the first one drawn behind the map opaque, the others
// keyed). Behind the map, colour 16 when nothing is drawn.
void DrawStageBackgrounds(DDSURFACEDATA* target, const std::vector<cStageBg>& list, double viewX, double viewY,
                          int layer);
