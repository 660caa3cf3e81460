// The objects of the stage in draw-priority passes: eight passes (0 to 7)
// when the stage asks for them, else one pass in which every object draws;
// each pass draws the hero, the items on screen that nobody carries, the
// computer characters (removing those whose defeat display ended) and the
// shots on screen.
#include <iterator>

#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/system/stage_settings.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/sprite_batch.h"
#include "media/gfx/surface_table.h"
#include "stage/item.h"
#include "stage/scene_stage.h"
#include "stage/shot.h"
#include "stage/stage_draw_links.h"
#include "stage/stage_objects.h"

namespace {

constexpr int kPassCount = 8;
constexpr int kMarkSheet = 43;

// In one pass every object draws; in priority passes only its own.
bool InPass(const cStageObj& obj, int pass, bool priorities) {
  return !priorities || ObjectDrawPriority(obj) == pass;
}

}  // namespace

void DrawObjectPasses(cSceneStage& scene, int frozen) {
  const bool priorities = settings::DrawPriorityOn() != 0;
  const int passes = priorities ? kPassCount : 1;
  for (int pass = 0; pass < passes; ++pass) {
    if (!HeroVector.empty() && InPass(HeroVector.front(), pass, priorities)) scene.DrawHero(0);
    DDBeginSprite(1);
    DDAddSpriteTexture(&SurfaceTable[kMarkSheet]);
    for (cItem& item : ItemList) {
      if (item.carried || !item.onScreen || !InPass(item, pass, priorities)) continue;
      item.UpdateScreenBox();
      item.def.DrawIcon(&BackBuffer, item.screenLeft, item.screenTop);
    }
    DDEndSprite();
    for (auto it = CharaList.begin(); it != CharaList.end();) {
      auto next = std::next(it);
      if (InPass(*it, pass, priorities) && scene.DrawChara(*it, 0)) scene.RemoveChara(it);
      it = next;
    }
    DDBeginSprite(0);
    for (cShot& shot : ShotList) {
      if (!shot.onScreen || !InPass(shot, pass, priorities)) continue;
      shot.UpdateScreenBox();
      DrawStageShot(shot, &BackBuffer, frozen);
    }
    DDEndSprite();
  }
}
