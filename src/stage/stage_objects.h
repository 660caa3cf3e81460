// The stage's object lists (chara/object_lists.h) and the set-up steps that
// fill them, each SetStage.
#pragma once

#include <vector>

#include "chara/object_lists.h"

class cSceneStage;
class cStageData;

// The characters' view of the stage (axes, lists, map cells, flow context)
// pointed at the scene while it exists, and the scene's services attached.
void AttachCharaWorld(cSceneStage& scene);
void DetachCharaWorld();

// Every object list emptied (the scene's group lists included).
void ClearStageObjects(cSceneStage& scene);
// The hero from the stage's placed hero entry, put on its cell, and the
// view centred on it.
void PlaceHero(cSceneStage& scene);
// The hero's sight mask when its definition asks for one.
void CreateHeroSightMask();
// Computer characters and items from the stage's placements, then the
// group lists. `carriedItems` gives per placed character the placed item
// it carries (-1 none).
void CreatePlacedObjects(cSceneStage& scene);
void CreateObjectsFromPlacements(cSceneStage& scene, cStageData& stage, const std::vector<int>& carriedItems);
std::vector<int> PlacedCarriedItems(const cStageData& stage);
// Default links of every character, then the stage-start trigger.
void StartStageObjects(cSceneStage& scene);
// The hero's first animation when the ready state hands over to play.
void StartHeroAnimation();
// A plain layer of the hero and the characters (until the stage drawing
// takes over).
void DrawStageObjects(cSceneStage& scene);
