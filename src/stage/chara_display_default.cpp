// Until the flows draw their distance areas and the sprite icon reaches the
// message windows through this link: neither draws anything.
#include "stage/stage_draw_links.h"

void DrawStageDistanceAreas(DDSURFACEDATA*) {}
void DrawStageSpriteIcon(DDSURFACEDATA*, int, int, int, int, int) {}
