// What the stage drawing asks of the characters, the shots and the flows.
#include "chara/distance_span.h"
#include "chara/hero.h"
#include "chara/sprite_source.h"
#include "chara/shot.h"
#include "stage/stage_draw_links.h"
#include "stage/stage_objects.h"

// Items and shots store no draw priority of their own: they draw in pass 0
// (the characters draw by their definition's priority).
int ObjectDrawPriority(const cStageObj&) { return 0; }
void DrawStageShot(cShot& shot, DDSURFACEDATA* target, int frozen) { shot.Draw(target, frozen); }
void DrawStageDistanceAreas(DDSURFACEDATA* target) { DrawDistanceAreas(target); }
void DrawStageHeroOverlay(DDSURFACEDATA* target) {
  if (!HeroVector.empty()) HeroVector.front().DrawOverlay(target);
}
void DrawStageSpriteIcon(DDSURFACEDATA* target, int sheet, int cell, int row, int x, int y) {
  DrawSpriteIcon(target, x, y, sheet, cell, row);
}
