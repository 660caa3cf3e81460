// What the stage drawing asks of the characters, the shots and the flows.
#include "chara/distance_span.h"
#include "chara/hero.h"
#include "chara/sprite_source.h"
#include "stage/shot.h"
#include "stage/stage_draw_links.h"
#include "stage/stage_objects.h"

// No object stores a draw priority of its own yet: every object draws in pass 0.
int ObjectDrawPriority(const cStageObj&) { return 0; }
void DrawStageShot(cShot& shot, DDSURFACEDATA* target, int frozen) { shot.Draw(target, frozen); }
void DrawStageDistanceAreas(DDSURFACEDATA* target) { DrawDistanceAreas(target); }
void DrawStageHeroOverlay(DDSURFACEDATA* target) {
  if (!HeroVector.empty()) HeroVector.front().DrawOverlay(target);
}
void DrawStageSpriteIcon(DDSURFACEDATA* target, int sheet, int cell, int row, int x, int y) {
  DrawSpriteIcon(target, x, y, sheet, cell, row);
}
