// What the stage drawing asks of the characters and the flows: the objects'
// draw passes, the distance areas, the hero's overlay and gauges, and the
// characters that message windows and pictures follow.
#pragma once

#include "media/gfx/gfx_types.h"
#include "display/display_host.h"

class cSceneStage;
class cShot;
class cStageObj;

// The hero, the items not held, the computer characters (removing those
// whose defeat display ended) and the shots: in one pass, or in eight by
// draw priority when the stage asks for them.
void DrawObjectPasses(cSceneStage& scene, int frozen);
// An object's draw priority, 0 to 7.
int ObjectDrawPriority(const cStageObj& obj);
// One shot at its screen box; a frozen frame does not step its animation.
void DrawStageShot(cShot& shot, DDSURFACEDATA* target, int frozen);
// The distance areas of the conditions that show them.
void DrawStageDistanceAreas(DDSURFACEDATA* target);
// The hero's overlay (its sight mask) over the map's front layer.
void DrawStageHeroOverlay(DDSURFACEDATA* target);
// The hero's HP and SP with their maxima; false without a hero.
bool StageHeroGauges(int& hp, int& hpMax, int& sp, int& spMax);
// A character by id, the hero, and a character sprite drawn as an icon.
bool FindStageChara(int id, DisplayCharaBox& box);
bool StageHeroBox(DisplayCharaBox& box);
void DrawStageSpriteIcon(DDSURFACEDATA* target, int sheet, int cell, int row, int x, int y);
