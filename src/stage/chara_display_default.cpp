// Until the objects carry their draw priority and the shots draw
// themselves (the shot and item work), every object is of priority 0 and
// shots are not drawn; until the flows and the hero's sight show, neither
// the distance areas nor the hero's overlay are drawn, nor sprite icons.
#include "stage/stage_draw_links.h"

int ObjectDrawPriority(const cStageObj&) { return 0; }
void DrawStageShot(cShot&, DDSURFACEDATA*) {}
void DrawStageDistanceAreas(DDSURFACEDATA*) {}
void DrawStageHeroOverlay(DDSURFACEDATA*) {}
void DrawStageSpriteIcon(DDSURFACEDATA*, int, int, int, int, int) {}
