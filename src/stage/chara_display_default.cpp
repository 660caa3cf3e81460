// Until the items, shots and characters can draw themselves (their drawing
// and draw priorities come with the shot, item and character-drawing
// work): no object pass draws anything, and neither do the distance areas
// of the flows or the hero's overlay.
#include "stage/stage_draw_links.h"

void DrawObjectPasses(cSceneStage&, int) {}
void DrawStageDistanceAreas(DDSURFACEDATA*) {}
void DrawStageHeroOverlay(DDSURFACEDATA*) {}
void DrawStageSpriteIcon(DDSURFACEDATA*, int, int, int, int, int) {}
