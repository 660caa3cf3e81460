// Until the play frame exists: no appearance pass, and a defeat has no
// consequence for the stage.
#include "stage/scene_stage.h"

void cSceneStage::UpdateAppearance() {}

int cSceneStage::ApplyCharaDefeat(cChara&, std::list<cCpuChara>&) { return 0; }
