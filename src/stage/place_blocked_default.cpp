// Until map collision exists: no place is blocked.
#include "stage/scene_stage.h"

bool cSceneStage::IsPlaceBlocked(cChara&) { return false; }
