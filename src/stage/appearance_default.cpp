// Until the play frame exists: the appearance pass takes every character as
// present and writes its on-screen flag, so that the plain drawing shows the
// characters in view; a defeat has no consequence for the stage.
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "stage/scene_stage.h"
#include "stage/stage_objects.h"

void cSceneStage::UpdateAppearance() {
  for (cHero& hero : HeroVector) {
    hero.present = 1;
    hero.onScreen = hero.IsOnScreen() ? 1 : 0;
  }
  for (cCpuChara& chara : CharaList) {
    chara.present = 1;
    chara.onScreen = chara.IsOnScreen() ? 1 : 0;
  }
}

int cSceneStage::ApplyCharaDefeat(cChara&, std::list<cCpuChara>&) { return 0; }
