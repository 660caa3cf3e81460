// The objects' draw passes of the stage frame: the hero and the computer
// characters, in one pass or in eight by draw priority; a character whose
// defeat display has ended leaves the stage. Items and shots join these
// passes with their own drawing.
#include <cstdint>

#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/system/stage_settings.h"
#include "media/gfx/gfx_device.h"
#include "stage/play_objects.h"
#include "stage/scene_stage.h"
#include "stage/stage_draw_links.h"

namespace {

int PriorityOf(const cChara& c) { return static_cast<std::int8_t>(c.def.z); }

}  // namespace

void DrawObjectPasses(cSceneStage& scene, int frozen) {
  const bool byPriority = CurrentData().liveStage != nullptr && settings::DrawPriorityOn() != 0;
  const int passes = byPriority ? 8 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    cHero* hero = StageHero();
    if (hero != nullptr && (!byPriority || PriorityOf(*hero) == pass)) scene.DrawHero(frozen);
    cSceneStage::WalkGuard guard(scene);
    for (cCpuChara& c : CharaList) {
      if (c.removed || (byPriority && PriorityOf(c) != pass)) continue;
      if (scene.DrawChara(c, frozen) == 1) scene.RemoveChara(c);
    }
  }
}

void DrawStageHeroOverlay(DDSURFACEDATA* target) {
  if (cHero* hero = StageHero()) hero->DrawOverlay(target);
}
