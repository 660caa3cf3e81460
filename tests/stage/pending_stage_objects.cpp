// Until the stage's object set-up is on this branch: empty bodies so that
// the scene links in these tests. Removed when it arrives.
#include "stage/stage_objects.h"

void ClearStageObjects(cSceneStage&) {}
void PlaceHero(cSceneStage&) {}
void CreateHeroSightMask() {}
void CreatePlacedObjects(cSceneStage&) {}
void StartStageObjects(cSceneStage&) {}
void StartHeroAnimation() {}
void DrawStageObjects(cSceneStage&) {}
