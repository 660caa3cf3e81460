// The objects of the stage in draw-priority passes: eight passes (0 to 7)
// when the stage asks for them, else one pass in which every object draws;
// each pass draws the hero, the items on screen that nobody carries, the
// computer characters (a character whose defeat display has ended leaves
// the stage) and the shots on screen.
#include <cstdint>

#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/system/stage_settings.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/sprite_batch.h"
#include "media/gfx/surface_table.h"
#include "chara/item.h"
#include "stage/play_objects.h"
#include "stage/scene_stage.h"
#include "chara/shot.h"
#include "stage/stage_draw_links.h"
#include "stage/stage_objects.h"

namespace {

constexpr int kPassCount = 8;
constexpr int kMarkSheet = 43;

int PriorityOf(const cChara& c) { return static_cast<std::int8_t>(c.def.z); }

}  // namespace

void DrawObjectPasses(cSceneStage& scene, int frozen) {
  const bool byPriority = CurrentData().liveStage != nullptr && settings::DrawPriorityOn() != 0;
  const int passes = byPriority ? kPassCount : 1;
  for (int pass = 0; pass < passes; ++pass) {
    cHero* hero = StageHero();
    if (hero != nullptr && (!byPriority || PriorityOf(*hero) == pass)) scene.DrawHero(frozen);
    // The hero's death path may have ended the attempt just now: nothing of
    // the next one advances before its first frame.
    if (!frozen && scene.State() != kStagePlay) frozen = 1;
    cSceneStage::WalkGuard guard(scene);
    DDBeginSprite(1);
    DDAddSpriteTexture(&SurfaceTable[kMarkSheet]);
    for (cItem& item : ItemList) {
      if (item.removed || item.carried || !item.onScreen) continue;
      if (byPriority && ObjectDrawPriority(item) != pass) continue;
      item.UpdateScreenBox();
      item.DrawIcon(&BackBuffer, frozen);
    }
    DDEndSprite();
    for (cCpuChara& c : CharaList) {
      if (c.removed || (byPriority && PriorityOf(c) != pass)) continue;
      if (scene.DrawChara(c, frozen) == 1) scene.RemoveChara(c);
    }
    DDBeginSprite(0);
    for (cShot& shot : ShotList) {
      if (shot.removed || !shot.onScreen) continue;
      if (byPriority && ObjectDrawPriority(shot) != pass) continue;
      shot.UpdateScreenBox();
      DrawStageShot(shot, &BackBuffer, frozen);
    }
    DDEndSprite();
  }
}
