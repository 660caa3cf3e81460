// Until the characters, items and shots of the stage can be drawn and
// looked up: no object is drawn, no character is found, and the hero has
// no gauges. Replaced when the character classes land.
#include "stage/stage_draw_links.h"

void DrawObjectPasses(cSceneStage&, int) {}
void DrawStageDistanceAreas(DDSURFACEDATA*) {}
void DrawStageHeroOverlay(DDSURFACEDATA*) {}
bool StageHeroGauges(int& hp, int& hpMax, int& sp, int& spMax) {
  hp = hpMax = sp = spMax = 0;
  return false;
}
bool FindStageChara(int, DisplayCharaBox&) { return false; }
bool StageHeroBox(DisplayCharaBox&) { return false; }
void DrawStageSpriteIcon(DDSURFACEDATA*, int, int, int, int, int) {}
